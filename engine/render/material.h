#pragma once
// Materials: colour, textures with offset and scale, numbers and keywords, shared by every
// renderer that uses them. Property names follow the content's conventions: "_Color",
// "_MainTex", "_DetailAlbedoMap" (multiplied in twice-bright while "_DETAIL_MULX2" is enabled),
// "_EmissionColor", "_Glossiness"; sky materials read "_Color" (zenith), "_HorizonColor",
// "_GroundColor" and an optional panorama "_MainTex".

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/render/texture.h"

namespace dq {

/// How a material is lit.
enum class Shading {
  Lit,    ///< directional light, ambient, a little specular, fog
  Unlit,  ///< colour × textures, fog
  Sky,    ///< drawn behind everything as the sky (RenderSettings' sky material)
};

class Material : public Asset {
 public:
  explicit Material(std::string name, Shading shading = Shading::Lit);
  const char* kind() const override { return "material"; }

  /// A copy with its own properties (renderers use it for "their own" material).
  std::shared_ptr<Material> clone(std::string newName = {}) const;

  // ---- colours (0..1, straight alpha) ----
  void setColor(std::string_view property, glm::vec4 color);
  /// The colour, or `fallback` when never set.
  glm::vec4 getColor(std::string_view property, glm::vec4 fallback = {0, 0, 0, 0}) const;
  bool hasColor(std::string_view property) const;
  /// "_Color".
  glm::vec4 color() const { return getColor("_Color", {1, 1, 1, 1}); }
  void setColor(glm::vec4 c) { setColor("_Color", c); }

  // ---- textures ----
  void setTexture(std::string_view property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> getTexture(std::string_view property) const;
  /// Texture coordinates are uv × scale + offset.
  void setTextureOffset(std::string_view property, glm::vec2 offset);
  glm::vec2 getTextureOffset(std::string_view property) const;
  void setTextureScale(std::string_view property, glm::vec2 scale);
  glm::vec2 getTextureScale(std::string_view property) const;
  /// "_MainTex".
  std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }
  glm::vec2 mainTextureOffset() const { return getTextureOffset("_MainTex"); }
  void setMainTextureOffset(glm::vec2 o) { setTextureOffset("_MainTex", o); }
  glm::vec2 mainTextureScale() const { return getTextureScale("_MainTex"); }
  void setMainTextureScale(glm::vec2 s) { setTextureScale("_MainTex", s); }

  // ---- numbers ----
  void setFloat(std::string_view property, float value);
  float getFloat(std::string_view property, float fallback = 0.0f) const;

  // ---- keywords ----
  void enableKeyword(std::string_view keyword);
  void disableKeyword(std::string_view keyword);
  bool isKeywordEnabled(std::string_view keyword) const;

  /// For tools (the automation host): "color" and "mainTexture", and any property by its name
  /// ("_DetailAlbedoMap", "_EmissionColor", "_Glossiness"): its colour, else its texture, else
  /// its number; a property it never had is no member.
  bool getMember(std::string_view name, Value& out) const override;

  Shading shading = Shading::Lit;
  /// Alpha-blended, drawn after opaque geometry without writing depth.
  bool transparent = false;
  /// Draw both sides of each triangle (leaves, sprites, thin panels).
  bool doubleSided = false;
  /// True for the stand-in of a material file that could not be loaded.
  bool isPlaceholder() const { return placeholder_; }
  void markPlaceholder() { placeholder_ = true; }

 private:
  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
  };
  TextureSlot& slot(std::string_view property);
  const TextureSlot* findSlot(std::string_view property) const;

  std::map<std::string, glm::vec4, std::less<>> colors_;
  std::map<std::string, TextureSlot, std::less<>> textures_;
  std::map<std::string, float, std::less<>> floats_;
  std::set<std::string, std::less<>> keywords_;
  bool placeholder_ = false;
};

}  // namespace dq
