#pragma once
// Finding objects in the loaded scenes: by name or path, by component class, by tag; and the
// tag index that keeps the tag searches off the whole scene.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.h"

namespace dq {

class ClassInfo;
class SceneManager;

/// Owned by the World, which forwards its search calls here. Searches walk the loaded scenes in
/// load order, then the persistent scene, each in hierarchy order; objects still being built are
/// not seen.
class ObjectSearch {
 public:
  explicit ObjectSearch(const SceneManager& scenes);
  ObjectSearch(const ObjectSearch&) = delete;
  ObjectSearch& operator=(const ObjectSearch&) = delete;

  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  Component* findObjectOfType(const ClassInfo& cls, bool includeInactive = false) const;
  std::vector<Component*> findObjectsOfType(const ClassInfo& cls, bool includeInactive = false) const;
  /// The first active object with this tag in hierarchy order, or nullptr.
  GameObject* findWithTag(std::string_view tag) const;
  /// The active objects with this tag, in hierarchy order. Both searches look only at the objects
  /// with the tag (kept by tag here), not at the whole scene; except for "Untagged".
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
  /// "/A/B" from a scene root, or "Name" (or "A/B") anywhere; active objects only.
  GameObject* find(std::string_view nameOrPath) const;
  /// By path from a root of any loaded scene, inactive objects included ("/A/B/C").
  GameObject* findByPath(std::string_view path) const;
  /// Visits every object of the loaded scenes in hierarchy order; return false to stop.
  void forEachObject(const std::function<bool(GameObject&)>& visit) const;

  /// Tags that content may use; "Untagged" and the built-in ones are always known.
  void addTag(std::string tag);
  bool isKnownTag(std::string_view tag) const;

  // The tag index, kept by GameObject::setTag and the object's destructor. Every object whose tag
  // is not "Untagged" is in the list of its tag (in no particular order) from its first tag until
  // it is freed; the object keeps its place there.
  /// Adds `object` to the list of `tag`; returns its place.
  int32_t indexTag(const std::string& tag, GameObject& object);
  /// Takes the object at `slot` out of the list of `tag`; returns the object moved into that
  /// place (its place is now `slot`), or nullptr if it was the last.
  GameObject* unindexTag(std::string_view tag, int32_t slot);

 private:
  std::vector<GameObject*> taggedInOrder(std::string_view tag, bool firstOnly) const;

  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  const SceneManager& scenes_;
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;
  std::vector<std::string> tags_;
};

template <class T>
T* ObjectSearch::findObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (!includeInactive && !o.activeInHierarchy()) return true;
    found = o.getComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> ObjectSearch::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  forEachObject([&](GameObject& o) {
    if (includeInactive || o.activeInHierarchy())
      for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return true;
  });
  return out;
}

}  // namespace dq
