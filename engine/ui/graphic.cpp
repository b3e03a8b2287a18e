/*
 * Registers the colour and raycast switch; the state tint stays out.
 */
#include "engine/ui/graphic.h"

namespace dq {

void Graphic::reflect(ClassBuilder<Graphic>& c) {
  c.name("Graphic").base<Component>().field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace dq
