// The garage screen as the player meets it: the first visit, browsing, the timed unlock at a
// return and at the select button with its messages, the unlock button, the ways out, and stored
// values edited by hand.
#include "game/garage/vehicle_selection.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/garage/vehicle_selection_fixture.h"

namespace game::test {
namespace {

/// A garage whose unlock clock started `hoursAgo` hours of trusted time ago, with `unlocked` bikes.
class VehicleSelectionTest : public GarageVisitTest {
 protected:
  // Writes the stored values a returning player would have, so it must run before visit(), which
  // reads them. `unlocked` is a count and `currentCar` is one-based: a count of 3 opens the bikes
  // shown as 0, 1 and 2.
  void storeUnlockClock(int unlocked, double hoursAgo, int currentCar = 1) {
    prefs->setInt(kSaveIt, 1);
    prefs->setInt(kCarLock, unlocked);
    prefs->setInt(kCurrentCar, currentCar);
    // The product is formed in double so that fractions of an hour survive, then cut to whole
    // ticks.
    const auto ago = int64_t(hoursAgo * double(dq::kTicksPerHour));
    prefs->setString(kTimeString, dq::localDateTimeText({now() - ago}));
  }
};

// Bikes are stored from 1 but shown from 0, so a stored kCurrentCar of 1 goes with shownCar() 0.
// The time scale and the audio pause are set wrong beforehand, because the visit itself has to put
// both back.
TEST_F(VehicleSelectionTest, FirstVisitStartsTheClockAndShowsOnlyTheFirstBikeUnlocked) {
  world.setTimeScale(0.0f);  // as a paused level leaves it
  dq::Audio::setPaused(true);
  visit();
  EXPECT_EQ(prefs->getInt(kCurrentCar), 1);
  EXPECT_EQ(prefs->getInt(kCarLock), 1);
  EXPECT_EQ(prefs->getInt(kSaveIt), 1);
  EXPECT_EQ(storedTime().ticks, now()) << "the unlock count starts at the first visit";
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_FALSE(dq::Audio::isPaused());
  EXPECT_EQ(shownCar(), 0);
  EXPECT_FALSE(lockShown());
  EXPECT_FALSE(indShown());
  EXPECT_FALSE(congratsShown());
  EXPECT_FALSE(unlockSoundPlaying());
  EXPECT_TRUE(buttons["Unlock"]->gameObject().activeSelf());
  // With a count of 1 only bike 0 is open. A bike is locked when its zero-based number is at least
  // the count, so 1 to 4 all show the overlay.
  for (int i = 1; i <= 4; ++i) {
    click("Right");
    EXPECT_EQ(shownCar(), i);
    EXPECT_TRUE(lockShown()) << "bike " << i;
  }
}

// Each row stores a bike, presses the letters one by one and compares the bike reached with its
// lock state. The row {1, "L"} goes from bike 0 back to bike 4, which is locked because 4 is not
// below the count of 3.
TEST_F(VehicleSelectionTest, BrowsingWrapsAroundAndKeepsTheLockOverlayTrue) {
  struct Case {
    int currentCar;  // stored, the bike shown first is this minus 1
    const char* presses;
    int shown;
    bool locked;  // with 3 bikes unlocked
  };
  // The row {2, "LLLLLL"} starts at bike 1 and passes 0, 4, 3, 2 and 1 before it ends on 0, so it
  // wraps and then goes once round the whole garage.
  const Case cases[] = {
      {1, "L", 4, true},   {5, "R", 0, false},     {5, "RR", 1, false},     {3, "R", 3, true},
      {3, "LL", 0, false}, {1, "RRRRR", 0, false}, {2, "LLLLLL", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.currentCar) + " " + c.presses);
    // One hour is well short of a day, so the visit does not unlock a fourth bike and the count of
    // 3 holds for every row.
    storeUnlockClock(3, 1.0, c.currentCar);
    visit();
    EXPECT_EQ(shownCar(), c.currentCar - 1);
    for (const char* p = c.presses; *p; ++p) click(*p == 'L' ? "Left" : "Right");
    EXPECT_EQ(shownCar(), c.shown);
    EXPECT_EQ(lockShown(), c.locked);
  }
}

TEST_F(VehicleSelectionTest, AReturnAfterADayUnlocksOneBikeBeforeAnyPress) {
  struct Case {
    double hoursAway;
    int carLock;
  };
  // Exactly 24.0 hours is already enough, while 23.9 is not. After 72 hours there is still just
  // one new bike, since a visit grants one however many days have passed.
  for (const Case c : {Case{23.9, 1}, Case{24.0, 2}, Case{25.0, 2}, Case{72.0, 2}}) {
    SCOPED_TRACE(c.hoursAway);
    // Clearing the values and setting the clock back makes the next visit a first visit again, so
    // the hours away are counted from it.
    prefs->deleteAll();
    clock().setOffsetHours(0.0);
    visit();
    clock().setOffsetHours(c.hoursAway);
    visit();
    const bool unlocked = c.carLock == 2;
    EXPECT_EQ(prefs->getInt(kCarLock), c.carLock);
    EXPECT_EQ(congratsShown(), unlocked);
    EXPECT_EQ(unlockSoundPlaying(), unlocked);
    // Without an unlock the stored moment stays at the first visit, so after 23.9 hours it lies
    // exactly that many hours behind now().
    EXPECT_EQ(storedTime().ticks - now(), unlocked ? 0 : -int64_t(c.hoursAway * dq::kTicksPerHour))
        << "an unlock restarts the count at the moment of the check";
    EXPECT_EQ(shownCar(), 0);
    EXPECT_FALSE(lockShown());
    click("Right");
    EXPECT_EQ(lockShown(), !unlocked) << "bike 1";
  }
}

TEST_F(VehicleSelectionTest, EachUnlockRestartsTheDayAndTheCountStopsAtFive) {
  struct Visit {
    double hoursLater;  // since the previous visit
    int carLock;
    bool unlocked;
  };
  // The hours add up over visits that unlock nothing: 23.0 gives no bike, and 1.5 more makes 24.5
  // and gives the third. Once the count is 5, neither 24 nor 48 further hours changes it or shows
  // the panel.
  const Visit visits[] = {
      {25.0, 2, true},  {23.0, 2, false}, {1.5, 3, true},    // 24.5 hours since the last unlock
      {30.0, 4, true},  {24.0, 5, true},  {24.0, 5, false},  // every bike unlocked: nothing more
      {48.0, 5, false},
  };
  // Starts the clock with one bike unlocked; the first row's 25 hours are measured from here.
  visit();
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.hoursLater);
    clock().advanceHours(v.hoursLater);
    visit();
    EXPECT_EQ(prefs->getInt(kCarLock), v.carLock);
    EXPECT_EQ(congratsShown(), v.unlocked);
    EXPECT_EQ(unlockSoundPlaying(), v.unlocked);
  }
  EXPECT_FALSE(buttons["Unlock"]->gameObject().activeSelf());
}

TEST_F(VehicleSelectionTest, TheUnlockButtonGoesOnlyFromAVisitThatStartsWithEveryBikeUnlocked) {
  // Four bikes and 25 hours make this visit unlock the fifth itself, so the count is 4 on entry
  // and 5 afterwards.
  storeUnlockClock(4, 25.0);
  visit();
  EXPECT_EQ(prefs->getInt(kCarLock), 5);
  EXPECT_TRUE(congratsShown());
  EXPECT_TRUE(buttons["Unlock"]->gameObject().activeSelf()) << "decided from the value at entry";
  visit();
  EXPECT_FALSE(buttons["Unlock"]->gameObject().activeSelf());

  click("Select");  // every bike unlocked: bike 0 is chosen
  EXPECT_EQ(prefs->getInt(kCarLock), 5);
}

// The visit happens at offset 0 and the clock moves only afterwards, so it is the check at the
// select button that measures the wait.
TEST_F(VehicleSelectionTest, SelectOnALockedBikeSaysHowLongItWaits) {
  struct Case {
    double hoursSinceUnlock;
    const char* message;
  };
  // The expected number is the hours left, rounded down, plus one. After 22.5 hours 1.5 are left,
  // which gives 2; after 0 hours a full 24 are left, which gives 25; at -5.5 hours 29.5 are left,
  // which gives 30. The word is "hour" only when the number is 1.
  const Case cases[] = {
      {0.5, "This will be unlock after 24 hours."},
      {22.5, "This will be unlock after 2 hours."},
      {23.5, "This will be unlock after 1 hour."},
      {23.99, "This will be unlock after 1 hour."},
      {0.0, "This will be unlock after 25 hours."},
      // The trusted time lies before the stored moment: more than a day to wait.
      {-5.5, "This will be unlock after 30 hours."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hoursSinceUnlock);
    prefs->deleteAll();
    clock().setOffsetHours(0.0);
    visit();
    click("Right");  // the next bike to unlock
    clock().setOffsetHours(c.hoursSinceUnlock);
    click("Select");
    EXPECT_EQ(message(), c.message);
    EXPECT_TRUE(indShown());
    EXPECT_FALSE(congratsShown());
    EXPECT_EQ(prefs->getInt(kCarLock), 1);
    EXPECT_EQ(prefs->getInt(kCurrentCar), 1) << "a locked bike is not chosen";
    click("Right");
    EXPECT_FALSE(indShown()) << "browsing hides the indicator";
  }
}

// Two presses reach bike 2 while the count is 1. Bike 1 has to be unlocked first, so the message
// gives no hours. Three hours are too few for the check to unlock anything.
TEST_F(VehicleSelectionTest, SelectOnABikeFurtherAlongPointsAtThePreviousOne) {
  visit();
  click("Right");
  click("Right");
  clock().advanceHours(3.0);
  click("Select");
  EXPECT_EQ(message(), "This will be unlock after unlocking previous car.");
  EXPECT_TRUE(indShown());
  click("Left");
  EXPECT_FALSE(indShown());
}

// The first press finds that a day has passed and spends itself on the unlock. Only a second
// press, on a bike that is now open, stores the choice and turns on its RotateCam.
TEST_F(VehicleSelectionTest, SelectAfterADayUnlocksTheNextBikeWithoutChoosingIt) {
  visit();
  click("Right");
  clock().advanceHours(24.0);
  click("Select");
  EXPECT_EQ(prefs->getInt(kCarLock), 2);
  EXPECT_TRUE(congratsShown());
  EXPECT_TRUE(unlockSoundPlaying());
  EXPECT_FALSE(lockShown());
  EXPECT_FALSE(indShown());
  EXPECT_EQ(prefs->getInt(kCurrentCar), 1) << "the press unlocked, it did not choose";
  EXPECT_FALSE(garage->cars[1]->find("RotateCam")->activeSelf());
  EXPECT_EQ(storedTime().ticks, now());

  click("Select");
  EXPECT_EQ(prefs->getInt(kCurrentCar), 2);
  EXPECT_TRUE(garage->cars[1]->find("RotateCam")->activeSelf());
}

// The unlock raises the count from 1 to 2, which opens bike 1 and not bike 3, the one on show.
// Until the player browses, the hidden overlay therefore does not match the lock state of bike 3.
TEST_F(VehicleSelectionTest, AnUnlockSeenFromABikeFurtherAlongLeavesThatBikeLocked) {
  visit();
  click("Right");
  click("Right");
  click("Right");
  clock().advanceHours(26.0);
  click("Select");
  EXPECT_EQ(prefs->getInt(kCarLock), 2);
  EXPECT_TRUE(congratsShown());
  EXPECT_FALSE(lockShown()) << "the unlock hides the overlay, whichever bike is on show";
  EXPECT_EQ(prefs->getInt(kCurrentCar), 1);
  // Going away and coming back makes the garage work out the overlay for bike 3 afresh, and 3 is
  // not below the count of 2.
  click("Left");
  click("Right");
  EXPECT_TRUE(lockShown()) << "bike 3 is still locked";
  EXPECT_TRUE(congratsShown()) << "browsing leaves the panel";
  // The unlock restarted the day, so this check finds no time passed and falls through to the
  // message.
  click("Select");
  EXPECT_FALSE(congratsShown()) << "a check that does not unlock hides it";
  EXPECT_EQ(message(), "This will be unlock after unlocking previous car.");
}

TEST_F(VehicleSelectionTest, SelectingLoadsTheLevelNineSecondsLater) {
  storeUnlockClock(3, 2.0, 1);
  visit();
  click("Right");
  click("Right");
  click("Select");
  EXPECT_EQ(prefs->getInt(kCurrentCar), 3);
  EXPECT_TRUE(garage->cars[2]->find("RotateCam")->activeSelf());
  EXPECT_FALSE(garage->cars[0]->find("RotateCam")->activeSelf());
  for (const auto& b : garage->allButtons) EXPECT_FALSE(b->activeSelf()) << b->name();
  EXPECT_TRUE(buttons["Back"]->gameObject().activeSelf()) << "not one of allButtons";

  // Frames last 0.02 s and the counts add up from the press: 205 are 4.1 s, 215 are 4.3 s, 455 are
  // 9.1 s and 465 are 9.3 s. Each pair brackets one change, first the loading screen and then the
  // scene.
  frames(205);  // 4.1 s
  EXPECT_FALSE(garage->loading->activeSelf());
  frames(10);  // 4.3 s
  EXPECT_TRUE(garage->loading->activeSelf());
  frames(240);  // 9.1 s
  EXPECT_EQ(scene(), "Garage");
  frames(10);
  EXPECT_EQ(scene(), "GamePlay");
}

TEST_F(VehicleSelectionTest, BackLeavesForLevelSelectionAndTheUnlockButtonDoesNothing) {
  visit();
  click("Right");
  click("Unlock");
  EXPECT_EQ(prefs->getInt(kCarLock), 1);
  EXPECT_TRUE(lockShown());
  EXPECT_FALSE(congratsShown());
  click("Back");
  // The scene is compared after one more frame, which gives the requested change time to happen.
  frames(1);
  EXPECT_EQ(scene(), "LevelSelection");
}

// ---- stored values edited by hand ----

TEST_F(VehicleSelectionTest, AnUnreadableTimeStringRestartsTheDayWithOneWarning) {
  for (const char* bad : {"tomorrow", "", "12:00"}) {
    SCOPED_TRACE(bad);
    prefs->deleteAll();
    // Marks the garage as already visited, so that the visit reads the stored time instead of
    // starting as a first one.
    prefs->setInt(kSaveIt, 1);
    prefs->setInt(kCarLock, 1);
    prefs->setString(kTimeString, bad);
    dq::LogCapture log;
    visit();
    EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.texts());
    EXPECT_TRUE(log.contains("TimeString")) << "the warning names the key";
    EXPECT_EQ(storedTime().ticks, now());
    EXPECT_EQ(prefs->getInt(kCarLock), 1);
    EXPECT_FALSE(congratsShown());
    // The day restarted at this very moment, so a full 24 hours are left and the message says 25.
    click("Right");
    click("Select");
    EXPECT_EQ(message(), "This will be unlock after 25 hours.");
    EXPECT_EQ(log.lines().size(), 1u) << "the rewritten value reads back";

    clock().advanceHours(24.0);
    click("Select");
    EXPECT_EQ(prefs->getInt(kCarLock), 2) << "the day counted from the restart";
  }
}

// The stored clock is one hour old, so no unlock mixes with the fallback to the first bike.
TEST_F(VehicleSelectionTest, AStoredBikeOutsideTheGarageShowsTheFirstWithAWarning) {
  for (int stored : {6, 9, -2}) {
    SCOPED_TRACE(stored);
    storeUnlockClock(2, 1.0, stored);
    dq::LogCapture log;
    visit();
    EXPECT_EQ(
        log.count("CurrentCar " + std::to_string(stored) + " is outside 1 to 5; showing car 1"), 1);
    EXPECT_EQ(shownCar(), 0);
    EXPECT_FALSE(lockShown());
    // Left from bike 0 wraps to 4, then two presses of Right give 0 and 1. Browsing thus goes on
    // from the bike shown and not from the stored number.
    click("Left");
    EXPECT_EQ(shownCar(), 4);
    click("Right");
    click("Right");
    EXPECT_EQ(shownCar(), 1);
  }
}

}  // namespace
}  // namespace game::test
