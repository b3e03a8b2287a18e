// Kills a writing process at random moments and checks what it leaves behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_folder.h"

namespace dq {
namespace {

// Key k holds type k % 3 (int, float, string). Write number i goes to key i % kKeys with a value
// that encodes i, so every stored value tells which write produced it.
constexpr int kKeys = 12;
constexpr int kWritesPerFrame = 50;
constexpr int kRounds = 5;
// Write numbers of round r start at r * kRoundStride; all stay below 2^24, so floats hold them
// exactly.
constexpr std::int64_t kRoundStride = 3'000'000;
const std::string kPadding(120, '#');  // makes string rows long enough to span pages

// Filled in by the child, read by the parent after the kill.
struct Shared {
  std::atomic<std::int64_t> issued{0};     // writes started this round (counted from the base)
  std::atomic<std::int64_t> committed{0};  // writes with a number below base + this are committed
};
static_assert(std::atomic<std::int64_t>::is_always_lock_free);

std::string keyName(int k) {
  return "key" + std::to_string(k);
}

void writeNumber(PrefStore& store, std::int64_t i) {
  const int k = int(i % kKeys);
  switch (k % 3) {
    case 0:
      store.setInt(keyName(k), int(i));
      break;
    case 1:
      store.setFloat(keyName(k), float(i));
      break;
    default: {
      // Appended piece by piece: gcc 12 reports a false -Wrestrict on "a" + b at -O3.
      std::string text = "w";
      text += std::to_string(i);
      text += '|';
      text += kPadding;
      store.setString(keyName(k), text);
      break;
    }
  }
}

// The write number held by key k, nullopt when absent, -1 when the value is not one we write.
std::optional<std::int64_t> readNumber(const PrefStore& store, int k) {
  const std::string name = keyName(k);
  if (!store.hasKey(name)) return std::nullopt;
  switch (k % 3) {
    case 0:
      return store.getInt(name, -1);
    case 1: {
      float f = store.getFloat(name, -1.0f);
      return f == float(std::int64_t(f)) ? std::int64_t(f) : -1;
    }
    default: {
      std::string s = store.getString(name);
      size_t bar = s.find('|');
      if (s.size() < 2 || s[0] != 'w' || bar == std::string::npos || s.substr(bar + 1) != kPadding)
        return -1;
      return std::stoll(s.substr(1, bar - 1));
    }
  }
}

[[noreturn]] void runWriter(const std::filesystem::path& file, std::int64_t base, Shared* shared) {
  Log::setEchoToStderr(false);
  auto store = PrefStore::open(file);
  if (!store->isPersistent()) _exit(2);
  for (std::int64_t n = 0; n < kRoundStride; ++n) {
    shared->issued.store(n + 1);
    writeNumber(*store, base + n);
    if ((n + 1) % kWritesPerFrame == 0) {
      store->commitPending();
      if (store->pendingCount() != 0) _exit(3);  // the commit failed
      shared->committed.store(n + 1);
    }
  }
  _exit(4);  // ran out of numbers before the kill: the round is too long
}

TEST(PrefStoreCrash, KilledWriterLosesOnlyTheUncommittedFrameAndNeverDamagesTheFile) {
  test::TempFolder folder;
  const auto file = folder / "prefs.db";
  void* memory =
      mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  Shared* shared = new (memory) Shared;

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMs(10, 200);

  std::optional<std::int64_t> last[kKeys];  // what each key held after the previous round
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::int64_t base = round * kRoundStride;
    shared->issued.store(0);
    shared->committed.store(0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) runWriter(file, base, shared);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own, exit code " << WEXITSTATUS(status);
    const std::int64_t issued = shared->issued.load();
    const std::int64_t committed = shared->committed.load();

    LogCapture log;
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store->isPersistent());
    EXPECT_TRUE(log.lines().empty()) << log.texts().front();

    for (int k = 0; k < kKeys; ++k) {
      SCOPED_TRACE("key " + std::to_string(k));
      const std::optional<std::int64_t> got = readNumber(*store, k);
      // The last write of key k that was surely committed this round, if any.
      std::optional<std::int64_t> floor;
      if (committed > k) floor = base + k + (committed - 1 - k) / kKeys * kKeys;

      if (floor) {
        ASSERT_TRUE(got.has_value()) << "a committed key is missing";
        EXPECT_GE(*got, *floor) << "a committed write was lost";
      }
      if (got && got != last[k]) {
        // A new value must be one this round's writer produced for this very key.
        EXPECT_EQ(*got % kKeys, k) << *got;
        EXPECT_GE(*got, base);
        EXPECT_LT(*got, base + issued);
      }
      if (!got) {
        EXPECT_FALSE(last[k].has_value()) << "a key from an earlier round vanished";
      }
      last[k] = got;
    }
  }
  munmap(memory, sizeof(Shared));
}

}  // namespace
}  // namespace dq
