#include "game/level/text_reading.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/stored_choice.h"

namespace game {

namespace {

// Found by name each time, as the level controller stops it when the briefing is cut short.
dq::AudioSource* typingSound(const dq::World& world) {
  dq::GameObject* o = world.find("TypingSound");
  return o ? o->getComponent<dq::AudioSource>() : nullptr;
}

// The characters of a UTF-8 text, each as its own UTF-8 piece.
std::vector<std::string> characters(std::string_view utf8) {
  std::vector<std::string> out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    out.emplace_back(utf8.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

void TextReading::start() {
  n = storedLevel(world().prefs(), Report::Quiet) - 1;
  startRoutine(Typing());
}

dq::Routine TextReading::Typing() {
  if (thisText) thisText->text.clear();
  co_await dq::WaitForSeconds(0.5);
  const std::vector<std::string> chars = characters(text[size_t(n)]);
  if (dq::AudioSource* s = typingSound(world())) s->Play();
  for (const std::string& c : chars) {
    co_await dq::WaitForSeconds(0.07);
    if (thisText) thisText->text += c;
  }
  if (dq::AudioSource* s = typingSound(world())) s->Stop();
}

void TextReading::reflect(dq::ClassBuilder<TextReading>& c) {
  c.name("TextReading")
      .base<dq::Component>()
      .field("thisText", &TextReading::thisText)
      .field("n", &TextReading::n)
      .property("text",
                [](TextReading&) { return std::vector<std::string>(text.begin(), text.end()); });
}

}  // namespace game
