#pragma once
// A height field: the ground of a level as a grid of heights.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/collider.h"

namespace dq {

/// A grid of `columns` × `rows` heights, from the object's origin along +X (columns) and +Z
/// (rows), `size.x` wide and `size.z` long; height = heights[row × columns + column] × `size.y`,
/// then the object's scale, rotation and `center` apply. Always static (it never moves with a
/// rigidbody's simulation; under a rigidbody it follows that body's object like a trigger does).
class TerrainCollider : public Collider {
 public:
  int columns() const { return columns_; }  ///< at least 2
  void setColumns(int columns);
  int rows() const { return rows_; }  ///< at least 2
  void setRows(int rows);
  /// columns × rows values, row after row.
  const std::vector<float>& heights() const { return heights_; }
  void setHeights(std::vector<float> heights);
  /// Width (x), height scale (y) and length (z); default 100 × 1 × 100.
  glm::vec3 size() const { return size_; }
  void setSize(glm::vec3 size);

  bool buildShape(ShapeBuild& out, glm::vec3 scale, bool onRigidbody,
                  std::string& problem) const override;
  bool staticOnly() const override { return true; }
  static void reflect(ClassBuilder<TerrainCollider>& c);

 private:
  int columns_ = 2;
  int rows_ = 2;
  std::vector<float> heights_{0.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 size_{100.0f, 1.0f, 100.0f};
};

}  // namespace dq
