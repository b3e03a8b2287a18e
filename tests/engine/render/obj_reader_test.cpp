// OBJ files: the statements we read, the axis and winding conversion, and broken files.
#include "engine/render/obj_reader.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace dq {
namespace {

// A unit square in the tool's XY plane facing the tool's +Z (towards its viewer),
// counter-clockwise.
constexpr const char* kSquare = R"(# exported
mtllib square.mtl
o Square
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
usemtl Paint
s off
f 1/1/1 2/2/1 3/3/1 4/4/1
)";

// The four corners have different position and texture indices, so they stay four vertices, and
// fanning the quad gives 2 triangles, or 6 indices. The group names run parallel to the submeshes,
// one name for each.
TEST(ObjReaderTest, ReadsAQuadAsTwoTrianglesInEngineAxes) {
  MeshData m;
  std::string error;
  std::vector<std::string> groups;
  ASSERT_TRUE(ObjReader::parse(kSquare, m, error, &groups)) << error;
  EXPECT_EQ(m.positions.size(), 4u);
  EXPECT_EQ(m.indices.size(), 6u);
  ASSERT_EQ(groups, std::vector<std::string>{"Paint"});
  ASSERT_EQ(m.submeshes.size(), 1u);
  EXPECT_EQ(m.submeshes[0].indexCount, 6u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(m.normals[i], glm::vec3(0, 0, -1)) << "the tool's +Z is the engine's -Z";
    EXPECT_EQ(m.positions[i].z, 0.0f);
  }
  // The file's v is flipped to 1 - v: the first corner's (0, 0) becomes (0, 1) and the third's (1,
  // 1) becomes (1, 0).
  EXPECT_EQ(m.uvs[0], glm::vec2(0, 1)) << "v counts from the top of the texture";
  EXPECT_EQ(m.uvs[2], glm::vec2(1, 0));
  // Mirroring one axis turns every triangle over, so the corner order has to be reversed as well.
  // Corners (0,0,0), (1,1,0), (1,0,0) give a cross product of (0,0,-1), which agrees with the
  // mirrored normal; the unreversed order would give +1 in z and a negative dot product.
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                    c = m.positions[m.indices[t + 2]];
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), m.normals[m.indices[t]]), 0.0f)
        << "winding follows the engine's convention after the mirror";
  }
}

TEST(ObjReaderTest, NegativeIndicesGroupsAndMissingNormals) {
  // Negative indices count back from the newest vertex: with three read, -3 -2 -1 mean 1 2 3. That
  // face comes before any usemtl, so its group has an empty name.
  const char* text =
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n"
      "usemtl A\nusemtl B\nv 0 0 1\nf 1//  2 4\n"  // an empty group is replaced by the next
      "usemtl C\nf 1 3 4\n";
  MeshData m;
  std::string error;
  std::vector<std::string> groups;
  ASSERT_TRUE(ObjReader::parse(text, m, error, &groups)) << error;
  EXPECT_EQ(groups, (std::vector<std::string>{"", "B", "C"}));
  ASSERT_EQ(m.submeshes.size(), 3u);
  // Each group holds one triangle, so the submeshes start at indices 0, 3 and 6.
  EXPECT_EQ(m.submeshes[1].firstIndex, 3u);
  EXPECT_EQ(m.submeshes[2].firstIndex, 6u);
  EXPECT_TRUE(m.normals.empty()) << "left to Mesh, which computes them";
  Mesh mesh("m", m);
  for (auto& n : mesh.data().normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
}

TEST(ObjReaderTest, SharedCornersAreMergedAndPolygonsFanned) {
  MeshData m;
  std::string error;
  ASSERT_TRUE(ObjReader::parse(
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 1.5 0\nf 1 2 3 5 4\nf 1 3 4\n", m, error))
      << error;
  // Both faces use corners 1, 3 and 4 with no texture or normal index, so equal corners collapse
  // to 5 vertices instead of 8. A fan of n corners gives n - 2 triangles: 3 for the pentagon and 1
  // for the triangle.
  EXPECT_EQ(m.positions.size(), 5u);
  EXPECT_EQ(m.indices.size(), 3u * 3 + 3);
}

struct BrokenCase {
  const char* text;
  const char* expected;  // fragment of the error
};

// Empty because TEST_P only needs a fixture type that carries the parameter.
class ObjBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ObjBrokenTest, FailsWithTheLineAndReason) {
  MeshData m;
  // A position is put in beforehand so that a parse that clears or fills the output before it
  // fails shows up in the count below.
  m.positions = {{9, 9, 9}};
  std::string error;
  EXPECT_FALSE(ObjReader::parse(GetParam().text, m, error));
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
  EXPECT_EQ(m.positions.size(), 1u) << "the output is untouched on failure";
}

// Index 4 is one past three vertices, and 0 is refused because OBJ counts from 1. Lines with
// unknown statements are skipped, so a comment, an empty text and binary data all fail at the end
// for having no faces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjBrokenTest,
    ::testing::Values(
        BrokenCase{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4: vertex index '4' out of range"},
        BrokenCase{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "line 4: vertex index '0'"},
        BrokenCase{"v 0 zero 0\n", "line 1: bad number 'zero'"},
        BrokenCase{"v 0 0\n", "line 1: v needs three numbers"},
        BrokenCase{"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three corners"},
        BrokenCase{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/5 2 3\n", "texture index '5' out of range"},
        BrokenCase{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//x 2 3\n", "normal index 'x'"},
        BrokenCase{"# only a comment\nv 0 0 0\n", "no faces"}, BrokenCase{"", "no faces"},
        BrokenCase{"\x89PNG\r\n\x1a\n binary junk", "no faces"}));

TEST(ObjReaderTest, MissingFileIsAnError) {
  MeshData m;
  std::string error;
  EXPECT_FALSE(ObjReader::readFile("/nonexistent/dir/x.obj", m, error));
  // The reason carries no path; the asset library's warning puts the file name in front of it.
  EXPECT_EQ(error, "file not found");
}

}  // namespace
}  // namespace dq
