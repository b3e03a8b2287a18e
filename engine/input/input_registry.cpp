/*
 * Adds TouchStick, TouchButton and TouchPad to the global class registry in a single call.
 */
#include "engine/input/input_registry.h"

#include "engine/input/touch_button.h"
#include "engine/input/touch_pad.h"
#include "engine/input/touch_stick.h"
#include "engine/reflect/class_info.h"

namespace dq {

void registerInputComponents() {
  ClassRegistry& r = ClassRegistry::global();
  r.add<TouchStick>();
  r.add<TouchButton>();
  r.add<TouchPad>();
}

}  // namespace dq
