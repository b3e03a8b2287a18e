// Routines and delayed calls: when waits end, what holds them, and what ends them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

class Waiter : public Component {
 public:
  std::vector<int64_t> resumedAt;  // frame numbers
  Routine waitSeconds(double s, int times) {
    for (int i = 0; i < times; ++i) {
      co_await WaitForSeconds(s);
      resumedAt.push_back(time().frameCount);
    }
  }
  Routine waitReal(double s) {
    co_await WaitForSecondsRealtime(s);
    resumedAt.push_back(time().frameCount);
  }
  Routine everyFrame(int times) {
    for (int i = 0; i < times; ++i) {
      co_await nextFrame();
      resumedAt.push_back(time().frameCount);
    }
  }
  Routine hideSelfThenWait() {
    gameObject().setActive(false);
    co_await nextFrame();
    resumedAt.push_back(-1);  // never reached
  }
  std::vector<std::string> order;
  Routine atEndOfFrame() {
    co_await endOfFrame();
    order.push_back("endOfFrame");
  }
  void lateUpdate() override { order.push_back("late"); }

  // Resumes after `s` game seconds and writes `id` and the frame into `log`.
  Routine logAfter(double s, int id, std::vector<std::pair<int, int64_t>>* log) {
    co_await WaitForSeconds(s);
    log->emplace_back(id, time().frameCount);
  }
  // Once resumed, starts `count` routines on this component, each waiting `childWait` seconds.
  Routine spawnAfter(double s, int count, double childWait, std::vector<std::pair<int, int64_t>>* log) {
    co_await WaitForSeconds(s);
    log->emplace_back(-1, time().frameCount);
    for (int i = 0; i < count; ++i) startRoutine(logAfter(childWait, i, log));
  }

  int calls = 0;
  std::vector<int>* tickLog = nullptr;  // when set, each Tick writes `tickId` into it
  int tickId = 0;
  void Tick() {
    ++calls;
    resumedAt.push_back(time().frameCount);
    if (tickLog) tickLog->push_back(tickId);
  }
  void CancelSelf() { cancelInvoke("Tick"); }
  static void reflect(ClassBuilder<Waiter>& c) {
    c.name("Waiter").method("Tick", &Waiter::Tick).method("CancelSelf", &Waiter::CancelSelf);
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  Waiter& make() { return *world.createGameObject("w").addComponent<Waiter>(); }
  void run(int frames, double dt) {
    for (int i = 0; i < frames; ++i) world.step(dt);
  }
  World world;
};

TEST_F(RoutineTest, SecondsWaitEndsOnFirstFrameAfterItsTimePassed) {
  struct Case {
    double wait, dt;
    int64_t frame;  // frame on which it resumes, counting from the frame it was started in (0)
  };
  for (Case c : {Case{0.005, 0.25, 1}, Case{0.5, 0.25, 2}, Case{0.55, 0.25, 3}, Case{1.1, 1.0 / 60, 66},
                 Case{0.5, 1.0 / 60, 30}, Case{0.0, 0.1, 1}}) {
    World w;
    auto& c0 = *w.createGameObject("w").addComponent<Waiter>();
    w.step(c.dt);  // frame 1: started during it, as from a frame step
    c0.startRoutine(c0.waitSeconds(c.wait, 1));
    for (int i = 0; i < 200 && c0.resumedAt.empty(); ++i) w.step(c.dt);
    ASSERT_EQ(c0.resumedAt.size(), 1u);
    EXPECT_EQ(c0.resumedAt[0] - 1, c.frame) << "wait " << c.wait << " at dt " << c.dt;
  }
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameWaitsButNotRealOnes) {
  auto& w = make();
  w.startRoutine(w.waitSeconds(0.1, 1));
  w.startRoutine(w.waitReal(0.1));
  world.setTimeScale(0);
  run(20, 0.02);
  ASSERT_EQ(w.resumedAt.size(), 1u) << "only the real-time wait ends while paused";
  world.setTimeScale(1);
  run(6, 0.02);
  EXPECT_EQ(w.resumedAt.size(), 2u);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  auto& w = make();
  world.step(0.016);
  w.startRoutine(w.everyFrame(3));
  run(5, 0.016);
  EXPECT_EQ(w.resumedAt, (std::vector<int64_t>{2, 3, 4}));
  EXPECT_EQ(world.scheduler().activeCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateSteps) {
  auto& w = make();
  w.startRoutine(w.atEndOfFrame());
  world.step(0.016);
  EXPECT_EQ(w.order, (std::vector<std::string>{"late", "endOfFrame"}));
}

TEST_F(RoutineTest, RoutinesEndWhenTheirObjectIsHiddenOrDestroyedOrStopped) {
  auto& hidden = make();
  hidden.startRoutine(hidden.waitSeconds(0.1, 5));
  auto& destroyed = make();
  destroyed.startRoutine(destroyed.waitSeconds(0.1, 5));
  auto& stopped = make();
  stopped.startRoutine(stopped.waitSeconds(0.1, 5));
  auto& selfHiding = make();
  selfHiding.startRoutine(selfHiding.hideSelfThenWait());
  EXPECT_EQ(world.scheduler().activeCount(), 3u) << "the one that hid its own object ended at its first wait";

  hidden.gameObject().setActive(false);
  world.destroy(destroyed.gameObject());
  stopped.stopAllRoutines();
  run(30, 0.02);
  EXPECT_TRUE(hidden.resumedAt.empty());
  EXPECT_TRUE(stopped.resumedAt.empty());
  EXPECT_TRUE(selfHiding.resumedAt.empty());
  EXPECT_EQ(world.scheduler().activeCount(), 0u);
  hidden.gameObject().setActive(true);
  run(30, 0.02);
  EXPECT_TRUE(hidden.resumedAt.empty()) << "showing the object again does not revive the routine";
}

TEST_F(RoutineTest, DelayedCallsRunInDueOrderAndCanBeCancelled) {
  auto& a = make();
  auto& b = make();
  world.step(0.1);
  b.invoke("Tick", 0.3f);
  a.invoke("Tick", 0.2f);
  run(5, 0.1);
  ASSERT_EQ(a.resumedAt.size(), 1u);
  ASSERT_EQ(b.resumedAt.size(), 1u);
  EXPECT_LT(a.resumedAt[0], b.resumedAt[0]);

  a.invoke("Tick", 0.1f);
  EXPECT_TRUE(a.isInvoking("Tick"));
  a.cancelInvoke("Tick");
  EXPECT_FALSE(a.isInvoking("Tick"));
  run(5, 0.1);
  EXPECT_EQ(a.calls, 1);
}

TEST_F(RoutineTest, RepeatingCallsAndPause) {
  auto& a = make();
  a.invokeRepeating("Tick", 0.5f, 0.5f);
  run(60, 1.0 / 60);  // 1 s
  EXPECT_EQ(a.calls, 2);
  world.setTimeScale(0);
  run(120, 1.0 / 60);
  EXPECT_EQ(a.calls, 2) << "a time scale of 0 holds delayed calls";
  world.setTimeScale(1);
  run(30, 1.0 / 60);
  EXPECT_EQ(a.calls, 3);
  a.invoke("CancelSelf", 0.1f);
  run(60, 1.0 / 60);
  EXPECT_EQ(a.calls, 3);
}

TEST_F(RoutineTest, UnknownMethodIsRefusedWithAWarning) {
  LogCapture log;
  Log::setEchoToStderr(false);
  auto& a = make();
  a.invoke("NoSuchMethod", 0.1f);
  Log::setEchoToStderr(true);
  EXPECT_FALSE(a.isInvoking("NoSuchMethod"));
  EXPECT_TRUE(log.contains("NoSuchMethod"));
}

TEST_F(RoutineTest, DelayedCallsEndWithTheirObject) {
  auto& a = make();
  a.invoke("Tick", 0.1f);
  world.destroy(a.gameObject());
  run(20, 0.02);  // nothing to call, nothing crashes
  EXPECT_EQ(world.invoker().pendingCount(), 0u);
}

// Waits begun across several frames with lengths that repeat, tie with other frames' waits and
// outnumber any small set of queues: each ends on the first frame at or past its due time, and
// the routines due in one frame resume in the order of their due times, then of their starts.
TEST_F(RoutineTest, ManyWaitsResumeInDueThenStartOrder) {
  const double dt = 0.125;  // exact in binary, so due times tie exactly
  const std::vector<double> waits{0.5, 0.25, 0, 0.5, 1.0, 0.125, 0.375, 0.5, 0.75, 0.25, 2.0, 0.625, 1.5, 0.875, 0.5, 0};
  struct Started {
    int id;
    double due;
    int64_t startFrame;
  };
  std::vector<Started> started;
  std::vector<std::pair<int, int64_t>> log;
  auto& w = make();
  for (int64_t frame = 1; frame <= 4; ++frame) {
    world.step(dt);
    // A different rotation of the lengths each frame, so equal due times come from different frames.
    for (size_t i = 0; i < waits.size(); ++i) {
      const int id = int(started.size());
      const double wait = waits[(i + size_t(frame) * 5) % waits.size()];
      started.push_back({id, world.time().time + wait, frame});
      w.startRoutine(w.logAfter(wait, id, &log));
    }
  }
  run(40, dt);

  std::vector<Started> want = started;
  std::stable_sort(want.begin(), want.end(), [](const Started& a, const Started& b) { return a.due < b.due; });
  ASSERT_EQ(log.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const Started& s = want[i];
    // Frame f has run f * dt seconds; a wait ends in a frame after the one it began in.
    const int64_t frame = std::max(s.startFrame + 1, int64_t(std::ceil(s.due / dt - 1e-9)));
    EXPECT_EQ(log[i], std::make_pair(s.id, frame)) << "resume " << i << ", due at " << s.due;
  }
  EXPECT_EQ(world.scheduler().activeCount(), 0u);
}

TEST_F(RoutineTest, StoppingSomeOfABatchLeavesTheOthersOnTime) {
  std::vector<std::pair<int, int64_t>> log;
  std::vector<Waiter*> waiters;
  for (int i = 0; i < 6; ++i) {
    waiters.push_back(&make());
    waiters.back()->startRoutine(waiters.back()->logAfter(0.5, i, &log));
  }
  run(10, 0.02);
  waiters[1]->stopAllRoutines();
  waiters[3]->gameObject().setActive(false);
  world.destroy(waiters[4]->gameObject());
  waiters[3]->gameObject().setActive(true);
  run(1, 0.02);
  EXPECT_EQ(world.scheduler().activeCount(), 3u);
  run(19, 0.02);  // 0.6 s in all
  const std::vector<std::pair<int, int64_t>> want{{0, 25}, {2, 25}, {5, 25}};
  EXPECT_EQ(log, want);
  EXPECT_EQ(world.scheduler().activeCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleChangesWhileWaiting) {
  struct Case {
    const char* label;
    std::vector<std::pair<int64_t, float>> scaleAtFrame;  // set before that frame runs
    int64_t frame;                                        // frame on which a 1 s wait ends
  };
  // At dt 0.125 a 1 s wait begun at frame 0 takes 8 frames at scale 1.
  for (const Case& c : {Case{"scale 1", {}, 8}, Case{"doubled from frame 3", {{3, 2.0f}}, 5},
                        Case{"halved from frame 3", {{3, 0.5f}}, 14},
                        Case{"paused for frames 3 to 10", {{3, 0.0f}, {11, 1.0f}}, 16},
                        Case{"paused at once", {{1, 0.0f}, {2, 1.0f}}, 9}}) {
    World w;
    auto& waiter = *w.createGameObject("w").addComponent<Waiter>();
    waiter.startRoutine(waiter.waitSeconds(1.0, 1));
    waiter.startRoutine(waiter.waitReal(1.0));  // real time: frame 8 whatever the scale
    for (int64_t frame = 1; frame <= 30; ++frame) {
      for (auto [at, scale] : c.scaleAtFrame)
        if (at == frame) w.setTimeScale(scale);
      w.step(0.125);
    }
    std::vector<int64_t> want{8, c.frame};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(waiter.resumedAt, want) << c.label;
  }
}

TEST_F(RoutineTest, RoutinesStartedFromARoutineWaitFromTheFrameTheyStart) {
  std::vector<std::pair<int, int64_t>> log;
  auto& w = make();
  world.step(0.1);
  // The parent ends its wait in frame 3; its children wait 0 (frame 4) and 0.1 s (frame 4), and
  // never resume in the pass that started them.
  w.startRoutine(w.spawnAfter(0.2, 2, 0, &log));
  w.startRoutine(w.spawnAfter(0.2, 1, 0.1, &log));
  run(5, 0.1);
  const std::vector<std::pair<int, int64_t>> want{{-1, 3}, {-1, 3}, {0, 4}, {1, 4}, {0, 4}};
  EXPECT_EQ(log, want);
  EXPECT_EQ(world.scheduler().activeCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsOfManyDelaysRunInDueOrder) {
  std::vector<int> log;
  const std::vector<double> delays{0.3, 0.1, 0.7, 0.1, 0.5, 0.2, 0.9, 0.4, 0.6, 0.8, 1.0, 0.2, 0};
  for (size_t i = 0; i < delays.size(); ++i) {
    Waiter& w = make();
    w.tickLog = &log;
    w.tickId = int(i);
    w.invoke("Tick", float(delays[i]));
  }
  run(70, 1.0 / 60);
  std::vector<int> want(delays.size());
  for (size_t i = 0; i < want.size(); ++i) want[i] = int(i);
  std::stable_sort(want.begin(), want.end(), [&](int a, int b) { return float(delays[size_t(a)]) < float(delays[size_t(b)]); });
  EXPECT_EQ(log, want);
}

}  // namespace
}  // namespace dq
