#pragma once
// Shows a loading panel whenever its object is shown.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class SetLoadingOn : public dq::Component {
 public:
  dq::Ref<dq::GameObject> loadingPanal;  ///< shown at every enable

  void onEnable() override;

  static void reflect(dq::ClassBuilder<SetLoadingOn>& c);
};

}  // namespace game
