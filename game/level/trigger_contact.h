#pragma once
// Which scene object a trigger contact is with: the collider's own object, or the vehicle (the
// rigidbody's object) it belongs to, since tags sit on a vehicle's root and its colliders may be
// children.

#include <string_view>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace game {

/// The object of `other`'s contact that carries `tag`: the collider's object first, then its
/// rigidbody's object; nullptr if neither does.
inline dq::GameObject* taggedContact(dq::Collider& other, std::string_view tag) {
  if (other.gameObject().compareTag(tag)) return &other.gameObject();
  if (dq::Rigidbody* rb = other.attachedRigidbody(); rb && rb->gameObject().compareTag(tag))
    return &rb->gameObject();
  return nullptr;
}

}  // namespace game
