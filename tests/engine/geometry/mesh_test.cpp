// Procedural meshes: counts, unit normals that point outward, windings that agree with the
// normals (what back-face culling relies on), bounds; and what Mesh does with bad geometry.
#include "engine/geometry/mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>

#include "engine/render/image_io.h"
#include "engine/render/mesh_builder.h"

namespace dq {
namespace {

// One builder call with the exact counts and bounds it must give. The counts follow from the
// tessellation arguments, so a change in how a builder shares vertices shows up here.
struct ShapeCase {
  std::string name;
  std::function<MeshData()> make;
  size_t vertices;
  size_t triangles;
  glm::vec3 min, max;
  bool closed;  // every normal points away from the centre
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Runs once for each ShapeCase listed below. The checks read the data back from the Mesh, which
// drops bad triangles, so an exact triangle count also shows that none were lost on the way in.
TEST_P(ShapeTest, CountsNormalsWindingAndBounds) {
  const ShapeCase& c = GetParam();
  Mesh mesh(c.name, c.make());
  EXPECT_EQ(mesh.vertexCount(), c.vertices);
  EXPECT_EQ(mesh.triangleCount(), c.triangles);
  ASSERT_EQ(mesh.submeshCount(), 1u);
  EXPECT_EQ(mesh.submesh(0).indexCount, c.triangles * 3);
  const MeshData& d = mesh.data();
  // Fatal on a mismatch, because the loops below use one index for positions and normals alike.
  ASSERT_EQ(d.normals.size(), d.positions.size());
  ASSERT_EQ(d.uvs.size(), d.positions.size());
  for (size_t i = 0; i < d.normals.size(); ++i) {
    EXPECT_NEAR(glm::length(d.normals[i]), 1.0f, 1e-4f) << "vertex " << i;
    if (c.closed) {
      // The position doubles as the direction away from the centre, which holds because the closed
      // shapes are centred on the origin. The box corner (1, 2, 3) with normal (1, 0, 0) gives 1.
      EXPECT_GT(glm::dot(d.normals[i], d.positions[i]), 0.0f) << "vertex " << i << " points inward";
    }
  }
  for (size_t t = 0; t < d.indices.size(); t += 3) {
    const glm::vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]],
                    cc = d.positions[d.indices[t + 2]];
    const glm::vec3 face = glm::cross(b - a, cc - a);
    // Summed because corner normals differ on curved surfaces; the sum points roughly where the
    // whole triangle faces.
    const glm::vec3 n =
        d.normals[d.indices[t]] + d.normals[d.indices[t + 1]] + d.normals[d.indices[t + 2]];
    // A triangle with two equal corners has a zero cross product and fails this strict test too,
    // so a sphere may not emit collapsed triangles at its poles.
    EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3 << " winds against its normals";
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(mesh.boundsMin()[k], c.min[k], 1e-4f);
    EXPECT_NEAR(mesh.boundsMax()[k], c.max[k], 1e-4f);
  }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Builders, ShapeTest,
    ::testing::Values(
        ShapeCase{"box",
                  [] {
                    // Six faces with four vertices each make 24, as corners are not shared between
                    // faces with different normals; two triangles per face make 12. The arguments
                    // are full sizes, so the bounds are half of them.
                    return MeshBuilder::box({2, 4, 6});
                  },
                  24,
                  12,
                  {-1, -2, -3},
                  {1, 2, 3},
                  true},
        // 13 columns × 2 rows on the side, then a centre and 12 rim vertices per cap.
        ShapeCase{"cylinder",
                  [] { return MeshBuilder::cylinder(0.5f, 2, 12); },
                  26 + 26,
                  24 + 24,
                  {-0.5f, -1, -0.5f},
                  {0.5f, 1, 0.5f},
                  true},
        // (rings + 1) × (segments + 1) vertices; the two pole rows are fans.
        ShapeCase{"sphere",
                  [] { return MeshBuilder::sphere(1, 8, 4); },
                  45,
                  8 * 4 * 2 - 16,
                  {-1, -1, -1},
                  {1, 1, 1},
                  true},
        ShapeCase{"plane",
                  [] {
                    // Two cells per side give 3 × 3 vertices and 2 × 2 × 2 triangles.
                    return MeshBuilder::plane({10, 4}, 2);
                  },
                  9,
                  8,
                  {-5, 0, -2},
                  {5, 0, 2},
                  false},
        ShapeCase{"quad",
                  [] { return MeshBuilder::quad(); },
                  4,
                  2,
                  {-0.5f, -0.5f, 0},
                  {0.5f, 0.5f, 0},
                  false},
        ShapeCase{
            "heightField",
            [] {
              // Four cells per side give 5 × 5 vertices and 4 × 4 × 2 triangles. x runs from -2 to
              // 2, so the heights run from -1 to 1.
              return MeshBuilder::heightField([](float x, float) { return x * 0.5f; }, {4, 4}, 4);
            },
            25,
            32,
            {-2, -1, -2},
            {2, 1, 2},
            false}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return param.param.name; });

TEST(MeshBuilderTest, FlatShapesFaceTheWayTheirDocsSay) {
  const MeshData plane = MeshBuilder::plane();
  for (auto& n : plane.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
  const MeshData quad = MeshBuilder::quad();
  for (auto& n : quad.normals)
    EXPECT_EQ(n, glm::vec3(0, 0, -1));  // towards a camera looking along +Z
}

TEST(MeshBuilderTest, SlopedHeightFieldNormalsLeanDownhill) {
  const MeshData d =
      MeshBuilder::heightField([](float x, float) { return x; }, {10, 10}, 5);  // 45° up along +X
  // A slope of 1 along x has the normal (-1, 1, 0) / √2, about (-0.7071, 0.7071, 0). Vertices on
  // the border must match as well, where a neighbour is missing on one side.
  for (auto& n : d.normals) {
    EXPECT_NEAR(n.x, -0.7071f, 1e-3f);
    EXPECT_NEAR(n.y, 0.7071f, 1e-3f);
    EXPECT_NEAR(n.z, 0.0f, 1e-3f);
  }
}

TEST(MeshBuilderTest, HeightFieldFromImageMapsGreyToHeightWithTheFirstRowAtFarZ) {
  // Top row white, bottom row black: high at +Z, low at -Z.
  Image img;
  img.width = 2;
  img.height = 2;
  img.rgba = {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  const MeshData d = MeshBuilder::heightFieldFromImage(img, {8, 3, 8}, 2);
  ASSERT_EQ(d.positions.size(), 9u);
  for (auto& p : d.positions) {
    // Two cells give rows at z = -4, 0 and 4. The middle row falls between the white and black
    // pixel rows, so it must be blended to half of 3. The 3.9 limits avoid comparing floats for
    // equality.
    const float expected = p.z > 3.9f ? 3.0f : p.z < -3.9f ? 0.0f : 1.5f;
    EXPECT_NEAR(p.y, expected, 1e-4f) << "at z " << p.z;
  }
}

TEST(MeshTest, SetDataRepairsWhatItCanAndCountsVersions) {
  MeshData d;
  d.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Read in threes this is (0, 1, 2), (0, 1, 7) and a lone 2; with three vertices, index 7 points
  // at nothing.
  d.indices = {0, 1, 2, 0,
               1, 7, 2};  // one good triangle, one with a missing corner, one stray index
  // Covers six indices, but three are left after the repair.
  d.submeshes = {{0, 6}};
  Mesh mesh("bad", d);
  EXPECT_EQ(mesh.triangleCount(), 1u);
  ASSERT_EQ(mesh.submeshCount(), 1u) << "ranges that no longer fit give way to one submesh";
  EXPECT_EQ(mesh.submesh(0).indexCount, 3u);
  ASSERT_EQ(mesh.data().normals.size(), 3u);
  // With a at the origin, b - a is (1, 0, 0) and c - a is (0, 1, 0), whose cross product is (0, 0,
  // 1).
  EXPECT_NEAR(mesh.data().normals[0].z, 1.0f, 1e-5f)
      << "computed from the winding: cross(b-a, c-a)";
  EXPECT_EQ(mesh.data().uvs.size(), 3u);
  const uint32_t v = mesh.version();
  mesh.setData(MeshBuilder::box());
  EXPECT_GT(mesh.version(), v) << "the renderer uploads again when the version moves";
  // The default box reaches 0.5 on each axis, so its corner lies at sqrt(3 × 0.25) from the
  // centre.
  EXPECT_NEAR(mesh.boundingRadius(), std::sqrt(0.75f), 1e-5f);
}

TEST(MeshTest, EmptyMeshHasNoTrianglesAndZeroBounds) {
  Mesh mesh("empty", {});
  EXPECT_EQ(mesh.triangleCount(), 0u);
  EXPECT_EQ(mesh.boundsMin(), glm::vec3(0));
  EXPECT_EQ(mesh.boundingRadius(), 0.0f);
}

}  // namespace
}  // namespace dq
