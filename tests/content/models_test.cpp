// Every model in content/models, read through the engine's loader, against what the game relies
// on: a triangle budget, the nodes game code and scenes name (with the materials the garage
// recolours and the glow it expects), and where the wheels sit (which also catches a model
// exported mirrored or turned). A file without a row fails, so nothing goes unchecked; a row
// whose file does not exist yet checks nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gltf_reader.h"
#include "engine/render/render_assets.h"
#include "tests/engine/prefs/temp_folder.h"
#include "tests/engine/render/gltf_fixture.h"

namespace dq {
namespace {

namespace fs = std::filesystem;

// One node the model must have. Empty materials or children mean that side is not checked, so
// {path, {}, {}} asks just for the node to exist.
struct Part {
  std::string path;                    ///< node names joined by "/"
  std::vector<std::string> materials;  ///< model materials it must draw (among others)
  std::vector<std::string> children;   ///< when given: exactly these children, in this order
};

// Where the wheels must be and how big, measured from what they draw rather than from the node
// origins.
struct Wheels {
  std::vector<glm::vec3> centres;  ///< Wheel0..3 in the model's space (x right, z forward)
  float radius;
  // Used both for each axis of a centre and for the radius.
  float tolerance;
};

// What one model file must meet. problems() checks everything here except companion, which needs
// the folder and is checked by the test that walks it.
struct Row {
  std::string model;
  size_t maxTriangles;
  std::vector<Part> parts;
  std::vector<std::string> glowing;  ///< materials that must be emissive
  bool noGlow = false;               ///< wrecks: nothing emissive at all
  std::optional<Wheels> wheels;
  std::string companion;  ///< another model that must exist beside this one (a car's wreck)
};

// Paths Wheel0 to Wheel3, each drawing Tyre and Rim. Rows that don't care about the materials copy
// just the path.
std::vector<Part> wheelParts() {
  std::vector<Part> out;
  for (int i = 0; i < 4; ++i) out.push_back({"Wheel" + std::to_string(i), {"Tyre", "Rim"}, {}});
  return out;
}

// Front-left, front-right, rear-left, rear-right.
std::vector<glm::vec3> wheelCentres(float x, float y, float z) {
  // The order must match the node names, because problems() compares centre i with the node
  // "Wheel" + i.
  return {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
}

std::vector<Row> rows() {
  std::vector<Row> out;
  // A template for the five quad bikes: the name stays empty here and is filled in just before
  // each copy goes into the table.
  Row quad{"", 6000, {}, {"Light"}, false, Wheels{wheelCentres(0.65f, -0.35f, 0.8f), 0.35f, 0.05f},
           ""};
  quad.parts = {
      {"Chassis", {}, {}},
      {"Chassis/Body", {"Paint"}, {}},
      {"Chassis/Seat", {}, {}},
      {"Chassis/Handlebars", {}, {}},
      {"Chassis/Lights", {"Light"}, {}},
      {"Chassis/Body/Stickers",
       {},
       {"Sticker1", "Sticker2", "Sticker3", "Sticker4", "Sticker5", "Sticker6", "Sticker7"}}};
  // Each sticker node must draw the material of its own name, so Sticker3 drawing Sticker4's
  // material is reported even though the list of children is right.
  for (int i = 1; i <= 7; ++i) {
    const std::string s = "Sticker" + std::to_string(i);
    quad.parts.push_back({"Chassis/Body/Stickers/" + s, {s}, {}});
  }
  for (const Part& w : wheelParts()) quad.parts.push_back(w);
  for (int i = 1; i <= 5; ++i) {
    quad.model = "quad_bike" + std::to_string(i);
    out.push_back(quad);
  }

  Row fly{"fly_bike", 6000, {}, {"ThrusterGlow"}, false, std::nullopt, ""};
  fly.parts = {{"Chassis", {}, {}},
               {"Chassis/Body", {"Paint"}, {}},
               {"Chassis/Thrusters", {}, {}},
               {"Chassis/Thrusters/ThrusterL", {"ThrusterGlow"}, {}},
               {"Chassis/Thrusters/ThrusterR", {"ThrusterGlow"}, {}},
               {"Chassis/WingL", {}, {}},
               {"Chassis/WingR", {}, {}}};
  // Only the wheel paths are kept: these wheels must exist, but their materials and positions are
  // not checked.
  for (const Part& w : wheelParts()) fly.parts.push_back({w.path, {}, {}});
  out.push_back(fly);

  for (const char* family : {"enemy_car", "traffic_car"}) {
    for (int i = 1; i <= 3; ++i) {
      const std::string name = family + std::to_string(i);
      // The companion makes the intact car fail if its wreck file is absent, while a missing
      // wreck's own row would check nothing.
      Row car{name, 4000, {{"Body", {}, {}}}, {}, false, std::nullopt, name + "_wreck"};
      for (const Part& w : wheelParts()) car.parts.push_back({w.path, {}, {}});
      // Wrapped in std::string so that the characters are compared, not two pointers.
      if (std::string(family) == "enemy_car") {
        car.parts.push_back({"Gun", {}, {}});
        car.wheels = Wheels{wheelCentres(1.0f, -0.5f, 1.2f), 0.55f, 0.1f};
      } else {
        // Small wheels that touch the floor under the 1.4 m tall box.
        car.wheels = Wheels{wheelCentres(0.86f, -0.32f, 1.35f), 0.38f, 0.05f};
      }
      out.push_back(car);
      // The wreck needs just a Body, and no material in it may glow; its wheels are not checked.
      out.push_back({name + "_wreck", 4000, {{"Body", {}, {}}}, {}, true, std::nullopt, ""});
    }
  }

  // The sea floor's pieces: drawn by the dozen (rocks, kelp) or large (the ring), so small budgets;
  // the nodes and materials are the ones scripts/make_gameplay.py merges into and maps.
  auto piece = [&](const std::string& model, size_t budget, std::vector<Part> parts,
                   std::vector<std::string> glowing = {}, bool noGlow = false) {
    // Shared shape of the rows without wheels or companion. The vectors are taken by value and
    // moved on, so callers can pass brace lists.
    out.push_back({model, budget, std::move(parts), std::move(glowing), noGlow, std::nullopt, ""});
  };
  for (int i = 1; i <= 3; ++i) {
    piece("rock" + std::to_string(i), 400, {{"Rock", {"Rock"}, {}}}, {}, true);
    // Coral gives neither a glow list nor noGlow, so it may glow or not, unlike the rocks, which
    // must stay dark.
    piece("coral" + std::to_string(i), 400, {{"Coral", {}, {}}});
  }
  piece("kelp", 300, {{"Strand", {"Kelp"}, {}}}, {}, true);
  piece("hulk1", 600, {{"Hull", {"Rust"}, {}}}, {}, true);
  piece("hulk2", 600, {{"Hull", {"Rust"}, {}}}, {}, true);
  piece("parking_pad", 300, {{"Deck", {"PadDeck"}, {}}, {"Frame", {"Hazard", "PadLamp"}, {}}}, {"PadLamp"});
  piece("finish_post", 300, {{"Post", {"FinishLamp"}, {}}}, {"FinishLamp"});
  piece("holding_ring", 800, {{"Band", {"RingGlow"}, {}}, {"Frame", {}, {}}}, {"RingGlow"});
  piece("lift_deck", 300, {{"Belt", {"Belt"}, {}}, {"Frame", {"Hazard", "Metal"}, {}}});
  piece("lift_mast", 300, {{"Mast", {"Hazard", "Metal"}, {}}});
  piece("brine_pool", 500, {{"Surface", {"Brine"}, {}}, {"Rim", {"BrineRim"}, {}}});
  return out;
}

glm::mat4 localMatrix(const Model::Node& n) {
  // Applied to a point from right to left: scale, then rotation, then translation. Another order
  // would turn or scale the node's own offset as well.
  return glm::translate(glm::mat4(1.0f), n.position) * glm::mat4_cast(n.rotation) *
         glm::scale(glm::mat4(1.0f), n.scale);
}

// The node at `path` and its matrix in the model's space.
const Model::Node* findNode(const Model& m, const std::string& path, glm::mat4& matrix) {
  // Walks down one level per name, starting at the roots. Names are matched among the current
  // siblings only, and the first match wins.
  const std::vector<int>* level = &m.roots();
  const Model::Node* node = nullptr;
  matrix = glm::mat4(1.0f);
  size_t start = 0;
  while (start <= path.size()) {
    // Without a further slash, find gives npos, which min turns into the end of the path. For
    // "Chassis/Body" the names end at 7 and 12, then start becomes 13 and the loop stops.
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, slash - start);
    auto it = std::find_if(level->begin(), level->end(),
                           [&](int i) { return m.nodes()[size_t(i)].name == name; });
    // Callers must test the result before using the matrix, which by now may hold the transforms
    // of the parents found so far.
    if (it == level->end()) return nullptr;
    node = &m.nodes()[size_t(*it)];
    // Parent on the left, so the child's transform is applied first and the product leads into the
    // model's space.
    matrix = matrix * localMatrix(*node);
    level = &node->children;
    start = slash + 1;
  }
  return node;
}

// Bounds of everything a node and its children draw, in the model's space.
void addBounds(const Model& m, const Model::Node& n, const glm::mat4& matrix, glm::vec3& lo,
               glm::vec3& hi) {
  // The matrix must already include this node's own transform. lo and hi are widened, never reset,
  // so the caller sets them to start with and the recursion gathers the children into the same
  // box.
  if (n.mesh >= 0) {
    const Mesh& mesh = *m.meshes()[size_t(n.mesh)].mesh;
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 a = mesh.boundsMin(), b = mesh.boundsMax();
      // Bits 0, 1 and 2 of corner pick min or max for x, y and z; corner 5 is (b.x, a.y, b.z). All
      // eight are needed because a rotation can make any of them the outermost, and the result may
      // then be looser than the mesh itself.
      const glm::vec3 p(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z);
      const glm::vec3 q = glm::vec3(matrix * glm::vec4(p, 1.0f));
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
  }
  for (int c : n.children)
    addBounds(m, m.nodes()[size_t(c)], matrix * localMatrix(m.nodes()[size_t(c)]), lo, hi);
}

// Covers the node's own mesh, not its children, so a material drawn only by a child does not
// satisfy a Part. A node without a mesh gives an empty list.
std::vector<std::string> drawnMaterials(const Model& m, const Model::Node& n) {
  std::vector<std::string> out;
  if (n.mesh >= 0)
    for (int i : m.meshes()[size_t(n.mesh)].materials) out.push_back(m.materialName(size_t(i)));
  return out;
}

std::string str(glm::vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// What is wrong with `m` against `row`; empty when nothing is.
std::vector<std::string> problems(const Model& m, const Row& row) {
  // Problems are collected instead of stopping at the first, so one run shows everything wrong
  // with a model. The triangle count comes first, and the last test relies on that order.
  std::vector<std::string> out;
  if (m.triangleCount() > row.maxTriangles)
    out.push_back(std::to_string(m.triangleCount()) + " triangles, more than " +
                  std::to_string(row.maxTriangles));
  for (const Part& part : row.parts) {
    // findNode needs somewhere to put the matrix; only the wheel check below uses its value.
    glm::mat4 matrix;
    const Model::Node* n = findNode(m, part.path, matrix);
    if (!n) {
      out.push_back("no node " + part.path);
      // The remaining checks read through n, so a missing node is reported once and skipped.
      continue;
    }
    const std::vector<std::string> drawn = drawnMaterials(m, *n);
    for (const std::string& mat : part.materials)
      if (std::find(drawn.begin(), drawn.end(), mat) == drawn.end())
        out.push_back(part.path + " does not draw material " + mat);
    if (!part.children.empty()) {
      std::vector<std::string> names;
      for (int c : n->children) names.push_back(m.nodes()[size_t(c)].name);
      // Comparing the vectors also compares order and length, so a swapped, missing or extra child
      // fails.
      if (names != part.children)
        out.push_back(part.path + " does not have exactly the children it needs");
    }
  }
  for (size_t i = 0; i < m.materials().size(); ++i) {
    const Material& mat = *m.materials()[i];
    // Cut to vec3 so the fourth component does not count: black with an alpha of 1 is still no
    // glow.
    const bool glows = glm::vec3(mat.getColor("_EmissionColor")) != glm::vec3(0.0f);
    const std::string name = m.materialName(i);
    if (row.noGlow && glows) out.push_back("material " + name + " glows");
    const bool must = std::find(row.glowing.begin(), row.glowing.end(), name) != row.glowing.end();
    if (must && !glows) out.push_back("material " + name + " does not glow");
  }
  if (row.wheels) {
    for (size_t i = 0; i < row.wheels->centres.size(); ++i) {
      glm::mat4 matrix;
      const Model::Node* n = findNode(m, "Wheel" + std::to_string(i), matrix);
      if (!n) continue;  // reported above
      // Inverted bounds, so the first corner replaces both. A wheel that draws nothing keeps them
      // and is reported, since its radius comes out hugely negative.
      glm::vec3 lo(1e9f), hi(-1e9f);
      addBounds(m, *n, matrix, lo, hi);
      // The middle of the drawn box, so wheel geometry shifted away from its node is caught as
      // well as a misplaced node.
      const glm::vec3 centre = (lo + hi) * 0.5f, want = row.wheels->centres[i];
      // Half the height, as the wheel stands upright: y from -0.7 to 0 gives 0.35.
      const float radius = (hi.y - lo.y) * 0.5f, tol = row.wheels->tolerance;
      // Each axis is judged alone; being off by more than the tolerance on one is enough.
      if (glm::any(glm::greaterThan(glm::abs(centre - want), glm::vec3(tol))))
        out.push_back("Wheel" + std::to_string(i) + " centre at " + str(centre) + ", not " +
                      str(want));
      if (std::abs(radius - row.wheels->radius) > tol)
        out.push_back("Wheel" + std::to_string(i) + " radius " + std::to_string(radius));
    }
  }
  return out;
}

// The pointer leads into the table, so the table must outlive it and stay unchanged. Null means no
// row has that name.
const Row* rowOf(const std::vector<Row>& table, const std::string& model) {
  for (const Row& r : table)
    if (r.model == model) return &r;
  return nullptr;
}

TEST(ContentModels, EveryModelFileLoadsAndMeetsItsRow) {
  const fs::path content = DQ_CONTENT_DIR;
  const std::vector<Row> table = rows();
  // With an error code, is_directory answers false for a missing folder instead of throwing, and
  // the test is skipped.
  std::error_code ec;
  if (!fs::is_directory(content / "models", ec)) GTEST_SKIP() << "no content/models yet";
  for (const auto& entry : fs::directory_iterator(content / "models")) {
    if (entry.path().extension() != ".glb") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const Row* row = rowOf(table, name);
    // Reported without stopping the test, so the other files are still checked.
    if (!row) {
      ADD_FAILURE() << name << ".glb has no row in the table of models: add its budget and nodes";
      continue;
    }
    // Capturing starts before the load so that its messages are seen; any logged line fails the
    // model. The echo is switched back on before the first assertion, which could leave the test
    // early.
    LogCapture log;
    Log::setEchoToStderr(false);
    auto model = loadModelAsset(content, name);
    Log::setEchoToStderr(true);
    ASSERT_TRUE(model);
    EXPECT_TRUE(log.lines().empty()) << (log.lines().empty() ? "" : log.lines()[0].text);
    if (model->isPlaceholder()) continue;  // the warning says why; there is nothing to check
    for (const std::string& p : problems(*model, *row)) ADD_FAILURE() << name << ": " << p;
    if (!row->companion.empty()) {
      EXPECT_TRUE(fs::exists(content / "models" / (row->companion + ".glb")))
          << name << " needs " << row->companion << ".glb beside it";
    }
  }
}

// The check itself on small fixtures: a bike that meets the quad bike row passes, and each
// fault a real export could have is found.
TEST(ContentModels, TheRowCheckFindsWhatAModelGetsWrong) {
  // One way to damage the good bike. spoil edits the fixture before it is turned into a file, so
  // the damage passes through the reader like a real export's.
  struct Fault {
    const char* what;
    std::function<void(test::GltfFixture&)> spoil;
    const char* expected;  // part of the problem reported; nullptr: none
  };
  auto bike = [](test::GltfFixture& f) {
    // glTF axes: X is the engine's -X, so the front-left wheel sits at glTF +X.
    const int tri = f.mesh(
        "tri", {f.primitive(f.vec3s({0, 0, 0, 0.1f, 0, 0, 0, 0.1f, 0}), -1, f.material("Paint"))});
    // Children are made before their parents, because node() takes the indices of nodes that
    // already exist.
    std::vector<int> stickers;
    for (int i = 1; i <= 7; ++i) {
      const std::string s = "Sticker" + std::to_string(i);
      const int mat = f.material(s);
      stickers.push_back(
          f.node(s, f.mesh(s, {f.primitive(f.vec3s({0, 0, 0, 0.1f, 0, 0, 0, 0.1f, 0}), -1, mat)})));
    }
    const int light = f.material("Light");
    // The row lists Light under glowing, so the good bike needs a non-zero emissive colour here.
    f.m.materials[size_t(light)].emissiveFactor = {1, 1, 0.8};
    const int lights = f.node(
        "Lights",
        f.mesh("lights", {f.primitive(f.vec3s({0, 0, 0, 0.1f, 0, 0, 0, 0.1f, 0}), -1, light)}));
    const int body = f.node("Body", tri, {f.node("Stickers", -1, stickers)});
    f.root(f.node("Chassis", -1, {body, f.node("Seat"), f.node("Handlebars"), lights}));
    const int tyre = f.material("Tyre"), rim = f.material("Rim");
    // Two primitives in one mesh, so each wheel node draws both Tyre and Rim. The tyre's triangle
    // reaches from -0.35 to 0.35 in y, which gives the radius 0.35, and the smaller rim stays
    // inside that box.
    const int wheel = f.mesh(
        "wheel",
        {f.primitive(f.vec3s({-0.15f, -0.35f, -0.35f, 0.15f, 0.35f, 0.35f, 0.15f, -0.35f, 0.35f}),
                     -1, tyre),
         f.primitive(f.vec3s({-0.1f, -0.2f, -0.2f, 0.1f, 0.2f, 0.2f, 0.1f, -0.2f, 0.2f}), -1,
                     rim)});
    // In the order of Wheel0 to Wheel3, with x negated against the row: glTF +0.65 becomes -0.65,
    // the row's front left.
    const double x[4] = {0.65, -0.65, 0.65, -0.65}, z[4] = {0.8, 0.8, -0.8, -0.8};
    for (int i = 0; i < 4; ++i)
      f.root(f.node("Wheel" + std::to_string(i), wheel, {}, {x[i], -0.35, z[i]}));
  };
  const std::vector<Fault> faults = {
      {"a good bike", [](test::GltfFixture&) {}, nullptr},
      {"mirrored wheels",
       [](test::GltfFixture& f) {
         // Wheel0 lands at x = 0.65 instead of -0.65, 1.3 off against a tolerance of 0.05.
         for (auto& n : f.m.nodes)
           if (n.name.starts_with("Wheel")) n.translation[0] = -n.translation[0];
       },
       "Wheel0 centre"},
      {"a missing sticker",
       [](test::GltfFixture& f) {
         // This also makes the path to Sticker7 fail, so more than one problem is reported.
         for (auto& n : f.m.nodes)
           if (n.name == "Stickers") n.children.pop_back();
       },
       "Chassis/Body/Stickers does not have exactly the children"},
      {"a lamp that does not glow",
       [](test::GltfFixture& f) {
         for (auto& m : f.m.materials)
           if (m.name == "Light") m.emissiveFactor = {0, 0, 0};
       },
       "material Light does not glow"},
      {"a wheel twice the size",
       [](test::GltfFixture& f) {
         // Scaling about the wheel's own centre leaves the centre in place and doubles the radius
         // to 0.7, so only the radius check can notice.
         for (auto& n : f.m.nodes)
           if (n.name == "Wheel3") n.scale = {2, 2, 2};
       },
       "Wheel3 radius"},
      {"no seat",
       [](test::GltfFixture& f) {
         for (auto& n : f.m.nodes)
           if (n.name == "Seat") n.name = "Saddle";
       },
       "no node Chassis/Seat"},
  };
  const std::vector<Row> table = rows();
  // Dereferenced without a test because rows() builds quad_bike1 itself.
  const Row& row = *rowOf(table, "quad_bike1");
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    // A fresh fixture for each fault, so the damage does not add up.
    test::GltfFixture f;
    bike(f);
    fault.spoil(f);
    std::string error;
    auto model = readGltfModel("quad_bike1", f.glb(), error);
    ASSERT_TRUE(model) << error;
    const std::vector<std::string> found = problems(*model, row);
    if (!fault.expected) {
      EXPECT_TRUE(found.empty()) << (found.empty() ? "" : found.front());
      continue;
    }
    // One match is enough, since a single fault may cause several problems.
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string& p) {
      return p.find(fault.expected) != std::string::npos;
    })) << (found.empty() ? "nothing found" : found.front());
  }
  // A copy, as row refers into the constant table. The chassis parts alone have nine triangles, so
  // a budget of 3 must be exceeded.
  Row big = row;
  big.maxTriangles = 3;
  test::GltfFixture f;
  bike(f);
  std::string error;
  auto model = readGltfModel("quad_bike1", f.glb(), error);
  ASSERT_TRUE(model) << error;
  // at(0) works because the triangle problem is added first; if nothing were found it would throw
  // and fail the test.
  EXPECT_NE(problems(*model, big).at(0).find("triangles, more than 3"), std::string::npos);
}

}  // namespace
}  // namespace dq
