/*
 * Builds either a triangle mesh or a convex hull from a mesh or a plain point list. Triangles are
 * used just when convex is off, the collider is not on a rigidbody and at least one valid triangle
 * exists; other usable input falls through to the hull. Scale is baked into the points, so a new
 * scale needs a new build.
 */
#include "engine/physics/mesh_collider.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>

#include "engine/physics/physics_body.h"

namespace dq {

// There is no early return for an equal pointer: setting the same mesh again is how edited
// geometry gets rebuilt.
void MeshCollider::setMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  shapeChanged();
}

void MeshCollider::setPoints(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  shapeChanged();
}

bool MeshCollider::buildShape(ShapeBuild& out, glm::vec3 scale, bool onRigidbody,
                              std::string& problem) const {
  // A mesh wins over the points even when it has no vertices; that case fails below instead of
  // falling back.
  const std::vector<glm::vec3>& source = mesh_ ? mesh_->data().positions : points_;
  if (source.empty()) {
    problem = mesh_ ? "has a mesh without vertices" : "has no mesh and no points";
    return false;
  }
  if (!isFinite(center()) ||
      !std::all_of(source.begin(), source.end(), [](glm::vec3 p) { return isFinite(p); })) {
    problem = "has non-finite points";
    return false;
  }
  glm::vec3 lo = source.front() * scale, hi = lo;
  for (glm::vec3 p : source) {
    lo = glm::min(lo, p * scale);
    hi = glm::max(hi, p * scale);
  }
  const glm::vec3 extent = hi - lo;
  // Rejects input only when all three extents are zero, as with one repeated point; a flat sheet
  // or a line passes.
  if (!(extent.x > 0.0f || extent.y > 0.0f || extent.z > 0.0f)) {
    problem = "has a zero size";
    return false;
  }
  out.offset = center() * scale;
  const std::vector<uint32_t>* indices = mesh_ ? &mesh_->data().indices : nullptr;
  if (!convex_ && !onRigidbody && indices && indices->size() >= 3) {
    auto triangles = std::make_shared<btTriangleMesh>();
    // Leftover indices are ignored: 7 of them make two triangles. One with an index past the
    // vertices is skipped, since reading it would run out of bounds.
    for (size_t i = 0; i + 2 < indices->size(); i += 3) {
      const uint32_t a = (*indices)[i], b = (*indices)[i + 1], c = (*indices)[i + 2];
      if (a >= source.size() || b >= source.size() || c >= source.size()) continue;
      triangles->addTriangle(toBt(source[a] * scale), toBt(source[b] * scale),
                             toBt(source[c] * scale));
    }
    if (triangles->getNumTriangles() > 0) {
      out.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
      // The Bullet shape keeps only a raw pointer to the triangles, so ownership goes into data,
      // which must outlive the shape.
      out.data = std::move(triangles);
      out.volume = 0.0f;
      return true;
    }
  }
  // Bullet's hull surface lies one margin outside its points: shrink the hull by that margin first
  // so the surface stays where the mesh is.
  std::vector<float> coords;
  coords.reserve(source.size() * 3);
  for (glm::vec3 p : source)
    coords.insert(coords.end(), {p.x * scale.x, p.y * scale.y, p.z * scale.z});
  auto hull = std::make_unique<btConvexHullShape>();
  const btScalar margin = hull->getMargin();
  btConvexHullComputer computer;
  // The 0.25 limits how far the hull may shrink relative to its size, so a thin mesh can move in
  // by less than the margin. The return value is the amount really used.
  const btScalar shrunk = computer.compute(coords.data(), int(3 * sizeof(float)),
                                           int(source.size()), margin, btScalar(0.25));
  if (shrunk > 0 && computer.vertices.size() >= 4) {
    for (int i = 0; i < computer.vertices.size(); ++i) hull->addPoint(computer.vertices[i], false);
    // Must match the real shrink: points moved in by 0.01 need a margin of 0.01 to put the surface
    // back in place.
    hull->setMargin(shrunk);
  } else {  // flat or a single point: the points as they are, with the usual margin
    for (glm::vec3 p : source) hull->addPoint(toBt(p * scale), false);
  }
  // Points were added with false, which puts off the bounds update, so it is done once here.
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  out.shape = std::move(hull);
  // This is the bounding box's volume, not the hull's. The floor keeps flat shapes above zero: 2 ×
  // 0 × 3 counts as 0.006.
  out.volume = std::max(extent.x, 1e-3f) * std::max(extent.y, 1e-3f) * std::max(extent.z, 1e-3f);
  return true;
}

void MeshCollider::reflect(ClassBuilder<MeshCollider>& c) {
  c.name("MeshCollider")
      .base<Collider>()
      .property("mesh", &MeshCollider::mesh, &MeshCollider::setMesh)
      .property("points", &MeshCollider::points, &MeshCollider::setPoints)
      .property("convex", &MeshCollider::convex, &MeshCollider::setConvex);
}

}  // namespace dq
