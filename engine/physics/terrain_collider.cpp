/*
 * Builds a Bullet height field from a grid of heights. The setters store their values unchecked
 * and call shapeChanged(); the checks wait until buildShape(), which copies the heights, derives
 * the grid spacing from the size and works out the offset that puts the grid's first corner at the
 * collider's centre. On bad input it returns false with a problem text and leaves the output
 * alone.
 */
#include "engine/physics/terrain_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/physics_body.h"

namespace dq {

void TerrainCollider::setColumns(int columns) {
  columns_ = columns;
  shapeChanged();
}

void TerrainCollider::setRows(int rows) {
  rows_ = rows;
  shapeChanged();
}

void TerrainCollider::setHeights(std::vector<float> heights) {
  heights_ = std::move(heights);
  shapeChanged();
}

void TerrainCollider::setSize(glm::vec3 size) {
  size_ = size;
  shapeChanged();
}

bool TerrainCollider::buildShape(ShapeBuild& out, glm::vec3 scale, bool,
                                 std::string& problem) const {
  if (columns_ < 2 || rows_ < 2) {
    problem = "needs at least 2 columns and 2 rows";
    return false;
  }
  // Columns, rows and heights are set one by one, so the count may not match between two setters.
  if (heights_.size() != size_t(columns_) * size_t(rows_)) {
    problem = "has " + std::to_string(heights_.size()) + " heights for " +
              std::to_string(columns_) + " × " + std::to_string(rows_);
    return false;
  }
  const glm::vec3 extent = size_ * scale;
  if (!isFinite(extent) || !isFinite(center()) || !(extent.x > 0.0f) || !(extent.z > 0.0f) ||
      !std::all_of(heights_.begin(), heights_.end(), [](float h) { return std::isfinite(h); })) {
    problem = "has a zero, negative or non-finite size or height";
    return false;
  }
  // Bullet reads the heights through a raw pointer, so the shape gets its own copy, kept alive by
  // out.data.
  auto data = std::make_shared<std::vector<float>>(heights_);
  const auto [lo, hi] = std::minmax_element(data->begin(), data->end());
  const float minH = *lo, maxH = *hi;
  auto shape = std::make_unique<btHeightfieldTerrainShape>(columns_, rows_, data->data(), minH,
                                                           maxH, 1, false);
  // Spacing counts gaps, not points: 101 columns over 100 units lie 1 apart. A height scale of
  // zero is raised to 1e-6.
  shape->setLocalScaling(btVector3(extent.x / float(columns_ - 1), std::max(extent.y, 1e-6f),
                                   extent.z / float(rows_ - 1)));
  // Bullet centres the field on the middle of its bounds.
  const glm::vec3 middle(size_.x * 0.5f, (minH + maxH) * 0.5f * size_.y, size_.z * 0.5f);
  // Heights from 2 to 6 with size.y 1 have their middle at y = 4, so the shape is lifted by 4.
  out.offset = (center() + middle) * scale;
  out.shape = std::move(shape);
  out.data = std::move(data);
  out.volume = 0.0f;
  return true;
}

void TerrainCollider::reflect(ClassBuilder<TerrainCollider>& c) {
  c.name("TerrainCollider")
      .base<Collider>()
      .property("columns", &TerrainCollider::columns, &TerrainCollider::setColumns)
      .property("rows", &TerrainCollider::rows, &TerrainCollider::setRows)
      .property("heights", &TerrainCollider::heights, &TerrainCollider::setHeights)
      .property("size", &TerrainCollider::size, &TerrainCollider::setSize);
}

}  // namespace dq
