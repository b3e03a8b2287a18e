// CustomAnalytics: the event each operation sends, its log lines in order, blanks, failures and
// the consent cache.
#include "game/core/custom_analytics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"
#include "engine/services/analytics_service.h"

namespace game {
namespace {

using CA = CustomAnalytics;
using Lines = std::vector<std::string>;

// Runs the static analytics calls against a World and compares what each one leaves behind: the
// event names recorded by that World's AnalyticsService and the text captured from the log. The
// fixture clears the service and the static state of CA before and after every test, because the
// cached consent value is static and would outlive a test's World. Successful calls are checked
// from a table, followed by calls with missing text and a log listener that throws. The last test
// follows the consent cache while the stored value changes underneath it.
class CustomAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    analytics().reset();
    CA::resetForTests();
  }
  void TearDown() override {
    analytics().reset();
    CA::resetForTests();
  }
  dq::World world;
  // Taken from the same world that is passed to the calls under test, so the events read back are
  // the ones those calls sent.
  dq::AnalyticsService& analytics() { return world.services().obtain<dq::AnalyticsService>(); }
  // Returns every name in recorded order, so comparing the whole list catches an extra or a
  // missing event as well as a wrong one.
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& e : analytics().events()) out.push_back(e.name);
    return out;
  }
};

// One call with everything it must leave behind: a single event name and the complete list of log
// lines. The text in `what` only labels the row when it fails.
struct Row {
  const char* what;
  std::function<void()> call;
  std::string event;
  Lines lines;
};

// The rows pin down which calls replace blanks. Started with three arguments turns "Level Two" and
// "2" into level_started_Level_Two_2, while started with two keeps the blank in "Main Menu". The
// world argument of the three-argument calls never enters the event name. Event and log line are
// spelled out separately because they can differ, as in level_started_Main Menu_1 against
// level_startedMain Menu_1.
TEST_F(CustomAnalyticsTest, EachOperationSendsItsEventAndLogsItsLinesInOrder) {
  const std::vector<Row> rows = {
      {"started, 2 args, blanks kept",
       [this] { CA::logLevelStarted(world, "Main Menu", "1"); },
       "level_started_Main Menu_1",
       {"level  Main Menu", "Analytics: level_startedMain Menu_1",
        "Analytics: logLevelStarted:Main Menu:1"}},
      {"started, the Play button with an empty suffix",
       [this] { CA::logLevelStarted(world, "Play ", ""); },
       "level_started_Play _",
       {"level  Play ", "Analytics: level_startedPlay _", "Analytics: logLevelStarted:Play :"}},
      {"started, 3 args",
       [this] { CA::logLevelStarted(world, "Sea Floor", "Level Two", "2"); },
       "level_started_Level_Two_2",
       {"Analytics: level_startedLevel_Two_2"}},
      {"failed, 2 args",
       [this] { CA::logLevelFailed(world, "Level Three", "3"); },
       "level_failed_Level_Three_3",
       {"Analytics: level_failed_Level_Three_3"}},
      {"failed, 3 args, world logged unchanged",
       [this] { CA::logLevelFailed(world, "Sea Floor", "Level Three", "3"); },
       "level_failed_Level_Three_3",
       {"Analytics: level_failed_Level_Three_3",
        "Analytics: logLevelFailed:Sea Floor:Level_Three:3"}},
      {"completed, 2 args",
       [this] { CA::logLevelCompleted(world, "a b c", "10"); },
       "level_completed_a_b_c_10",
       {"Analytics: level_completed_a_b_c_10"}},
      {"completed, 3 args",
       [this] { CA::logLevelCompleted(world, "w", "a b", "4"); },
       "level_completed_a_b_4",
       {"Analytics: level_completed_a_b_4"}},
      {"levelNo is never changed",
       [this] { CA::logLevelCompleted(world, "x", "4 5"); },
       "level_completed_x_4 5",
       {"Analytics: level_completed_x_4 5"}},
      {"design event", [this] { CA::logDesignEvent(world, "Rate Us"); }, "Rate_Us", {"Analytics: Rate_Us"}},
      {"only U+0020 counts as a blank",
       [this] { CA::logDesignEvent(world, "tab\there  two"); },
       "tab\there__two",
       {"Analytics: tab\there__two"}},
      {"notification opened, unchanged",
       [this] { CA::logNotificationOpened(world, "Daily Gift"); },
       "Open_Daily Gift",
       {"level  Daily Gift", "Analytics: Open_Daily Gift"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // All rows share one service, so without this the second row would find the first row's event
    // in its list too.
    analytics().reset();
    // A new capture for each row, opened just before the call, holds that row's lines and nothing
    // earlier.
    dq::LogCapture cap;
    row.call();
    EXPECT_EQ(events(), Lines{row.event});
    EXPECT_EQ(cap.texts(), row.lines);
  }
}

// Which argument is missing decides the outcome. In the three-argument failed call a missing level
// name is an error, but a missing world or number is joined as empty text, so "x" alone still
// sends level_failed_x_.
TEST_F(CustomAnalyticsTest, AMissingTextFailsWhereBlanksAreReplacedAndJoinsAsEmptyElsewhere) {
  const std::vector<std::pair<const char*, std::function<void()>>> failing = {
      {"started, 3 args", [this] { CA::logLevelStarted(world, "w", std::nullopt, "1"); }},
      {"failed, 2 args", [this] { CA::logLevelFailed(world, std::nullopt, "1"); }},
      {"failed, 3 args", [this] { CA::logLevelFailed(world, "w", std::nullopt, "1"); }},
      {"completed, 2 args", [this] { CA::logLevelCompleted(world, std::nullopt, "1"); }},
      {"completed, 3 args", [this] { CA::logLevelCompleted(world, "w", std::nullopt, "1"); }},
      {"design event", [this] { CA::logDesignEvent(world, std::nullopt); }},
  };
  // No reset is needed between these calls: none of them may send an event, so the list has to
  // stay empty through the whole loop.
  for (const auto& [what, call] : failing) {
    SCOPED_TRACE(what);
    dq::LogCapture cap;
    EXPECT_NO_THROW(call());
    EXPECT_TRUE(events().empty()) << "the failure comes before the event";
    // Fatal on purpose, since the next check reads the first line by index.
    ASSERT_EQ(cap.lines().size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The exception's own text after the prefix is left open.
    EXPECT_EQ(cap.lines()[0].text.rfind("Analytics: Error in Analytics: ", 0), 0u)
        << cap.lines()[0].text;
  }

  dq::LogCapture cap;
  CA::logLevelStarted(world, std::nullopt, std::nullopt);
  CA::logNotificationOpened(world, std::nullopt);
  CA::logLevelFailed(world, std::nullopt, "x", std::nullopt);
  // Exactly three events are expected, which also shows that the failing calls above left nothing
  // behind.
  EXPECT_EQ(events(), (Lines{"level_started__", "Open_", "level_failed_x_"}));
  EXPECT_EQ(cap.texts(), (Lines{"level  ", "Analytics: level_started_",
                                "Analytics: logLevelStarted::", "level  ", "Analytics: Open_",
                                "Analytics: level_failed_x_", "Analytics: logLevelFailed::x:"}));
}

// The event goes out before its "Analytics:" line is logged, so an exception from the log cannot
// take it back. It does end the call: the handler logs the error and the closing logLevelStarted
// line is never written.
TEST_F(CustomAnalyticsTest, AFailureWhileLoggingIsCaughtAfterTheEventWasSent) {
  // A log listener that refuses one line stands for a failing log destination.
  const int id = dq::Log::addListener([](dq::LogLevel, std::string_view line) {
    // Refuses this one text and lets all others through, so the error line written by the handler
    // still gets out.
    if (line == "Analytics: level_startedPlay _") throw std::runtime_error("log destination gone");
  });
  dq::LogCapture cap;
  EXPECT_NO_THROW(CA::logLevelStarted(world, "Play ", ""));
  // Listeners are registered on the static log, so this one would otherwise stay active for later
  // tests.
  dq::Log::removeListener(id);
  EXPECT_EQ(events(), Lines{"level_started_Play _"});
  // The capture was added after the refusing listener, so it never saw the refused line.
  EXPECT_EQ(cap.texts(),
            (Lines{"level  Play ", "Analytics: Error in Analytics: log destination gone"}))
      << "the remaining line is skipped";
}

// A cached value below 2 is provisional and makes the next call read the store again; 2 or more is
// final. Here the store goes 1, 0, 2, 1 and the calls return 1, 0, 2, 2.
TEST_F(CustomAnalyticsTest, ConsentIsReadWhileBelowTwoThenCached) {
  EXPECT_EQ(CA::getConsentValue(world), 0) << "no store: the default";
  EXPECT_EQ(CA::ConsentValue, 0);

  auto store = dq::PrefStore::inMemory();
  world.setPrefs(store.get());
  CA::resetForTests();
  // The reset leaves -1, which is below 2, so the next call goes to the store instead of reusing
  // the earlier 0.
  EXPECT_EQ(CA::ConsentValue, -1);
  EXPECT_EQ(CA::getConsentValue(world), 0) << "absent key";
  store->setInt("ConsentValue", 1);
  EXPECT_EQ(CA::getConsentValue(world), 1);
  store->setInt("ConsentValue", 0);
  EXPECT_EQ(CA::getConsentValue(world), 0) << "0 and 1 are read again on every call";
  store->setInt("ConsentValue", 2);
  EXPECT_EQ(CA::getConsentValue(world), 2);
  store->setInt("ConsentValue", 1);
  EXPECT_EQ(CA::getConsentValue(world), 2) << "2 or more is not read again";
  EXPECT_EQ(CA::ConsentValue, 2);
  world.setPrefs(nullptr);  // the store goes before the fixture's World
}

}  // namespace
}  // namespace game
