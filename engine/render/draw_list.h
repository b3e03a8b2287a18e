#pragma once
// What one camera draws this frame: the visible mesh and sprite renderers, grouped by (mesh,
// submesh, material, texture) so each group is one instanced draw call. No GL here: the renderer
// turns groups into draws, and tests check the grouping.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dq {

class Camera;
struct ContactShadowQuad;
class Material;
class Mesh;
class RenderScene;
class Texture;

/// Per-instance data, as uploaded to the GPU (96 bytes).
struct InstanceData {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};         ///< multiplies the material colour
  glm::vec4 uvRect{0, 0, 1, 1};  ///< (u0, v0, u1, v1) the mesh's 0..1 uvs are mapped into
};

/// Instances [first, first + count) drawn with one mesh range and one material.
struct DrawGroup {
  const Mesh* mesh = nullptr;
  uint32_t submesh = 0;
  const Material* material = nullptr;
  const Texture* texture =
      nullptr;  ///< replaces the material's main texture (sprites); may be null
  bool transparent = false;
  uint32_t first = 0;
  uint32_t count = 0;
  float sortDepth = 0.0f;  ///< view distance of the farthest instance (transparent order)
  float nearDepth = 0.0f;  ///< view distance of the nearest instance (opaque order)
  bool aroundEye = false;  ///< an instance's bounding sphere holds the camera (terrain, domes)
  bool mirrored = false;   ///< the instances' transforms turn the mesh inside out (negative scale)
};

/// What a list is built for.
enum class DrawPass {
  Camera,         ///< everything a camera shows
  ShadowCasters,  ///< what throws the sun's shadow: opaque, lit submeshes of renderers that cast
};

class DrawList {
 public:
  /// Collects the renderers of `scene` visible in `viewProj` (sphere against frustum) seen from
  /// `eye`. Opaque groups come first, nearest instance first, those around the camera last; then
  /// transparent ones from far to near, each with its instances sorted far to near.
  /// For ShadowCasters, groups are by mesh and submesh only (a depth map has no colours), and a
  /// group's material is set only when it is double-sided (both faces must cast), else null.
  /// Mirrored instances (a negative determinant) group apart from the others: the renderer turns
  /// the winding it culls for them, so they still show their outside.
  /// `contactShadows` (Camera pass only): ground patches to draw with contactShadowMaterial().
  void build(const RenderScene& scene, const glm::mat4& viewProj, glm::vec3 eye,
             DrawPass pass = DrawPass::Camera,
             const std::vector<ContactShadowQuad>* contactShadows = nullptr);

  const std::vector<DrawGroup>& groups() const { return groups_; }
  const std::vector<InstanceData>& instances() const { return instances_; }
  /// Renderers skipped because they were outside the view.
  size_t culled() const { return culled_; }
  size_t visible() const { return instances_.size(); }
  /// Contact shadow patches in view.
  size_t contactShadows() const { return contactShadows_; }

 private:
  struct Key {
    const Mesh* mesh;
    uint32_t submesh;
    const Material* material;
    const Texture* texture;
    bool mirrored;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Pending {
    uint32_t group;
    float depth;
    InstanceData data;
  };
  void add(const Key& key, bool transparent, const InstanceData& data, float depth, bool aroundEye);
  void sortAndScatter();

  std::unordered_map<Key, uint32_t, KeyHash> index_;
  std::vector<DrawGroup> groups_;
  std::vector<DrawGroup> sorted_;  // groups_ in draw order while building; swapped in
  std::vector<uint32_t> remap_;    // group index as added -> index in draw order
  std::vector<Pending> pending_;
  std::vector<InstanceData> instances_;
  std::vector<float> depths_;
  std::vector<InstanceData> scratch_;
  std::vector<uint32_t> order_;
  size_t culled_ = 0;
  size_t contactShadows_ = 0;
};

/// Active cameras in draw order: lowest depth first, ties in the order they were enabled.
std::vector<Camera*> camerasInDrawOrder(const RenderScene& scene);

/// The 1×1 quad sprites are drawn with, and their material (unlit, alpha-blended, both sides).
const std::shared_ptr<Mesh>& spriteQuadMesh();
const std::shared_ptr<Material>& spriteMaterial();

}  // namespace dq
