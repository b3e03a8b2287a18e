// Kernel costs: frame step dispatch, an empty frame, a frame with many pending delayed calls and
// waiting routines, and loading a large scene file. Build in Release; every frame is
// World::step(1/60).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "engine/content/asset_library.h"
#include "engine/content/scene_loader.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"
#include "engine/script/routine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;  // seconds per frame

// The cheapest frame step there is, so the figure is the dispatch itself.
class Ticker : public dq::Component {
 public:
  int64_t ticks = 0;
  void update() override { ++ticks; }
};

// Holds one delayed call and one routine, both far in the future; defines no frame step.
class Sleeper : public dq::Component {
 public:
  int wakes = 0;
  void Wake() { ++wakes; }
  dq::Routine sleepLong() {
    co_await dq::WaitForSeconds(1e6);
    ++wakes;
  }
  static void reflect(dq::ClassBuilder<Sleeper>& c) { c.name("BenchSleeper").method("Wake", &Sleeper::Wake); }
};

// Per-item time as a counter: shown as seconds per item ("2.1ns").
benchmark::Counter perItem(const benchmark::State& state, int64_t items) {
  return benchmark::Counter(double(state.iterations()) * double(items),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// N enabled components with a trivial frame step, one per object. Target at N = 100,000: at most
// 3 ns per component per frame.
void BM_FrameStepDispatch(benchmark::State& state) {
  const int64_t n = state.range(0);
  dq::World world;
  // Under 1,000-object groups: dispatch does not care, and tearing down this many roots one by one
  // would cost seconds per run.
  dq::GameObject* group = nullptr;
  for (int64_t i = 0; i < n; ++i) {
    if (i % 1000 == 0) group = &world.createGameObject("Group");
    world.createGameObject("Ticker", group).addComponent<Ticker>();
  }
  world.step(kFrame);  // first-run steps, so every measured frame is a plain one
  for (auto _ : state) world.step(kFrame);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["per_component"] = perItem(state, n);
}
BENCHMARK(BM_FrameStepDispatch)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A World with nothing in it: the fixed cost of one frame. Target: at most 5 us.
void BM_EmptyFrame(benchmark::State& state) {
  dq::World world;
  for (auto _ : state) world.step(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// N pending delayed calls and N waiting routines, none due. Target at N = 10,000: at most 1 ms per
// frame.
void BM_PendingCallsAndRoutines(benchmark::State& state) {
  const int64_t n = state.range(0);
  dq::World world;
  for (int64_t i = 0; i < n; ++i) {
    auto* s = world.createGameObject("Sleeper").addComponent<Sleeper>();
    s->invoke("Wake", 1e6f);
    s->startRoutine(s->sleepLong());
  }
  world.step(kFrame);
  if (world.invoker().pendingCount() != size_t(n) || world.scheduler().activeCount() != size_t(n)) {
    state.SkipWithError("the calls and routines did not all stay pending");
    return;
  }
  for (auto _ : state) world.step(kFrame);
  state.counters["pending_calls"] = double(world.invoker().pendingCount());
  state.counters["waiting_routines"] = double(world.scheduler().activeCount());
}
BENCHMARK(BM_PendingCallsAndRoutines)->Arg(10'000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What each object of the generated scene carries: one setting and a creation step.
class Spinner : public dq::Component {
 public:
  float speed = 0;  // degrees per second
  bool awoken = false;
  void awake() override { awoken = true; }
  void update() override { transform().rotate({0, speed * time().deltaTime, 0}); }
  static void reflect(dq::ClassBuilder<Spinner>& c) { c.name("BenchSpinner").field("speed", &Spinner::speed); }
};

// A scene file of `groups` roots with `perGroup - 1` children each, every object placed and
// carrying a Spinner with one setting.
std::string sceneText(int groups, int perGroup) {
  auto object = [](const std::string& name, int i) {
    return "{\"name\": \"" + name + "\", \"transform\": {\"position\": [" + std::to_string(i % 97) + ", 0, " +
           std::to_string(i % 89) + "], \"rotation\": [0, " + std::to_string(i % 360) +
           ", 0]}, \"components\": [{\"class\": \"BenchSpinner\", \"settings\": {\"speed\": " +
           std::to_string(10 + i % 50) + ".5}}]";
  };
  std::string text = "{\"scene\": \"Bench\", \"objects\": [\n";
  int index = 0;
  for (int g = 0; g < groups; ++g) {
    text += (g ? ",\n" : "") + object("Group" + std::to_string(g), index++) + ", \"children\": [";
    for (int c = 1; c < perGroup; ++c)
      text += (c > 1 ? ",\n  " : "\n  ") + object("Item" + std::to_string(c), index++) + "}";
    text += "]}";
  }
  return text + "\n]}\n";
}

class TempFile {
 public:
  explicit TempFile(const std::string& text) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dq-scene-bench-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    path_ = pattern;
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~TempFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  TempFile(const TempFile&) = delete;  // deleted on purpose: one owner removes the file
  TempFile& operator=(const TempFile&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Loading a 10,000-object scene file (100 roots of 100 objects): read, parse, build, resolve
// settings, then the creation and enabled steps. Target: at most 50 ms. A fresh World each round;
// making it and tearing the scene down afterwards are not timed.
void BM_LoadSceneFile(benchmark::State& state) {
  dq::ClassRegistry::global().add<Spinner>();
  const int groups = int(state.range(0)) / 100;
  TempFile file(sceneText(groups, 100));
  dq::AssetLibrary assets;
  size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<dq::World>();
    world->addScene("Bench", dq::sceneFileBuilder(file.path(), assets));
    std::string error;
    state.ResumeTiming();
    const bool ok = world->loadSceneNow("Bench", error);
    state.PauseTiming();
    objects = world->objectCount();
    const Spinner* first = ok ? world->findObjectOfType<Spinner>() : nullptr;
    const bool awoken = first && first->awoken;
    world->step(kFrame);  // runs the first-run steps, so the teardown has no queue to search
    world.reset();
    state.ResumeTiming();
    if (!ok || !awoken || objects != size_t(state.range(0))) {
      state.SkipWithError(ok ? "the scene did not come to life" : error.c_str());
      return;
    }
  }
  state.counters["objects"] = double(objects);
  state.counters["per_object"] = perItem(state, int64_t(objects));
}
BENCHMARK(BM_LoadSceneFile)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
