// glTF to engine models: axes (X negated, triangles still facing outwards), node trees,
// primitives as submeshes with every index type, material conversion, and files that are broken.
#include "engine/render/gltf_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/render/image_io.h"
#include "tests/engine/prefs/temp_folder.h"
#include "tests/engine/render/gltf_fixture.h"

namespace dq {
namespace {

// Builds small .glb files in memory and checks the Model that readGltfModel makes of them. Pieces
// are added from the bottom up, accessors, primitives, meshes, then nodes, because each refers to
// earlier ones by the index the fixture returned; root() then puts a node in the scene and glb()
// writes the bytes. The tests of valid files go through readOk() and compare meshes, nodes and
// materials with values worked out by hand. The last test feeds in damaged files and expects no
// model and a reason.
constexpr float kEps = 1e-5f;

// One triangle facing glTF +Z (counter-clockwise seen from +Z), its corner b at glTF +X.
const std::vector<float> kTriangle = {0, 0, 1, 1, 0, 1, 0, 1, 1};

// The name passed here becomes the prefix of the material names, as in "bike/Paint".
std::shared_ptr<Model> read(const test::GltfFixture& f, std::string& error) {
  return readGltfModel("bike", f.glb(), error);
}
// Uses EXPECT because an ASSERT macro needs a function that returns void. It therefore returns
// null after a failure, and callers assert on the model before they use it.
std::shared_ptr<Model> readOk(const test::GltfFixture& f) {
  std::string error;
  auto m = read(f, error);
  EXPECT_TRUE(m) << error;
  return m;
}

TEST(GltfReader, NegatesXAndKeepsTrianglesFacingOutwards) {
  test::GltfFixture f;
  const int pos = f.vec3s(kTriangle);
  // The normals have length 1, the last one since 0.36 + 0.64 = 1, so normalising them would
  // change nothing and only the sign of X can differ.
  const int nrm = f.vec3s({1, 0, 0, 0, 0, 1, 0.6f, 0, 0.8f});
  // Without an index accessor the vertices are taken in order, and the reader still has to produce
  // three indices.
  f.root(f.node("Tri", f.mesh("tri", {f.primitive(pos, -1, -1, nrm)})));
  auto model = readOk(f);
  ASSERT_TRUE(model);
  const MeshData& d = model->meshes().at(0).mesh->data();
  ASSERT_EQ(d.positions.size(), 3u);
  EXPECT_EQ(d.positions[1], glm::vec3(-1, 0, 1));  // glTF +X lands at engine -X
  EXPECT_EQ(d.normals[0], glm::vec3(-1, 0, 0));
  EXPECT_NEAR(d.normals[2].x, -0.6f, kEps);
  ASSERT_EQ(d.indices.size(), 3u);
  // Negating X alone gives a (0, 0, 1), b (-1, 0, 1), c (0, 1, 1), whose cross product has z = -1.
  // The reader has to swap two corners of the triangle to get +1.
  const glm::vec3 a = d.positions[d.indices[0]], b = d.positions[d.indices[1]],
                  c = d.positions[d.indices[2]];
  // Mirroring X keeps the side the triangle faces (+Z); the engine's front is cross(b-a, c-a).
  EXPECT_GT(glm::cross(b - a, c - a).z, 0.0f);
}

TEST(GltfReader, ComputesNormalsThatPointOutOfAClosedShape) {
  // A tetrahedron around the origin, counter-clockwise from outside in glTF, without normals.
  test::GltfFixture f;
  // The corners surround the origin evenly, so a corner's position is also its outward direction
  // and can be compared with the normal directly.
  const int pos = f.vec3s({1, 1, 1, -1, -1, 1, -1, 1, -1, 1, -1, -1});
  const int idx = f.accessor(std::vector<uint16_t>{0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3},
                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR);
  f.root(f.node("Tet", f.mesh("tet", {f.primitive(pos, idx, -1)})));
  auto model = readOk(f);
  ASSERT_TRUE(model);
  const MeshData& d = model->meshes()[0].mesh->data();
  for (size_t i = 0; i < d.positions.size(); ++i)
    EXPECT_GT(glm::dot(d.normals[i], d.positions[i]), 0.0f) << "vertex " << i;
  // The centre of a face points outwards too, so the product is negative for a triangle whose
  // corners were left in the glTF order.
  for (size_t t = 0; t < d.indices.size(); t += 3) {
    const glm::vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]],
                    c = d.positions[d.indices[t + 2]];
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3;
  }
}

TEST(GltfReader, NodesKeepNamesTreeAndConvertedTransforms) {
  test::GltfFixture f;
  const int tri = f.mesh("tri", {f.primitive(f.vec3s(kTriangle), -1, -1)});
  // Nodes are made from the leaf up, because node() takes the indices of children that already
  // exist. The one triangle mesh is shared by several nodes.
  const int sticker = f.node("Sticker1", tri);
  const int stickers = f.node("Stickers", -1, {sticker});
  const int body = f.node("Body", tri, {stickers});
  const double s = std::sqrt(0.5);
  // glTF stores a rotation as x, y, z, w, so this is (0, 0.707, 0, 0.707). Negating X turns it
  // into (0, -0.707, 0, 0.707), the same angle the other way round.
  const int chassis = f.node("Chassis", -1, {body}, {1, 2, 3}, {0, s, 0, s});  // 90 deg about Y
  f.root(chassis);
  f.root(f.node("Wheel0", tri));
  f.node("NotInTheScene", tri);
  auto model = readOk(f);
  ASSERT_TRUE(model);
  const auto& nodes = model->nodes();
  ASSERT_EQ(model->roots().size(), 2u);
  const Model::Node& c = nodes[size_t(model->roots()[0])];
  EXPECT_EQ(c.name, "Chassis");
  EXPECT_EQ(nodes[size_t(model->roots()[1])].name, "Wheel0");
  EXPECT_EQ(c.position, glm::vec3(-1, 2, 3));
  // glTF's turn takes +Z to +X; mirrored, the same turn takes +Z to -X.
  const glm::vec3 front = c.rotation * glm::vec3(0, 0, 1);
  EXPECT_NEAR(front.x, -1.0f, kEps);
  EXPECT_NEAR(front.z, 0.0f, kEps);
  ASSERT_EQ(c.children.size(), 1u);
  const Model::Node& b = nodes[size_t(c.children[0])];
  EXPECT_EQ(b.name, "Body");
  EXPECT_GE(b.mesh, 0);
  ASSERT_EQ(b.children.size(), 1u);
  const Model::Node& st = nodes[size_t(b.children[0])];
  EXPECT_EQ(st.name, "Stickers");
  // A node that only groups others keeps -1 for its mesh and must still appear, or the sticker
  // would lose its parent.
  EXPECT_EQ(st.mesh, -1);
  EXPECT_EQ(nodes[size_t(st.children.at(0))].name, "Sticker1");
  EXPECT_EQ(model->triangleCount(), 3u);  // Body, Sticker1, Wheel0; not the node outside the scene
}

TEST(GltfReader, PrimitivesBecomeSubmeshesWithEveryIndexType) {
  test::GltfFixture f;
  const int pos = f.vec3s(kTriangle);
  const int paint = f.material("Paint"), light = f.material("Light");
  const int i8 = f.accessor(std::vector<uint8_t>{0, 1, 2}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                            TINYGLTF_TYPE_SCALAR);
  const int i16 = f.accessor(std::vector<uint16_t>{2, 1, 0}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                             TINYGLTF_TYPE_SCALAR);
  const int i32 = f.accessor(std::vector<uint32_t>{0, 2, 1}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                             TINYGLTF_TYPE_SCALAR);
  // The four primitives share one position accessor and cover 8, 16 and 32 bit indices and none at
  // all. Paint is used twice, so the list of materials has to follow the submeshes and not the
  // distinct materials.
  f.root(f.node("Body", f.mesh("body", {f.primitive(pos, i8, paint), f.primitive(pos, i16, light),
                                        f.primitive(pos, i32, paint), f.primitive(pos, -1, -1)})));
  auto model = readOk(f);
  ASSERT_TRUE(model);
  const Model::Part& part = model->meshes()[0];
  const MeshData& d = part.mesh->data();
  ASSERT_EQ(d.submeshes.size(), 4u);
  EXPECT_EQ(d.positions.size(), 12u);  // each primitive keeps its own vertices
  for (size_t s = 0; s < 4; ++s) {
    EXPECT_EQ(d.submeshes[s].firstIndex, 3 * s);
    EXPECT_EQ(d.submeshes[s].indexCount, 3u);
    for (uint32_t k = 0; k < 3; ++k) {
      // Indices count from the start of the joined mesh, so each is shifted by the vertices before
      // it: submesh 2 must use 6, 7 and 8.
      const uint32_t v = d.indices[3 * s + k];
      EXPECT_GE(v, 3 * s);  // indices point into the primitive's own vertices
      EXPECT_LT(v, 3 * s + 3);
    }
  }
  ASSERT_EQ(part.materials.size(), 4u);
  std::vector<std::string> names;
  // A part stores indices into the model's materials. The primitive with material -1 gets an entry
  // named "default", so there is one for each submesh.
  for (int m : part.materials) names.push_back(model->materialName(size_t(m)));
  EXPECT_EQ(names, (std::vector<std::string>{"Paint", "Light", "Paint", "default"}));
  EXPECT_EQ(model->materials()[size_t(part.materials[0])]->name(), "bike/Paint");
}

TEST(GltfReader, ConvertsMaterials) {
  test::TempFolder folder;
  std::string png, err;
  // Two RGBA pixels. Byte 4 is the red of the second one, so finding 40 there shows that the
  // embedded image was decoded in order.
  std::vector<uint8_t> px = {10, 20, 30, 255, 40, 50, 60, 255};
  ASSERT_TRUE(writePngFile((folder / "t.png").string(), 2, 1, px, true, err)) << err;
  ASSERT_TRUE(readWholeFile((folder / "t.png").string(), png));

  test::GltfFixture f;
  tinygltf::Material paint;
  paint.name = "Paint";
  paint.pbrMetallicRoughness.baseColorFactor = {1, 0.5, 0.25, 1};
  // Glossiness is the opposite of roughness, 1 - 0.25 = 0.75, while metallic is taken over
  // unchanged.
  paint.pbrMetallicRoughness.roughnessFactor = 0.25;
  paint.pbrMetallicRoughness.metallicFactor = 0.75;
  paint.pbrMetallicRoughness.baseColorTexture.index = f.texture(png);
  tinygltf::Material light;
  light.name = "Light";
  light.emissiveFactor = {1, 0.5, 0};
  // The strength multiplies the emissive colour: 4 * (1, 0.5, 0) = (4, 2, 0), with alpha 1. Values
  // above 1 must not be clamped.
  light.extensions["KHR_materials_emissive_strength"] =
      tinygltf::Value(tinygltf::Value::Object{{"emissiveStrength", tinygltf::Value(4.0)}});
  // An empty object, since the presence of the extension is what makes the material unlit.
  light.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object{});
  tinygltf::Material glass;
  glass.name = "Glass";
  glass.alphaMode = "BLEND";
  glass.doubleSided = true;
  // Replaces the whole list, so the primitives below name the materials by their position here: 0,
  // 1 and 2.
  f.m.materials = {paint, light, glass};
  const int pos = f.vec3s(kTriangle);
  f.root(f.node("Body", f.mesh("body", {f.primitive(pos, -1, 0), f.primitive(pos, -1, 1),
                                        f.primitive(pos, -1, 2)})));
  auto model = readOk(f);
  ASSERT_TRUE(model);
  ASSERT_EQ(model->materials().size(), 3u);
  const Material& p = *model->materials()[0];
  EXPECT_EQ(p.color(), glm::vec4(1, 0.5f, 0.25f, 1));
  EXPECT_FLOAT_EQ(p.getFloat("_Glossiness"), 0.75f);
  EXPECT_FLOAT_EQ(p.getFloat("_Metallic"), 0.75f);
  ASSERT_TRUE(p.mainTexture());
  EXPECT_EQ(p.mainTexture()->width(), 2);
  EXPECT_EQ(p.mainTexture()->pixels()[4], 40);
  EXPECT_EQ(p.shading, Shading::Lit);
  EXPECT_FALSE(p.transparent);
  // A material without emission leaves the property unset instead of storing black.
  EXPECT_FALSE(p.hasColor("_EmissionColor"));
  const Material& l = *model->materials()[1];
  EXPECT_EQ(l.getColor("_EmissionColor"), glm::vec4(4, 2, 0, 1));
  EXPECT_EQ(l.shading, Shading::Unlit);
  const Material& g = *model->materials()[2];
  EXPECT_TRUE(g.transparent);
  EXPECT_TRUE(g.doubleSided);
  EXPECT_FALSE(p.doubleSided);
}

TEST(GltfReader, RefusesBrokenFilesWithAReason) {
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
  };
  // Returns a fresh valid fixture, so each case below that starts from it is refused for the one
  // thing it breaks.
  auto good = [] {
    test::GltfFixture f;
    f.root(f.node("Tri", f.mesh("tri", {f.primitive(f.vec3s(kTriangle), -1, -1)})));
    return f;
  };
  const std::vector<Case> cases = {
      {"empty", [] { return std::string(); }},
      {"not glTF", [] { return std::string("PNG and other things"); }},
      {"truncated",
       [&] {
         // The header of a .glb states the full length, which half of the bytes can't satisfy.
         std::string b = good().glb();
         return b.substr(0, b.size() / 2);
       }},
      {"index past the vertices",
       [&] {
         test::GltfFixture f = good();
         // The mesh has three vertices, so 7 would read past them.
         const int idx = f.accessor(std::vector<uint16_t>{0, 1, 7},
                                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR);
         f.m.meshes[0].primitives[0].indices = idx;
         return f.glb();
       }},
      {"accessor past its buffer",
       [&] {
         test::GltfFixture f = good();
         // The buffer holds 36 bytes, and 1000 vectors of 12 bytes would need 12000.
         f.m.accessors[0].count = 1000;
         return f.glb();
       }},
      {"accessor count that wraps the byte sums",
       [&] {
         test::GltfFixture f = good();
         // 2^62 * 12 is three times 2^64 and wraps to 0 in 64 bits, so a size check that
         // multiplies first would accept it.
         f.m.accessors[0].count = size_t(1) << 62;
         return f.glb();
       }},
      {"node cycle",
       [&] {
         test::GltfFixture f = good();
         const int a = f.node("A");
         const int b = f.node("B", -1, {a});
         // Closes the loop A, B, A once both nodes exist. A walk down the tree that keeps no
         // record of visited nodes would never end.
         f.m.nodes[size_t(a)].children = {b};
         f.root(a);
         return f.glb();
       }},
      {"node with two parents",
       [&] {
         test::GltfFixture f = good();
         // The child hangs below both roots, while glTF requires the nodes to form strict trees.
         const int child = f.node("Child");
         f.root(f.node("A", -1, {child}));
         f.root(f.node("B", -1, {child}));
         return f.glb();
       }},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(readGltfModel("bike", c.bytes(), error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // The reason has to be a single line, so text from a library that contains line breaks can't
    // be passed on as it is.
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace dq
