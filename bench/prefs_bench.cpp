// Preference store costs: writes are map updates, the frame commit is one SQLite transaction.
// Build in Release. The store lives in a fresh folder under TMPDIR (or /tmp); the figures include
// the disk only as far as the checkpoints that fall inside the measured loop.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace {

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dq-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path file() const { return path_ / "prefs.db"; }

 private:
  std::filesystem::path path_;
};

std::vector<std::string> makeKeys(int n) {
  std::vector<std::string> keys;
  keys.reserve(size_t(n));
  for (int i = 0; i < n; ++i) keys.push_back("Key" + std::to_string(i));
  return keys;
}

// The target case: 10,000 setInt on distinct new keys, then one commitPending().
void BM_SetInt10kNewKeysThenCommit(benchmark::State& state) {
  BenchFolder folder;
  auto store = dq::PrefStore::open(folder.file());
  const std::vector<std::string> keys = makeKeys(10000);
  for (auto _ : state) {
    state.PauseTiming();
    store->deleteAll();  // every measured round inserts new rows
    state.ResumeTiming();
    for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], int(i));
    store->commitPending();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}
BENCHMARK(BM_SetInt10kNewKeysThenCommit)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same writes on keys that already exist (rows are updated, not inserted).
void BM_SetInt10kExistingKeysThenCommit(benchmark::State& state) {
  BenchFolder folder;
  auto store = dq::PrefStore::open(folder.file());
  const std::vector<std::string> keys = makeKeys(10000);
  for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], 0);
  store->commitPending();
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], int(i) + round);
    store->commitPending();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}
BENCHMARK(BM_SetInt10kExistingKeysThenCommit)->Unit(benchmark::kMillisecond)->UseRealTime();

// A typical game frame: a handful of writes (a sticker colour, the points) and the frame commit.
void BM_FrameWithFewWrites(benchmark::State& state) {
  BenchFolder folder;
  auto store = dq::PrefStore::open(folder.file());
  int v = 0;
  for (auto _ : state) {
    ++v;
    store->setInt("Points", v);
    store->setInt("StickerColor3", v & 7);
    store->setFloat("SoundVolume", float(v & 1));
    store->commitPending();
  }
}
BENCHMARK(BM_FrameWithFewWrites)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The rare explicit flush (after a vehicle purchase): commit plus checkpoint with disk syncs.
void BM_WriteThenFlush(benchmark::State& state) {
  BenchFolder folder;
  auto store = dq::PrefStore::open(folder.file());
  int v = 0;
  for (auto _ : state) {
    store->setInt("_VehicleType2", ++v);
    store->flush();
  }
}
BENCHMARK(BM_WriteThenFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Reads come from memory only.
void BM_GetIntHit(benchmark::State& state) {
  auto store = dq::PrefStore::inMemory();
  const std::vector<std::string> keys = makeKeys(1000);
  for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], int(i));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->getInt(keys[i], -1));
    i = (i + 1) % keys.size();
  }
}
BENCHMARK(BM_GetIntHit);

// Start-up: opening a store that holds 10,000 keys loads them all into memory.
void BM_Open10kKeys(benchmark::State& state) {
  BenchFolder folder;
  {
    auto store = dq::PrefStore::open(folder.file());
    const std::vector<std::string> keys = makeKeys(10000);
    for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], int(i));
  }
  for (auto _ : state) benchmark::DoNotOptimize(dq::PrefStore::open(folder.file()));
}
BENCHMARK(BM_Open10kKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  dq::Log::setEchoToStderr(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
