/*
 * Keeps an object's place in the scene tree, its active state, its slot in the tag index and its
 * components in step with one another. setParent runs detach, then attach, then propagateActive;
 * setActive goes straight to propagateActive, which walks down the subtree and reports components
 * to the World. While constructing_ is set, flags and links still change but propagateActive does
 * nothing.
 */
#include "engine/scene/game_object.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace dq {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() { leaveTagIndex(); }

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  // Must run before tag_ is overwritten, because the index list is looked up by the old tag.
  leaveTagIndex();
  tag_ = std::move(tag);
  if (tag_ != "Untagged") tagSlot_ = world_->search().indexTag(tag_, *this);
}

void GameObject::leaveTagIndex() {
  if (tagSlot_ < 0) return;
  // The index fills the gap with the last object of the list, so that object has to learn its new
  // slot here or its own later removal would take out the wrong entry.
  if (GameObject* moved = world_->search().unindexTag(tag_, tagSlot_)) moved->tagSlot_ = tagSlot_;
  tagSlot_ = -1;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (constructing_) return;
  propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    assert(p != this && "setParent would make an object its own ancestor");
  // Read before detach, which clears the parent link that the world pose depends on.
  glm::vec3 pos = transform_.position();
  glm::quat rot = transform_.rotation();
  glm::vec3 scale = transform_.lossyScale();
  detach();
  attach(parent, parent ? parent->scene_ : scene_);
  if (keepWorldPose) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    // The local scale is the world scale divided by the parent's, axis by axis: 6 under a parent
    // of 2 becomes 3. Where the parent's axis is 0 the world value is stored undivided.
    glm::vec3 ps = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
    transform_.setLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                       ps.z != 0 ? scale.z / ps.z : scale.z));
  }
  if (!constructing_) propagateActive(parent ? parent->activeInHierarchy_ : true);
}

namespace {
// Searches from the back, where the newest objects are.
void eraseOne(std::vector<GameObject*>& list, GameObject* o) {
  auto it = std::find(list.rbegin(), list.rend(), o);
  // base() of a reverse iterator points one past its element, hence the std::next. Erasing keeps
  // the order of the remaining siblings, which searches depend on.
  if (it != list.rend()) list.erase(std::next(it).base());
}
}  // namespace

void GameObject::attach(GameObject* parent, Scene* scene) {
  parent_ = parent;
  transform_.parent_ = parent ? &parent->transform_ : nullptr;
  transform_.invalidate();
  if (parent) {
    parent->children_.push_back(this);
  } else {
    scene->roots_.push_back(this);
  }
  // Descendants keep their parent links through a move, so only their scene_ needs rewriting.
  std::vector<GameObject*> subtree{this};
  while (!subtree.empty()) {
    GameObject* x = subtree.back();
    subtree.pop_back();
    x->scene_ = scene;
    subtree.insert(subtree.end(), x->children_.begin(), x->children_.end());
  }
}

void GameObject::detach() {
  if (parent_) {
    eraseOne(parent_->children_, this);
  } else if (scene_) {
    eraseOne(scene_->roots_, this);
  }
  parent_ = nullptr;
  transform_.parent_ = nullptr;
  transform_.invalidate();
}

void GameObject::propagateActive(bool parentActive) {
  const bool active = parentActive && activeSelf_;
  // No change here means none below: a child whose own flag is off stays inactive when its parent
  // is shown, and its subtree is left alone.
  if (active == activeInHierarchy_ || constructing_) return;
  // Set before the components' steps run, so they see the new state.
  activeInHierarchy_ = active;
  // Components may add components or children while we walk: index loops and child snapshots.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (active) {
      if (!activeInHierarchy_) return;  // an earlier component hid the object again
      world_->componentBecameActive(c);
    } else {
      if (!c.routines_.empty()) world_->scheduler().stopAll(c);
      world_->componentBecameInactive(c);
    }
  }
  std::vector<GameObject*> children = children_;
  for (GameObject* child : children) {
    // A component's step may have moved this child elsewhere since the snapshot was taken.
    if (child->parent_ != this) continue;
    // Passes the member, not the local `active`, as a step may have changed the state meanwhile.
    child->propagateActive(activeInHierarchy_);
  }
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "/A//B" works like "A/B".
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (GameObject* c : at->children_)
      if (c->name_ == part) {
        // Takes the first child of that name and never goes back: with two children "A" of which
        // only the second holds "B", "A/B" finds nothing.
        next = c;
        break;
      }
    at = next;
  }
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

std::string GameObject::path() const {
  std::string p;
  for (const GameObject* o = this; o; o = o->parent_) p = "/" + o->name_ + p;
  return p;
}

bool GameObject::isWithin(const GameObject& ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Component* GameObject::addComponent(const ClassInfo& cls) {
  assert(cls.canCreate() && "addComponent needs a registered, default-constructible component class");
  std::unique_ptr<Component> c = cls.create();
  Component* raw = c.get();
  raw->owner_ = this;
  raw->transform_ = &transform_;
  raw->time_ = &world_->time();
  raw->classInfo_ = &cls;
  components_.push_back(std::move(c));
  // On a hidden or unfinished object the component is only stored. The links above are set first
  // because the lifecycle steps use them.
  if (!constructing_ && activeInHierarchy_) world_->componentBecameActive(*raw);
  return raw;
}

Component* GameObject::getComponent(const ClassInfo& cls) const {
  for (auto& c : components_)
    if (c->classInfo().isA(cls)) return c.get();
  return nullptr;
}

}  // namespace dq
