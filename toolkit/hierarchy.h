#pragma once
// Searches of a subtree that do not depend on how far its activation has got, and the object a
// follower (a camera, a boundary) keeps to.

#include <vector>

#include <string>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq::kit {

/// Every T on `root` and below it, skipping objects hidden themselves (activeSelf false) and their
/// subtrees. Unlike getComponentsInChildren it also works from a creation step, while the
/// children are still being brought to life.
template <class T>
void collectBelow(const GameObject& root, std::vector<T*>& out) {
  for (T* t : root.getComponents<T>()) out.push_back(t);
  for (GameObject* child : root.children())
    if (child->activeSelf()) collectBelow(*child, out);
}

template <class T>
std::vector<T*> componentsBelow(const GameObject& root) {
  std::vector<T*> out;
  collectBelow(root, out);
  return out;
}

/// The first T on `root` or below it (see collectBelow), or nullptr.
template <class T>
T* firstBelow(const GameObject& root) {
  if (T* t = root.getComponent<T>()) return t;
  for (GameObject* child : root.children())
    if (child->activeSelf())
      if (T* t = firstBelow<T>(*child)) return t;
  return nullptr;
}

/// What a follower (a camera, a boundary) keeps to: `target` while it is shown; otherwise the
/// last one found while it stays shown and tagged `tag`, else the first active object tagged `tag`
/// (none for an empty tag). The tag search walks the scene, which is why the last find is kept.
inline GameObject* followedObject(World& world, const Ref<GameObject>& target,
                                  const std::string& tag, const Ref<GameObject>& last) {
  if (GameObject* t = target.get(); t && t->activeInHierarchy()) return t;
  if (tag.empty()) return nullptr;
  if (GameObject* c = last.get(); c && c->activeInHierarchy() && c->tag() == tag) return c;
  return world.findWithTag(tag);
}

}  // namespace dq::kit
