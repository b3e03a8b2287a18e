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
  if (!t) throw std::invalid_argument(std::string(what) + " is missing (no string at all)");
  std::string out(*t);
  for (char& c : out)
    if (c == ' ') c = '_';
  return out;
}

void send(const std::string& event) {
  dq::AnalyticsService::instance().send(event);
}

// Runs one operation; a failure becomes one log line and goes no further.
template <class F>
void guarded(F&& body) noexcept {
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

void CustomAnalytics::logLevelStarted(Text level, Text levelNo) {
  guarded([&] {
    dq::Log::info("level  " + str(level));
    send("level_started_" + str(level) + "_" + str(levelNo));
    dq::Log::info("Analytics: level_started" + str(level) + "_" + str(levelNo));
    dq::Log::info("Analytics: logLevelStarted:" + str(level) + ":" + str(levelNo));
  });
}

void CustomAnalytics::logLevelStarted(Text /*world*/, Text level, Text levelNo) {
  guarded([&] {
    const std::string l = underscored(level, "level");
    send("level_started_" + l + "_" + str(levelNo));
    dq::Log::info("Analytics: level_started" + l + "_" + str(levelNo));
  });
}

void CustomAnalytics::logLevelFailed(Text level, Text levelNo) {
  guarded([&] {
    const std::string l = underscored(level, "level");
    send("level_failed_" + l + "_" + str(levelNo));
    dq::Log::info("Analytics: level_failed_" + l + "_" + str(levelNo));
  });
}

void CustomAnalytics::logLevelFailed(Text world, Text level, Text levelNo) {
  guarded([&] {
    const std::string l = underscored(level, "level");
    send("level_failed_" + l + "_" + str(levelNo));
    dq::Log::info("Analytics: level_failed_" + l + "_" + str(levelNo));
    dq::Log::info("Analytics: logLevelFailed:" + str(world) + ":" + l + ":" + str(levelNo));
  });
}

void CustomAnalytics::logLevelCompleted(Text level, Text levelNo) {
  guarded([&] {
    const std::string l = underscored(level, "level");
    send("level_completed_" + l + "_" + str(levelNo));
    dq::Log::info("Analytics: level_completed_" + l + "_" + str(levelNo));
  });
}

void CustomAnalytics::logLevelCompleted(Text /*world*/, Text level, Text levelNo) {
  guarded([&] {
    const std::string l = underscored(level, "level");
    send("level_completed_" + l + "_" + str(levelNo));
    dq::Log::info("Analytics: level_completed_" + l + "_" + str(levelNo));
  });
}

void CustomAnalytics::logDesignEvent(Text eventName) {
  guarded([&] {
    const std::string name = underscored(eventName, "eventName");
    send(name);
    dq::Log::info("Analytics: " + name);
  });
}

void CustomAnalytics::logNotificationOpened(Text level) {
  guarded([&] {
    dq::Log::info("level  " + str(level));
    send("Open_" + str(level));
    dq::Log::info("Analytics: Open_" + str(level));
  });
}

int32_t CustomAnalytics::getConsentValue() {
  if (ConsentValue < 2) {
    const dq::World* world = dq::World::current();
    const dq::PrefStore* prefs = world ? world->prefs() : nullptr;
    ConsentValue = prefs ? prefs->getInt(kConsentValue, 0) : 0;
  }
  return ConsentValue;
}

}  // namespace game
