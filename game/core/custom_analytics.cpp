/*
 * Builds event names from the given texts, sends them through the world's analytics service and
 * echoes them to the log. Each logging operation runs inside guarded(), so an exception ends it at
 * that point and callers carry on. The line echoing an event name is written after send() has
 * returned, so its presence shows that the send did not throw. getConsentValue() works apart from
 * this, reading the preference store through a static cache and without guarded().
 */
#include "game/core/custom_analytics.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"
#include "engine/services/analytics_service.h"
#include "game/core/pref_keys.h"

namespace game {
namespace {

using Text = CustomAnalytics::Text;

// A missing text joins as empty text, as a missing string does in concatenation.
std::string str(Text t) {
  return t ? std::string(*t) : std::string();
}

// Blanks (U+0020) replaced by "_"; a missing text is a failure of the operation.
std::string underscored(Text t, const char* what) {
  // guarded() puts this text in its log line, so `what` tells which argument was absent.
  if (!t) throw std::invalid_argument(std::string(what) + " is missing (no string at all)");
  // "Desert Race 2" becomes "Desert_Race_2"; an empty text stays empty and is no failure.
  std::string out(*t);
  for (char& c : out)
    if (c == ' ') c = '_';
  return out;
}

void send(dq::World& world, const std::string& event) {
  world.services().obtain<dq::AnalyticsService>().send(event, world.time().realtimeSinceStartup);
}

// Runs one operation; a failure becomes one log line and goes no further.
template <class F>
void guarded(F&& body) noexcept {
  // The outer try covers the handlers themselves, since building or writing the error line can
  // throw too. An exception leaving this noexcept function would end the process through
  // std::terminate.
  try {
    try {
      body();
    } catch (const std::exception& e) {
      dq::Log::error(std::string("Analytics: Error in Analytics: ") + e.what());
    } catch (...) {
      dq::Log::error("Analytics: Error in Analytics: unknown failure");
    }
  } catch (...) {
    // Writing the error line failed too; the game goes on regardless.
  }
}

}  // namespace

void CustomAnalytics::logLevelStarted(dq::World& world, Text level, Text levelNo) {
  guarded([&] {
    dq::Log::info("level  " + str(level));
    // Level "Sea Run" with number "3" gives "level_started_Sea Run_3" here, but
    // "level_started_Sea_Run_3" from the overload below.
    send(world, "level_started_" + str(level) + "_" + str(levelNo));
    dq::Log::info("Analytics: level_started" + str(level) + "_" + str(levelNo));
    dq::Log::info("Analytics: logLevelStarted:" + str(level) + ":" + str(levelNo));
  });
}

void CustomAnalytics::logLevelStarted(dq::World& world, Text /*worldName*/, Text level, Text levelNo) {
  guarded([&] {
    // Converted before the send, so a missing level sends no event at all.
    const std::string l = underscored(level, "level");
    send(world, "level_started_" + l + "_" + str(levelNo));
    dq::Log::info("Analytics: level_started" + l + "_" + str(levelNo));
  });
}

// Only the level text is converted: blanks in levelNo stay, and a missing levelNo leaves the name
// ending in "_".
void CustomAnalytics::logLevelFailed(dq::World& world, Text level, Text levelNo) {
  guarded([&] {
    const std::string l = underscored(level, "level");
    send(world, "level_failed_" + l + "_" + str(levelNo));
    dq::Log::info("Analytics: level_failed_" + l + "_" + str(levelNo));
  });
}

// The world name reaches the log but not the event, so the same level and number in two worlds
// share one event name.
void CustomAnalytics::logLevelFailed(dq::World& world, Text worldName, Text level, Text levelNo) {
  guarded([&] {
    const std::string l = underscored(level, "level");
    send(world, "level_failed_" + l + "_" + str(levelNo));
    dq::Log::info("Analytics: level_failed_" + l + "_" + str(levelNo));
    dq::Log::info("Analytics: logLevelFailed:" + str(worldName) + ":" + l + ":" + str(levelNo));
  });
}

void CustomAnalytics::logLevelCompleted(dq::World& world, Text level, Text levelNo) {
  guarded([&] {
    const std::string l = underscored(level, "level");
    send(world, "level_completed_" + l + "_" + str(levelNo));
    dq::Log::info("Analytics: level_completed_" + l + "_" + str(levelNo));
  });
}

void CustomAnalytics::logLevelCompleted(dq::World& world, Text /*worldName*/, Text level, Text levelNo) {
  guarded([&] {
    const std::string l = underscored(level, "level");
    send(world, "level_completed_" + l + "_" + str(levelNo));
    dq::Log::info("Analytics: level_completed_" + l + "_" + str(levelNo));
  });
}

// No prefix is added, so a caller must pass a name that is distinct from the level events.
void CustomAnalytics::logDesignEvent(dq::World& world, Text eventName) {
  guarded([&] {
    const std::string name = underscored(eventName, "eventName");
    send(world, name);
    dq::Log::info("Analytics: " + name);
  });
}

void CustomAnalytics::logNotificationOpened(dq::World& world, Text level) {
  guarded([&] {
    dq::Log::info("level  " + str(level));
    // A missing level still sends an event, named just "Open_".
    send(world, "Open_" + str(level));
    dq::Log::info("Analytics: Open_" + str(level));
  });
}

int32_t CustomAnalytics::getConsentValue(const dq::World& world) {
  // Once 2 or more is cached, later calls skip the store, even for another World or after the key
  // has changed. The initial -1 makes the first call read.
  if (ConsentValue < 2) {
    const dq::PrefStore* prefs = world.prefs();
    ConsentValue = prefs ? prefs->getInt(kConsentValue, 0) : 0;
  }
  return ConsentValue;
}

}  // namespace game
