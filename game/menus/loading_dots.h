#pragma once
// The dots of a loading caption: one, two, three, one again, changing every 0.3 s.

#include <cstdint>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

/// On the caption object whose first three children are the dots; child 0 is never hidden, so
/// the scene shows it from the start.
class LoadingDots : public dq::Component {
 public:
  static constexpr float kStepSeconds = 0.3f;  ///< game time between two changes

  int32_t counter = 0;  ///< the dot shown next

  void start() override;  ///< counter 1, then the first Load
  /// Shows one more dot (after the third, back to one) and calls itself again 0.3 s later.
  void Load();

  static void reflect(dq::ClassBuilder<LoadingDots>& c);
};

}  // namespace game
