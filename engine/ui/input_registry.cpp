/*
 * Adds the stick, button and pad classes to the global class registry, which other code can then
 * query.
 */
#include "engine/ui/input_registry.h"

#include "engine/reflect/class_info.h"
#include "engine/ui/touch_button.h"
#include "engine/ui/touch_pad.h"
#include "engine/ui/touch_stick.h"

namespace dq {

void registerInputComponents() {
  ClassRegistry& r = ClassRegistry::global();
  r.add<TouchStick>();
  r.add<TouchButton>();
  r.add<TouchPad>();
}

}  // namespace dq
