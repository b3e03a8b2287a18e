#include "game/menus/scene_stub.h"

#include "engine/audio/audio.h"
#include "engine/scene/world.h"

#include "engine/prefs/pref_store.h"
#include "game/core/pref_keys.h"

namespace game {

void SceneStub::start() {
  world().setTimeScale(1.0f);
  dq::Audio::setPaused(false);
}

// Play leads straight into the level, past the level selection that would otherwise store the
// first level on a fresh store; so it does that here.
void SceneStub::Play() {
  if (dq::PrefStore* prefs = world().prefs()) {
    if (prefs->getInt(kLevelLock, 0) == 0) prefs->setInt(kLevelLock, 1);
    if (prefs->getInt(kCurrentLevel, 0) == 0) prefs->setInt(kCurrentLevel, 1);
  }
  world().loadScene("GamePlay");
}

void SceneStub::Home() {
  world().loadScene("MainMenu");
}

void SceneStub::reflect(dq::ClassBuilder<SceneStub>& c) {
  c.name("SceneStub")
      .base<dq::Component>()
      .method("Play", &SceneStub::Play)
      .method("Home", &SceneStub::Home);
}

}  // namespace game
