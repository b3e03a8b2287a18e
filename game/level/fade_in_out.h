#pragma once
// Fades an interface layer in, holds it, and fades it out again, once per StartFading.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/script/routine.h"
#include "engine/ui/canvas_group.h"

namespace game {

class FadeInOut : public dq::Component {
 public:
  dq::Ref<dq::CanvasGroup> img;  ///< the layer, found on this object when the component first runs

  void start() override;
  /// Starts one fade; a second call while one runs starts a second routine beside it.
  void StartFading();
  /// The fade itself, for a caller that wants to run it: 0 → 1 one frame delta per frame, a hold of
  /// 0.55 s, then 1 → 0 one frame delta every 0.06 s (game time throughout).
  dq::Routine FadeProcess();

  static void reflect(dq::ClassBuilder<FadeInOut>& c);
};

}  // namespace game
