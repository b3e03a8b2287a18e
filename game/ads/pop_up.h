#pragma once
// A pop-up that shows its panel with a configured text each time it is enabled.

#include <string>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class GameObject;
class Text;
}

namespace game {

class PopUp : public dq::Component {
 public:
  dq::Ref<dq::GameObject> pop_up_panel;
  std::string text_to_show;
  dq::Ref<dq::Text> pop_up_text;

  void onEnable() override;

  static void reflect(dq::ClassBuilder<PopUp>& c);
};

}  // namespace game
