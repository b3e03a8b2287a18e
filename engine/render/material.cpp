/*
 * Keeps a material's properties in separate maps for colours, textures and numbers, plus a set of
 * keywords, all looked up by name. Setters add or overwrite an entry, while getters add nothing
 * and return a fallback for an unknown name. A texture shares one slot with its offset and scale,
 * and whichever is set first creates it.
 */
#include "engine/render/material.h"

#include "engine/core/value.h"

namespace dq {

// Seeding "_Color" makes hasColor("_Color") true from the start, even if no caller sets a colour.
Material::Material(std::string name, Shading s) : Asset(std::move(name)), shading(s) {
  colors_["_Color"] = glm::vec4(1.0f);
}

// The maps are copied, so later changes to one material do not show in the other, but both still
// point at the same Texture objects. Without a new name, "Rock" becomes "Rock (Instance)".
std::shared_ptr<Material> Material::clone(std::string newName) const {
  auto m = std::make_shared<Material>(newName.empty() ? name() + " (Instance)" : std::move(newName),
                                      shading);
  m->transparent = transparent;
  m->doubleSided = doubleSided;
  m->colors_ = colors_;
  m->textures_ = textures_;
  m->floats_ = floats_;
  m->keywords_ = keywords_;
  m->placeholder_ = placeholder_;
  return m;
}

void Material::setColor(std::string_view property, glm::vec4 color) {
  auto it = colors_.find(property);
  if (it == colors_.end())
    colors_.emplace(std::string(property), color);
  else
    it->second = color;
}

glm::vec4 Material::getColor(std::string_view property, glm::vec4 fallback) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? fallback : it->second;
}

bool Material::hasColor(std::string_view property) const {
  return colors_.find(property) != colors_.end();
}

// The reference stays valid when other slots are added, since std::map does not move its nodes. A
// slot made by setting only an offset holds a null texture.
Material::TextureSlot& Material::slot(std::string_view property) {
  auto it = textures_.find(property);
  if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
  return it->second;
}

const Material::TextureSlot* Material::findSlot(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : &it->second;
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  slot(property).texture = std::move(texture);
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
  const TextureSlot* s = findSlot(property);
  return s ? s->texture : nullptr;
}

void Material::setTextureOffset(std::string_view property, glm::vec2 offset) {
  slot(property).offset = offset;
}

glm::vec2 Material::getTextureOffset(std::string_view property) const {
  const TextureSlot* s = findSlot(property);
  return s ? s->offset : glm::vec2(0.0f);
}

void Material::setTextureScale(std::string_view property, glm::vec2 scale) {
  slot(property).scale = scale;
}

glm::vec2 Material::getTextureScale(std::string_view property) const {
  const TextureSlot* s = findSlot(property);
  return s ? s->scale : glm::vec2(1.0f);
}

void Material::setFloat(std::string_view property, float value) {
  auto it = floats_.find(property);
  if (it == floats_.end())
    floats_.emplace(std::string(property), value);
  else
    it->second = value;
}

float Material::getFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

void Material::enableKeyword(std::string_view keyword) {
  keywords_.emplace(keyword);
}

// Found first and erased by iterator, because std::set::erase takes no string_view key before
// C++23.
void Material::disableKeyword(std::string_view keyword) {
  auto it = keywords_.find(keyword);
  if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
  return keywords_.find(keyword) != keywords_.end();
}

}  // namespace dq

namespace dq {

// On false, out is left as it was. A property set under a name without a leading underscore cannot
// be read this way.
bool Material::getMember(std::string_view name, Value& out) const {
  if (name == "color") name = "_Color";
  if (name == "mainTexture") name = "_MainTex";
  if (name.empty() || name.front() != '_') return false;
  if (hasColor(name)) {
    out = Value(getColor(name));
  } else if (auto t = getTexture(name)) {
    out = Value(std::shared_ptr<Asset>(std::move(t)));
  } else if (name == "_Color") {
    out = Value(color());  // never set: the default white
  } else if (auto it = floats_.find(name); it != floats_.end()) {
    // A slot with an offset or scale but no texture also falls through to this lookup.
    out = Value(it->second);
  } else {
    return false;  // a property the material does not have: a misspelt check must not pass
  }
  return true;
}

}  // namespace dq
