#pragma once
// Types the current level's mission text onto the briefing panel, one character every 0.07 s after
// half a second, with the typing sound of the scene object "TypingSound".

#include <array>
#include <string_view>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/script/routine.h"

namespace dq {
class Text;
}

namespace game {

class TextReading : public dq::Component {
 public:
  /// The mission texts (UTF-8), index = level number - 1. Level 1 begins with a blank, level 2
  /// ends with one, level 7 has a typographic apostrophe (U+2019).
  static constexpr std::array<std::string_view, 10> text{
      " Enemy cars are coming to destroy you....    Shoot down these cars",
      "Use your quad bike machine guns and destroy 5 enemy Cars ",
      "Defend yourself from 6 cars shooting at You",
      "Have you got enough driving and shooting skills? Shoot down 7 enemy cars.",
      "Give your shooting skills a test and fight the 8 shooter cars.",
      "Shoot and kill 10 enemy cars equipped with deadly weapons",
      "Underwater shooting isn’t easy. Destroy 10 enemy cars",
      "Wipe out 12 enemy cars with your Quad bike Shooting",
      "Turn 12 enemy cars into dust with your heavy Guns",
      "Eradicate 12 shooting cars before they destroy YOU",
  };

  dq::Ref<dq::Text> thisText;  ///< the label the text is typed into
  int n = 0;                   ///< index of the text typed: the stored level minus 1

  void start() override;

  static void reflect(dq::ClassBuilder<TextReading>& c);

 private:
  dq::Routine Typing();
};

}  // namespace game
