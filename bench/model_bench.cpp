// Model loading: reading one quad-bike-sized glTF binary (about 6,000 triangles in 20 parts, 16
// materials, optionally a 512x512 embedded texture), and a scene of 20 objects each carrying a
// different such model: file reads, glTF parsing, conversion to engine meshes, the node
// expansion and the object build. A level's first load has about 20 models to read.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/asset_library.h"
#include "engine/content/scene_loader.h"
#include "engine/render/gltf_reader.h"
#include "engine/render/image_io.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_components.h"
#include "engine/scene/world.h"
#include "tests/engine/prefs/temp_folder.h"
#include "tests/engine/render/gltf_fixture.h"

namespace {

namespace fs = std::filesystem;

// `data` as one glTF primitive (positions, normals, uvs, 16-bit indices).
tinygltf::Primitive primitive(dq::test::GltfFixture& f, const dq::MeshData& data, int material) {
  // The vectors are flattened into runs of plain floats, three per position and normal and two per
  // uv. The loop counts positions only, so the mesh must carry one normal and one uv for each
  // vertex.
  std::vector<float> pos, nrm, uv;
  for (size_t i = 0; i < data.positions.size(); ++i) {
    pos.insert(pos.end(), {data.positions[i].x, data.positions[i].y, data.positions[i].z});
    nrm.insert(nrm.end(), {data.normals[i].x, data.normals[i].y, data.normals[i].z});
    uv.insert(uv.end(), {data.uvs[i].x, data.uvs[i].y});
  }
  // Narrowing to 16 bits keeps an index intact only up to 65,535, so a part added here must not
  // have more vertices than that can address.
  std::vector<uint16_t> idx(data.indices.begin(), data.indices.end());
  return f.primitive(
      f.vec3s(pos), f.accessor(idx, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR),
      material, f.vec3s(nrm), f.accessor(uv, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2));
}

// Builds the model in memory and returns the bytes of the binary file. `triangles` is an output:
// it is reset here and then raised by every part.
std::string bikeGlb(bool textured, size_t& triangles) {
  dq::test::GltfFixture f;
  if (textured) {
    dq::test::TempFolder folder;
    std::vector<uint8_t> px(512 * 512 * 4);
    // Scattered bytes that are the same in every run: byte 0 is 0, byte 1 is 158, byte 2 is 60. A
    // flat image would compress to almost nothing and leave little to decode.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t((i * 2654435761u) >> 24);
    std::string png, err;
    // The PNG takes a detour through a file and comes back as bytes to embed, so the folder is
    // needed only inside this block.
    dq::writePngFile((folder / "t.png").string(), 512, 512, px, true, err);
    dq::readWholeFile((folder / "t.png").string(), png);
    const int paint = f.material("Paint");
    f.m.materials[size_t(paint)].pbrMetallicRoughness.baseColorTexture.index = f.texture(png);
  } else {
    // Paint is created in both branches, so it stays material 0 and the numbers after it do not
    // shift.
    f.material("Paint");
  }
  // The order matters, because the parts below name these materials by number: Metal is 1, Trim 2,
  // and so on up to Seat at 7.
  for (const char* m : {"Metal", "Trim", "Rubber", "Light", "Tyre", "Rim", "Seat"}) f.material(m);
  triangles = 0;
  // Turns each mesh and material pair into one primitive of a single mesh, and returns the node's
  // number for use in a parent's child list. Children therefore have to be built before their
  // parent.
  auto part = [&](const std::string& name, std::vector<std::pair<dq::MeshData, int>> prims,
                  std::vector<int> children = {}) {
    std::vector<tinygltf::Primitive> ps;
    for (auto& [data, material] : prims) {
      triangles += data.indices.size() / 3;
      ps.push_back(primitive(f, data, material));
    }
    return f.node(name, f.mesh(name, std::move(ps)), std::move(children));
  };
  using B = dq::MeshBuilder;
  std::vector<int> stickers;
  for (int i = 1; i <= 7; ++i) {
    const std::string s = "Sticker" + std::to_string(i);
    stickers.push_back(part(s, {{B::plane({0.3f, 0.2f}, 4), f.material(s)}}));
  }
  // A mesh number of -1 makes a node that only groups its children.
  const int stickerNode = f.node("Stickers", -1, stickers);
  const int body =
      part("Body", {{B::sphere(0.6f, 40, 20), 0}, {B::cylinder(0.3f, 1.0f, 40), 2}}, {stickerNode});
  std::vector<int> chassis = {body, part("Seat", {{B::box({0.4f, 0.1f, 0.6f}), 7}}),
                              part("Handlebars", {{B::cylinder(0.03f, 0.8f, 16), 1}}),
                              part("Lights", {{B::sphere(0.08f, 16, 8), 4}})};
  for (int i = 0; i < 4; ++i)
    chassis.push_back(part("Frame" + std::to_string(i), {{B::cylinder(0.04f, 1.2f, 16), 1}}));
  f.root(f.node("Chassis", -1, chassis));
  for (int i = 0; i < 4; ++i)
    f.root(part("Wheel" + std::to_string(i),
                {{B::cylinder(0.35f, 0.3f, 48), 5}, {B::sphere(0.2f, 24, 12), 6}}));
  return f.glb();
}

// The bytes are made before the loop, so a round times parsing and conversion from memory, and
// also the release of the model at the end of the loop body.
void BM_ReadModel(benchmark::State& state) {
  size_t triangles = 0;
  const std::string bytes = bikeGlb(state.range(0) != 0, triangles);
  for (auto _ : state) {
    std::string error;
    auto model = dq::readGltfModel("bike", bytes, error);
    if (!model) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(model);
  }
  state.counters["triangles"] = double(triangles);
  state.counters["kB"] = double(bytes.size()) / 1024.0;
}
// Argument 0 is the plain model, 1 the one with the embedded texture.
BENCHMARK(BM_ReadModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A scene of 20 objects, each with its own model file: a fresh library and World each round, so
// every file is read and converted again.
void BM_LoadSceneWithTwentyModels(benchmark::State& state) {
  dq::registerRenderComponents();
  dq::test::TempFolder folder;
  const fs::path content = folder.path() / "content";
  fs::create_directories(content / "models");
  size_t triangles = 0;
  const std::string bytes = bikeGlb(state.range(0) != 0, triangles);
  std::string scene = R"({"objects": [)";
  for (int i = 0; i < 20; ++i) {
    // All twenty files hold the same bytes; only their names differ, and each object asks for its
    // own.
    dq::test::writeBytes(content / "models" / ("bike" + std::to_string(i) + ".glb"), bytes);
    // The first entry becomes {"name": "Bike0", "model": "bike0"}; later ones are preceded by a
    // comma.
    scene += std::string(i ? ", " : "") + R"({"name": "Bike)" + std::to_string(i) +
             R"(", "model": "bike)" + std::to_string(i) + R"("})";
  }
  scene += "]}";
  size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto assets = std::make_unique<dq::AssetLibrary>();
    dq::registerRenderAssets(*assets, content);
    auto world = std::make_unique<dq::World>();
    world->addScene("Bench", dq::sceneTextBuilder(scene, "bench.json", *assets));
    std::string error;
    state.ResumeTiming();
    const bool ok = world->loadSceneNow("Bench", error);
    state.PauseTiming();
    objects = world->objectCount();
    // The world is released before the library that its scene builder was given, and outside the
    // timed span.
    world.reset();
    assets.reset();
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["objects"] = double(objects);
}
// Wall-clock time also counts waiting for file reads, which CPU time would leave out.
BENCHMARK(BM_LoadSceneWithTwentyModels)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
