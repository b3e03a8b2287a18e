/*
 * Turns raw geometry into a form that can be drawn without further checks. setData() filters the
 * indices first, then fills in normals and UVs, settles the submeshes and measures the bounds,
 * each step relying on the ones before it.
 */
#include "engine/geometry/mesh.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace dq {

std::vector<glm::vec3> computeNormals(const std::vector<glm::vec3>& positions,
                                      const std::vector<uint32_t>& indices) {
  std::vector<glm::vec3> n(positions.size(), glm::vec3(0.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // The cross product is left unnormalized: its length is twice the triangle's area, so larger
    // faces weigh more in the sum.
    const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (auto& v : n) {
    const float len = glm::length(v);
    // Vertices without a usable face, or whose faces cancel out, get an up normal instead of a
    // division by zero.
    v = len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
  }
  return n;
}

Mesh::Mesh(std::string name, MeshData data) : Asset(std::move(name)) {
  setData(std::move(data));
}

void Mesh::setData(MeshData data) {
  const size_t count = data.positions.size();
  // Keep only whole triangles whose corners exist, so the GPU never reads past the buffers.
  std::vector<uint32_t> kept;
  kept.reserve(data.indices.size());
  bool dropped = false;
  for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
    const uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
    if (a >= count || b >= count || c >= count) {
      dropped = true;
      continue;
    }
    kept.insert(kept.end(), {a, b, c});
  }
  if (dropped || data.indices.size() % 3 != 0) {
    data.indices = std::move(kept);
    data.submeshes.clear();  // ranges no longer line up
  }
  // Must follow the index filter, because computeNormals() looks up positions without a range
  // check.
  if (data.normals.size() != count) data.normals = computeNormals(data.positions, data.indices);
  if (data.uvs.size() != count) data.uvs.assign(count, glm::vec2(0.0f));
  const uint32_t total = uint32_t(data.indices.size());
  // The sum is taken in 64 bits so that a huge firstIndex can't wrap around and pass as in range.
  std::erase_if(data.submeshes, [&](const SubMesh& s) {
    return s.indexCount == 0 || s.firstIndex % 3 != 0 || s.indexCount % 3 != 0 ||
           uint64_t(s.firstIndex) + s.indexCount > total;
  });
  if (data.submeshes.empty()) data.submeshes.push_back({0, total});

  min_ = max_ = count ? data.positions[0] : glm::vec3(0.0f);
  for (const auto& p : data.positions) {
    min_ = glm::min(min_, p);
    max_ = glm::max(max_, p);
  }
  const glm::vec3 center = (min_ + max_) * 0.5f;
  radius_ = 0.0f;
  for (const auto& p : data.positions) radius_ = std::max(radius_, glm::length(p - center));
  data_ = std::move(data);
  // A changed version marks any GPU copy made from the earlier data as stale.
  ++version_;
}

}  // namespace dq
