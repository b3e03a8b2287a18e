#pragma once
// A scene object: name, tag, active flag, place in the hierarchy, transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace dq {

class ClassInfo;
class Scene;
class World;

/// Owned by its World (which frees it at the end of the frame it was destroyed in); owns its
/// components. The object keeps its own place in the tree: parent, children, the roots of its
/// scene and the active state of its subtree; the World hears only of what its lifecycle lists
/// need (a component became active or inactive).
class GameObject final : public Object {
 public:
  /// The components in the order they were added (a list that starts in the block pool).
  using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
  // Objects come from the block pool, in creation order.
  DQ_POOLED_ALLOCATION
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object; the change of its subtree's enabled/disabled steps happens at once.
  void setActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  size_t childCount() const { return children_.size(); }
  /// Makes this a child of `parent` (nullptr: a root of its scene), at the end of its children.
  /// With `keepWorldPose` the world position, rotation and scale stay; otherwise the local ones do.
  void setParent(GameObject* parent, bool keepWorldPose = true);
  /// The direct child with this name, or a descendant by a path "A/B/C"; nullptr if none.
  GameObject* find(std::string_view path) const;
  /// Path from the root of its scene: "/Root/Child".
  std::string path() const;
  GameObject* root();
  /// True when this is `ancestor` or lies anywhere below it.
  bool isWithin(const GameObject& ancestor) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Scene* scene() const { return scene_; }
  World& world() const { return *world_; }
  bool isPendingDestroy() const { return pendingDestroy_; }
  /// Built by a loader and not yet brought to life: runs no step, and searches do not see it.
  bool isBeingBuilt() const { return constructing_; }

  // Components.
  template <class T>
  T* addComponent();
  /// Adds a component of a registered class (what the scene loader uses).
  Component* addComponent(const ClassInfo& cls);
  const ComponentList& components() const { return components_; }

  template <class T>
  T* getComponent() const;
  Component* getComponent(const ClassInfo& cls) const;  ///< that class or a class derived from it
  template <class T>
  std::vector<T*> getComponents() const;
  /// First T on this object or any descendant (active ones only unless includeInactive).
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  /// First T on this object or an ancestor.
  template <class T>
  T* getComponentInParent() const;

 private:
  friend class World;
  GameObject(World& world, std::string name);
  // The tree. attach puts this object at the end of `parent`'s children (or of `scene`'s roots)
  // and moves its subtree into that scene; detach takes it out of either list.
  void attach(GameObject* parent, Scene* scene);
  void detach();
  // Brings the subtree's active state in line with `parentActive` and its own flags, running the
  // components' enabled or disabled steps, parents before children.
  void propagateActive(bool parentActive);
  void leaveTagIndex();
  // Appends the T of this subtree to `out`, in hierarchy order.
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const;

  World* world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int32_t tagSlot_ = -1;  // place in the search's list of objects with tag_; -1 when Untagged
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set true by the World when it brings the object to life
  bool pendingDestroy_ = false;
  bool constructing_ = false;  // built by a loader: no lifecycle steps until the World activates it
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  // On a cache line of its own start: the local pose a frame step moves is one line to read.
  alignas(64) Transform transform_{*this};
  ComponentList components_;
};

// ---- templates ----

template <class T>
T* GameObject::getComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (GameObject* c : children_)
    if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren(out, includeInactive);
  return out;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (GameObject* c : children_) c->collectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

}  // namespace dq

#include "engine/reflect/class_info.h"

namespace dq {
template <class T>
T* GameObject::addComponent() {
  return static_cast<T*>(addComponent(classOf<T>()));
}
}  // namespace dq
