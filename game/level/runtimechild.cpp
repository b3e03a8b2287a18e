/*
 * Moves the object that taggedContact finds under this object's own parent; a contact without the
 * "Player" tag changes nothing.
 */
#include "game/level/runtimechild.h"

#include "game/level/trigger_contact.h"

namespace game {

void runtimechild::onTriggerEnter(dq::Collider& other) {
  if (dq::GameObject* player = taggedContact(other, "Player"))
    player->setParent(gameObject().parent(), true);
}

void runtimechild::reflect(dq::ClassBuilder<runtimechild>& c) {
  c.name("runtimechild").base<dq::Component>();
}

}  // namespace game
