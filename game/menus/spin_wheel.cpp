/*
 * Releases a level's pause, copies three stored balances into their labels and leads back to the
 * level selection. The labels are filled once, at the start, so a balance that changes while the
 * screen is open is not redrawn by this code.
 */
#include "game/menus/spin_wheel.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/custom_analytics.h"
#include "game/core/pref_keys.h"

namespace game {

void SpinWheel::start() {
  world().setTimeScale(1.0f);
  dq::Audio::setPaused(false);
  const dq::PrefStore* prefs = world().prefs();
  // Pointers to the labels are paired with their keys so that one loop fills them; without a store
  // each label reads 0.
  const std::pair<const dq::Ref<dq::Text>*, std::string_view> counts[] = {
      {&coinsText, kCoins}, {&diamondsText, kDiamonds}, {&gemsText, kGems}};
  for (const auto& [label, key] : counts)
    if (dq::Text* t = label->get()) t->text = std::to_string(prefs ? prefs->getInt(key, 0) : 0);
}

void SpinWheel::GotoLevelSelection() {
  CustomAnalytics::logLevelStarted(world(), "Spin_Back", "");
  world().loadScene("LevelSelection");
}

void SpinWheel::reflect(dq::ClassBuilder<SpinWheel>& c) {
  c.name("SpinWheel")
      .base<dq::Component>()
      .field("coinsText", &SpinWheel::coinsText)
      .field("diamondsText", &SpinWheel::diamondsText)
      .field("gemsText", &SpinWheel::gemsText)
      .method("GotoLevelSelection", &SpinWheel::GotoLevelSelection);
}

}  // namespace game
