// Routines and delayed calls: when waits end, what holds them, and what ends them.
#include <gtest/gtest.h>

#include <string>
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

  int calls = 0;
  void Tick() { ++calls; resumedAt.push_back(time().frameCount); }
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

}  // namespace
}  // namespace dq
