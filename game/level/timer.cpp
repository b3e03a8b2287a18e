/*
 * Each frame of a running level shows the remaining time, subtracts the frame's delta, then tests
 * the new value against 0 and 10. Reaching 10 starts a blink loop that runs apart from update:
 * Indicate and White schedule each other by name through blinkStep. Both sides share the manager's
 * gameOver flag, which stops the countdown and ends the blinking.
 */
#include "game/level/timer.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/manager.h"
#include "game/level/pt07_game_play.h"

namespace game {

namespace {

dq::AudioSource* timeAlert(const dq::World& world) {
  dq::GameObject* o = world.find("TimeAlert");
  return o ? o->getComponent<dq::AudioSource>() : nullptr;
}

std::string minutesText(float time) {
  return std::to_string(int(time) / 60);
}

std::string secondsText(float time) {
  // Rounded to the nearest whole number, halves away from zero; a value that rounds to zero
  // shows "0", never "-0".
  const long s = std::lround(std::fmod(time, 60.0f));
  return std::to_string(s);
}

}  // namespace

void Timer::start() {
  once = false;
}

std::string Timer::format(float time) {
  return minutesText(time) + ":" + secondsText(time);
}

void Timer::update() {
  PT07GamePlay* game = PT07GamePlay::gamePlayScript.get();
  Manager* m = Manager::Instance();
  // Setting gameOver below makes later frames return here, so TimeOver isn't called again on each
  // of them.
  if (!game || !game->levelStarted || m->pause || m->gameOver || m->levelComplete) return;
  minutes = minutesText(time);
  seconds = secondsText(time);
  if (timerText) timerText->text = minutes + ":" + seconds;
  // Qualified because the field time hides the inherited function of the same name.
  time -= dq::Component::time().deltaTime;
  if (time <= 0.0f) {
    m->gameOver = true;
    game->TimeOver();
  }
  // The once flag latches the warning; without it each later frame would start another blink
  // chain.
  if (time <= 10.0f && !once) {
    once = true;
    Indicate();
    if (dq::AudioSource* alarm = timeAlert(world())) alarm->Play();
  }
}

void Timer::blinkStep(bool red) {
  if (timerText) timerText->color = red ? glm::vec4(1, 0, 0, 1) : glm::vec4(1, 1, 1, 1);
  // Tested after colouring, so the label keeps this step's colour when the chain ends.
  if (Manager::Instance()->gameOver) {
    if (dq::AudioSource* alarm = timeAlert(world())) alarm->Stop();
  } else {
    invoke(red ? "White" : "Indicate", 0.5f);
  }
}

void Timer::Indicate() {
  blinkStep(true);
}

void Timer::White() {
  blinkStep(false);
}

void Timer::reflect(dq::ClassBuilder<Timer>& c) {
  c.name("Timer")
      .base<dq::Component>()
      .field("timerText", &Timer::timerText)
      .field("time", &Timer::time)
      .field("once", &Timer::once)
      .field("minutes", &Timer::minutes)
      .field("seconds", &Timer::seconds)
      .method("Indicate", &Timer::Indicate)
      .method("White", &Timer::White);
}

}  // namespace game
