#pragma once
// A collider shaped by a mesh: its convex hull, or its triangles for a static collider.

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/geometry/mesh.h"
#include "engine/physics/collider.h"

namespace dq {

/// The convex hull of `mesh`'s positions (or of `points` when there is no mesh), in the object's
/// own axes and scale, moved by `center`. With `convex` off, a static collider uses the mesh's
/// triangles as they are (a level's ground); on a rigidbody, or without triangles, the hull is
/// used all the same. After changing the mesh's geometry, set the mesh again to rebuild.
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<Mesh> mesh);
  /// Used when there is no mesh.
  const std::vector<glm::vec3>& points() const { return points_; }
  void setPoints(std::vector<glm::vec3> points);
  /// True (default): the hull. False: the triangles, for static colliders.
  bool convex() const { return convex_; }
  void setConvex(bool convex);

  bool buildShape(ShapeBuild& out, glm::vec3 scale, bool onRigidbody,
                  std::string& problem) const override;
  static void reflect(ClassBuilder<MeshCollider>& c);

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<glm::vec3> points_;
  bool convex_ = true;
};

}  // namespace dq
