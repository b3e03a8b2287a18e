/*
 * Turns a scene into sorted, instanced draw groups for one view. build culls renderers against the
 * frustum and passes the survivors to add, which finds or opens a group for their key and queues
 * the instance. sortAndScatter then orders the groups and lays the instances out so that each
 * group owns one contiguous range. The member vectors are working storage reused between builds,
 * so the results hold until the next build.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/geometry/mesh.h"
#include "engine/render/camera.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace dq {
namespace {

struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    // glm stores columns, so a row has to be gathered across all four.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // Each plane is one side of the clip test -w <= x, y, z <= w, written as a row sum or
    // difference. The near plane thus relies on the OpenGL depth range that Camera's projection
    // uses.
    planes[0] = row(3) + row(0);
    planes[1] = row(3) - row(0);
    planes[2] = row(3) + row(1);
    planes[3] = row(3) - row(1);
    planes[4] = row(3) + row(2);
    planes[5] = row(3) - row(2);
    // With unit normals the dot product is a distance in world units, comparable with a radius.
    for (auto& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
  }
  // Errs towards visible: a sphere outside near a frustum corner may pass, but one that touches
  // the view is not dropped.
  bool sphereVisible(glm::vec3 c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// The longest axis, so a bounding radius still covers the mesh under uneven scale: scales 1, 2 and
// 3 give 3.
float maxScale(const glm::mat4& m) {
  return std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

size_t DrawList::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.mesh);
  h = h * 31 + std::hash<const void*>()(k.material);
  h = h * 31 + std::hash<const void*>()(k.texture);
  return (h * 31 + k.submesh) * 2 + (k.mirrored ? 1 : 0);
}

// Kept for the whole run, so the raw pointers that groups and keys hold to it stay valid and
// equal; the same goes for spriteMaterial.
const std::shared_ptr<Mesh>& spriteQuadMesh() {
  static const std::shared_ptr<Mesh> m = std::make_shared<Mesh>("Sprite-Quad", MeshBuilder::quad());
  return m;
}

const std::shared_ptr<Material>& spriteMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto s = std::make_shared<Material>("Sprite-Default", Shading::Unlit);
    s->transparent = true;
    s->doubleSided = true;
    return s;
  }();
  return m;
}

void DrawList::add(const Key& key, bool transparent, const InstanceData& data, float depth,
                   bool aroundEye) {
  // A new key maps to the slot the push_back below fills, so nothing may be added to groups_ in
  // between.
  auto [it, added] = index_.try_emplace(key, uint32_t(groups_.size()));
  if (added) {
    DrawGroup g;
    g.mesh = key.mesh;
    g.submesh = key.submesh;
    g.material = key.material;
    g.texture = key.texture;
    g.mirrored = key.mirrored;
    g.transparent = transparent;
    g.sortDepth = depth;
    g.nearDepth = depth;
    groups_.push_back(g);
  }
  DrawGroup& g = groups_[it->second];
  ++g.count;
  g.sortDepth = std::max(g.sortDepth, depth);
  g.nearDepth = std::min(g.nearDepth, depth);
  g.aroundEye = g.aroundEye || aroundEye;
  // Final positions depend on the count of every group, so instances wait here until all are
  // known.
  pending_.push_back({it->second, depth, data});
}

void DrawList::build(const RenderScene& scene, const glm::mat4& viewProj, glm::vec3 eye,
                     DrawPass pass, const std::vector<ContactShadowQuad>* contactShadows) {
  const bool casters = pass == DrawPass::ShadowCasters;
  index_.clear();
  groups_.clear();
  pending_.clear();
  instances_.clear();
  culled_ = 0;
  contactShadows_ = 0;
  const Frustum frustum(viewProj);

  for (const MeshRenderer* r : scene.meshRenderers) {
    const Mesh* mesh = r->mesh.get();
    if (!mesh || mesh->triangleCount() == 0 || (casters && !r->castShadows)) continue;
    InstanceData d;
    d.model = r->transform().localToWorld();
    const glm::vec3 center = glm::vec3(d.model * glm::vec4(mesh->boundsCenter(), 1.0f));
    const float radius = mesh->boundingRadius() * maxScale(d.model);
    if (!frustum.sphereVisible(center, radius)) {
      ++culled_;
      continue;
    }
    const float depth = glm::length(center - eye);
    // The eye lies inside the bounding sphere.
    const bool aroundEye = depth < radius;
    // Scale (-1, 1, 1) has determinant -1 and flips the winding; (-1, -1, 1) has +1, as it is just
    // a half turn.
    const bool mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
    for (uint32_t s = 0; s < mesh->submeshCount(); ++s) {
      const Material* m = r->materialForSubmesh(s);
      if (!m) m = defaultMaterial().get();
      if (m->shading == Shading::Sky) continue;  // sky materials draw as the sky only
      if (casters) {
        if (m->transparent || m->shading != Shading::Lit) continue;
        // Dropping single-sided materials from the key merges more: one mesh drawn with three
        // opaque, lit, single-sided materials becomes one group of three instances.
        add({mesh, s, m->doubleSided ? m : nullptr, nullptr, mirrored}, false, d, depth,
            aroundEye);
        continue;
      }
      add({mesh, s, m, nullptr, mirrored}, m->transparent, d, depth, aroundEye);
    }
  }
  if (casters) {
    sortAndScatter();
    return;
  }

  const Mesh* quad = spriteQuadMesh().get();
  const Material* spriteMat = spriteMaterial().get();
  for (const SpriteRenderer* r : scene.spriteRenderers) {
    if (!r->sprite || !r->sprite->texture) continue;
    const glm::vec2 size = r->size();
    InstanceData d;
    d.model = glm::scale(r->transform().localToWorld(), glm::vec3(size, 1.0f));
    const glm::vec3 center(d.model[3]);
    // Half the diagonal of a unit quad is about 0.707, so 0.75 times the largest scale encloses it
    // at any rotation.
    if (!frustum.sphereVisible(center, 0.75f * maxScale(d.model))) {
      ++culled_;
      continue;
    }
    d.color = r->color;
    d.uvRect = r->sprite->uvRect;
    // Mirroring needs no group of its own here, because the sprite material shows both sides.
    add({quad, 0, spriteMat, r->sprite->texture.get(), false}, true, d,
        glm::length(center - eye), false);
  }
  if (contactShadows) {
    const Material* shadowMat = contactShadowMaterial().get();
    for (const ContactShadowQuad& q : *contactShadows) {
      if (q.alpha <= 0.0f) continue;
      InstanceData d;
      d.model = q.model;
      // All patches share one material, so each carries its own fade in the instance colour.
      d.color = {1, 1, 1, q.alpha};
      const glm::vec3 center(d.model[3]);
      if (!frustum.sphereVisible(center, 0.75f * maxScale(d.model))) {
        ++culled_;
        continue;
      }
      add({quad, 0, shadowMat, nullptr, false}, true, d, glm::length(center - eye), false);
      ++contactShadows_;
    }
  }
  sortAndScatter();
}

void DrawList::sortAndScatter() {
  // Opaque groups near to far, so the depth test rejects hidden pixels before they are shaded;
  // geometry the camera stands inside (terrain) goes last of them, as it lies behind most things.
  // Transparent groups after all opaque ones, far to near.
  order_.resize(groups_.size());
  for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  // Sorts indices, not groups, because pending_ still refers to groups by the order they were
  // added. Stability keeps ties in that order.
  std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const DrawGroup &ga = groups_[a], &gb = groups_[b];
    if (ga.transparent != gb.transparent) return !ga.transparent;
    if (ga.transparent) return ga.sortDepth > gb.sortDepth;
    if (ga.aroundEye != gb.aroundEye) return !ga.aroundEye;
    return ga.nearDepth < gb.nearDepth;
  });
  sorted_.clear();
  remap_.resize(groups_.size());
  uint32_t first = 0;
  for (uint32_t i = 0; i < order_.size(); ++i) {
    // Running sums give each group its range: counts 2, 1, 3 drawn in the order 2, 0, 1 start at
    // 0, 3 and 5, and remap_ becomes 1, 2, 0.
    DrawGroup g = groups_[order_[i]];
    g.first = first;
    first += g.count;
    g.count = 0;  // counted again while scattering
    remap_[order_[i]] = i;
    sorted_.push_back(g);
  }
  // From here index_ no longer matches groups_, so add must not run again before build clears
  // both.
  groups_.swap(sorted_);
  instances_.resize(pending_.size());
  depths_.resize(pending_.size());
  for (const Pending& p : pending_) {
    DrawGroup& g = groups_[remap_[p.group]];
    const uint32_t at = g.first + g.count++;
    instances_[at] = p.data;
    depths_[at] = p.depth;
  }
  // Far to near inside transparent groups.
  for (const DrawGroup& g : groups_) {
    if (!g.transparent || g.count < 2) continue;
    // order_ can be reused, as remap_ already holds what the scatter needed from it.
    order_.resize(g.count);
    for (uint32_t i = 0; i < g.count; ++i) order_[i] = g.first + i;
    std::stable_sort(order_.begin(), order_.end(),
                     [&](uint32_t a, uint32_t b) { return depths_[a] > depths_[b]; });
    // Reordering in place would overwrite instances not yet moved, so they pass through scratch_.
    // depths_ keeps the old order, as nothing reads this range again.
    scratch_.clear();
    for (uint32_t i : order_) scratch_.push_back(instances_[i]);
    std::copy(scratch_.begin(), scratch_.end(), instances_.begin() + g.first);
  }
}

std::vector<Camera*> camerasInDrawOrder(const RenderScene& scene) {
  // Sorts a copy, leaving the scene's own list in its order.
  std::vector<Camera*> out = scene.cameras;
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->enableOrder() < b->enableOrder();
  });
  return out;
}

}  // namespace dq
