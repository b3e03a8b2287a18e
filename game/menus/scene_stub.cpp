#include "game/menus/scene_stub.h"

#include "engine/audio/audio.h"
#include "engine/scene/world.h"

namespace game {

void SceneStub::start() {
  world().setTimeScale(1.0f);
  dq::Audio::setPaused(false);
}

void SceneStub::Play() {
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
