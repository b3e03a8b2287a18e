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

// Where the character that begins at byte `i` ends: the UTF-8 continuation bytes (10xxxxxx)
// after it belong to it. The texts are our own constants and well formed.
size_t characterEnd(std::string_view utf8, size_t i) {
  do ++i;
  while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80);
  return i;
}

}  // namespace

void TextReading::start() {
  n = storedLevel(world().prefs(), Report::Quiet) - 1;
  startRoutine(Typing());
}

dq::Routine TextReading::Typing() {
  if (thisText) thisText->text.clear();
  co_await dq::WaitForSeconds(0.5);
  const std::string_view typed = text[size_t(n)];
  if (dq::AudioSource* s = typingSound(world())) s->Play();
  for (size_t at = 0; at < typed.size();) {
    const size_t end = characterEnd(typed, at);
    co_await dq::WaitForSeconds(0.07);
    if (thisText) thisText->text += typed.substr(at, end - at);
    at = end;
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
