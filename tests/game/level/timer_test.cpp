// The countdown: its text, counting only while the level runs, the last-10-seconds warning with
// its blinking and alarm, and time over.
#include "game/level/timer.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/level/level_test_support.h"

namespace game::test {
namespace {

class TimerTest : public LevelTest {
 protected:
  TimerTest() {
    controller = &level(1);
    timer = world.createGameObject("Timer").addComponent<Timer>();
    label = world.createGameObject("TimerText").addComponent<dq::Text>();
    timer->timerText = label;
    alarm = &sound("TimeAlert");
    frames(1);  // the first runs: the level start shows the briefing
    controller->levelStarted = true;
  }
  // Both colour checks compare exactly, so a blend between red and white would count as neither.
  bool red() const { return label->color == glm::vec4(1, 0, 0, 1); }
  bool white() const { return label->color == glm::vec4(1, 1, 1, 1); }

  PT07GamePlay* controller = nullptr;
  dq::Text* label = nullptr;
  dq::AudioSource* alarm = nullptr;
};

// Minutes are cut down to whole ones before the seconds are rounded, so the seconds can reach 60:
// 59.6 gives 0 minutes and 60 seconds, not "1:0". For 125.4 two minutes leave 5.4, shown as 5.
TEST_F(TimerTest, ShowsWholeMinutesAndRoundedSecondsWithoutPadding) {
  struct Case {
    float time;
    const char* shown;
  };
  for (const Case& c : {Case{125.4f, "2:5"}, Case{61.0f, "1:1"}, Case{600.0f, "10:0"},
                        Case{59.6f, "0:60"}, Case{0.4f, "0:0"}}) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(Timer::format(c.time), c.shown);
    timer->time = c.time;
    world.step(0.02);
    EXPECT_EQ(label->text, c.shown) << "the time at the start of the frame";
    // The label is written before the frame's time is taken off, so it lags the field by one
    // frame.
    EXPECT_FLOAT_EQ(timer->time, c.time - 0.02f);
  }
}

TEST_F(TimerTest, HoldsDuringTheBriefingAndWhileAnEndFlagOrPauseIsSet) {
  timer->time = 300.0f;
  label->text = "scene text";
  controller->levelStarted = false;
  frames(100);
  EXPECT_EQ(timer->time, 300.0f);
  EXPECT_EQ(label->text, "scene text");
  controller->levelStarted = true;
  Manager* m = Manager::Instance();
  // The flags are set one at a time, so each must hold the count by itself.
  for (bool* flag : {&m->pause, &m->gameOver, &m->levelComplete}) {
    *flag = true;
    frames(10);
    EXPECT_EQ(timer->time, 300.0f);
    *flag = false;
  }
  // With the flags cleared, one frame writes the label from 300 and then takes off its 0.02 s.
  frames(1);
  EXPECT_EQ(label->text, "5:0");
  EXPECT_FLOAT_EQ(timer->time, 299.98f);
}

TEST_F(TimerTest, TheWarningStartsInTheFrameThatEndsAtOrBelow10AndBlinksEveryHalfSecond) {
  timer->time = 11.0f;
  // One long step crosses the limit: the frame begins at 11, which the label shows, and ends at
  // 9.5, which starts the warning at once.
  world.step(1.5);
  EXPECT_EQ(label->text, "0:11");
  EXPECT_FLOAT_EQ(timer->time, 9.5f);
  EXPECT_TRUE(timer->once);
  EXPECT_TRUE(red());
  EXPECT_TRUE(alarm->isPlaying());
  // Half a second is 25 frames of 0.02 s. After 24 the label is still red, after 26 it has turned
  // white, and 25 more bring red back.
  frames(24);
  EXPECT_TRUE(red());
  frames(2);
  EXPECT_TRUE(white());
  frames(25);
  EXPECT_TRUE(red());

  // Completing the level stops the count but neither the blinking nor the alarm.
  Manager::Instance()->levelComplete = true;
  const float left = timer->time;
  int changes = 0;
  bool wasRed = red();
  // 150 frames are 3 s, which hold six half-second changes. Comparing with the previous frame
  // counts the changes whichever colour comes first.
  for (int i = 0; i < 150; ++i) {
    frames(1);
    if (red() != wasRed) ++changes;
    wasRed = red();
  }
  EXPECT_EQ(changes, 6) << "3 s of blinking";
  EXPECT_EQ(timer->time, left);
  EXPECT_TRUE(alarm->isPlaying());

  // Game over ends it at the next colour change, stopping the alarm.
  Manager::Instance()->gameOver = true;
  // One frame more than the 25 between changes, so the next change falls inside the wait.
  frames(26);
  EXPECT_FALSE(alarm->isPlaying());
  // Either colour may be the last; what matters is that it no longer changes.
  const glm::vec4 last = label->color;
  frames(100);
  EXPECT_EQ(label->color, last);
}

TEST_F(TimerTest, RunningOutCallsTimeOverOnceAndTheNextFrameDoesNothing) {
  // Less than one frame of time is left, so the first frame uses it up. The label still shows the
  // 0.01 s it began with, as "0:0".
  timer->time = 0.01f;
  dq::LogCapture log;
  frames(1);
  EXPECT_TRUE(Manager::Instance()->gameOver);
  EXPECT_EQ(log.count("level  GP_TimesUP"), 1);
  EXPECT_EQ(label->text, "0:0");
  const float left = timer->time;
  // A text the timer would never write shows that later frames leave the label alone.
  label->text = "after";
  frames(5);
  EXPECT_EQ(timer->time, left);
  EXPECT_EQ(label->text, "after");
  EXPECT_EQ(log.count("level  GP_TimesUP"), 1);
}

}  // namespace
}  // namespace game::test
