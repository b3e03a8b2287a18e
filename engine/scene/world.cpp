/*
 * Runs each frame as a fixed sequence and takes components from waking to destruction.
 * componentBecameActive runs awake and onEnable and queues the first start; after start a
 * component enters the per-step lists that runList walks. Removal only nulls a list slot, so
 * indices hold while a loop runs, and compactLists closes the gaps later. Calls to destroy are
 * queued as Refs and carried out by flushDestroyQueue. Scene builders and instantiate make objects
 * unbuilt, and activateBuilt then wakes the whole tree.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "engine/core/log.h"
#include "engine/reflect/class_info.h"

namespace dq {
namespace {
constexpr int kMaxPhysicsStepsPerFrame = 100;  // a very long frame drops the rest of its physics
}  // namespace

World::World() = default;

World::~World() {
  // Destruction steps run here, while the World's members still exist, unless the host has already
  // shut it down.
  if (!shutDown_) shutdown();
}

// ---------------------------------------------------------------------------------------------
// The frame. This is the one place where the order of the steps is written down.
// ---------------------------------------------------------------------------------------------
void World::step(double realDelta) {
  // Counted before the scene switch, because switchPending measures a background load's wait in
  // frames.
  ++time_.frameCount;
  // 1. Scene switch asked for during the previous frame.
  scenes_.switchPending();
  // 2. Input.
  for (Subsystem* s : subsystems_) s->beginFrame();
  deliverApplicationPause();
  // 3. Time.
  time_.unscaledDeltaTime = float(realDelta);
  // Game time advances by the scaled delta, real time by the raw one: a 0.02 s frame at scale 0.5
  // adds 0.01 to time and 0.02 to realtimeSinceStartup.
  time_.deltaTime = float(realDelta * time_.timeScale);
  time_.time += double(time_.deltaTime);
  time_.realtimeSinceStartup += realDelta;
  // 4. First-run steps.
  runStarts();
  // 5. Physics steps.
  fixedAccumulator_ += double(time_.deltaTime);
  int steps = 0;
  const float frameDelta = time_.deltaTime;
  // With a fixed step of 0.02 and 0.005 left over, a 0.05 s frame brings the accumulator to 0.055:
  // two steps run and 0.015 carries over. The epsilon lets a step through when rounding leaves the
  // sum just short. A fixed step of zero runs no physics.
  while (fixedAccumulator_ + Scheduler::kTimeEpsilon >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    // The step after the limit does not run and the backlog is dropped, so one long frame does not
    // burden the next ones.
    if (++steps > kMaxPhysicsStepsPerFrame) {
      fixedAccumulator_ = 0;
      break;
    }
    time_.inFixedStep = true;
    // Code in a physics step reads the fixed step through deltaTime; the frame's own delta is put
    // back after each one, as the later steps of the frame need it.
    time_.deltaTime = time_.fixedDeltaTime;
    runList(Step::Fixed);
    for (Subsystem* s : subsystems_) s->physicsStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  // 6. Delayed calls.
  invoker_.run();
  // 7. Frame steps.
  runList(Step::Update);
  // 8. Routines.
  scheduler_.resumeFrame();
  // 9. Tweens.
  tweens_.update();
  // 10. Late frame steps.
  runList(Step::Late);
  // 11. Drawing, then the interface drawing step.
  for (Subsystem* s : subsystems_) s->draw();
  runList(Step::Gui);
  // 12. End of frame.
  scheduler_.resumeEndOfFrame();
  // Flushed after the end-of-frame routines, which may still destroy things, and before
  // compacting, since destruction leaves more null slots.
  flushDestroyQueue();
  compactLists();
  for (Subsystem* s : subsystems_) s->endFrame();
}

void World::deliverApplicationPause() {
  // Pausing and resuming between two deliveries leaves both flags equal, so nothing is sent.
  if (applicationPausePending_ == applicationPaused_) return;
  applicationPaused_ = applicationPausePending_;
  // Collected first: a component that answers may show, hide or add objects.
  std::vector<Ref<Component>> listeners;
  forEachObject([&](GameObject& o) {
    if (o.activeInHierarchy())
      for (auto& c : o.components())
        if (c->isActiveAndEnabled()) listeners.emplace_back(c.get());
    return true;
  });
  // Checked again before each call, since an earlier listener may have disabled or destroyed this
  // one.
  for (auto& c : listeners)
    if (Component* live = c.get(); live && live->isActiveAndEnabled()) live->onApplicationPause(applicationPaused_);
}

// A negative scale becomes 0: game time can stop but not run backwards.
void World::setTimeScale(float scale) { time_.timeScale = std::max(0.0f, scale); }

void World::shutdown() {
  if (shutDown_) return;
  quitting_ = true;  // before any destruction step, so they can tell quitting from play
  // The persistent scene comes last in this order, so its objects outlive those of the loaded
  // scene.
  for (Scene* s : scenes_.scenesInOrder()) destroySceneObjects(*s);
  flushDestroyQueue();
  shutDown_ = true;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------
void World::componentBecameActive(Component& c) {
  GameObject& o = *c.owner_;
  // awake runs once and does not wait for enabled_, so a disabled component on an active object
  // still gets it.
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
    // awake may have destroyed the component or hidden its object, and then onEnable must not
    // follow.
    if (c.destroyed_ || !o.activeInHierarchy_) return;
  }
  if (!c.enabled_ || c.live_ || !o.activeInHierarchy_) return;
  // Set before onEnable, so that disabling the component from inside it finds it live and runs
  // onDisable.
  c.live_ = true;
  c.onEnable();
  if (!c.live_) return;  // disabled itself in onEnable
  if (!c.started_) {
    // Keeps a component that is disabled and enabled again before its start from being queued
    // twice.
    if (!c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.emplace_back(&c);
    }
  } else {
    addToLists(c);
  }
}

void World::componentBecameInactive(Component& c) {
  if (!c.live_) return;
  // Cleared before onDisable, so a nested call returns at once and the disabled step runs only
  // once per enabling.
  c.live_ = false;
  removeFromLists(c);
  c.onDisable();
}

void World::addToLists(Component& c) {
  // Bit s of the mask puts the component in list s. listSlot_ remembers its index there, or -1
  // when absent, so adding twice does nothing and removal needs no search.
  const uint8_t mask = c.classInfo_->stepMask();
  for (size_t s = 0; s < size_t(Step::Count); ++s) {
    if (!(mask & (1u << s)) || c.listSlot_[s] >= 0) continue;
    c.listSlot_[s] = int32_t(lists_[s].size());
    lists_[s].push_back(&c);
  }
}

void World::removeFromLists(Component& c) {
  for (size_t s = 0; s < size_t(Step::Count); ++s) {
    if (c.listSlot_[s] < 0) continue;
    lists_[s][size_t(c.listSlot_[s])] = nullptr;
    c.listSlot_[s] = -1;
    listsDirty_ = true;
  }
}

// Closes the gaps while keeping the order: [A, null, C] becomes [A, C] and C's slot goes from 2 to
// 1. Entries move, so this must not run while runHooks walks a list.
void World::compactLists() {
  if (!listsDirty_) return;
  for (size_t s = 0; s < size_t(Step::Count); ++s) {
    auto& list = lists_[s];
    size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->listSlot_[s] = int32_t(out);
      list[out++] = c;
    }
    list.resize(out);
  }
  listsDirty_ = false;
}

void World::runStarts() {
  if (startQueue_.empty()) return;
  std::vector<Ref<Component>> queue;
  // Taken out first, so components that become active during a start wait for the next frame.
  queue.swap(startQueue_);
  for (auto& ref : queue) {
    Component* c = ref.get();
    if (!c) continue;  // destroyed while it waited
    // Cleared before the checks below, otherwise a component disabled while waiting could not be
    // queued again.
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;  // a disabled one is queued again when enabled
    // Set before the call, so a component that is disabled and enabled inside start joins the
    // lists directly and does not start twice.
    c->started_ = true;
    c->start();
    if (c->live_) addToLists(*c);
  }
}

namespace {
// One loop for every step list; the hook is a template argument so the call stays a plain
// virtual call. The list is walked over the size it had when the step began: components added
// during the loop run from the next frame, removed ones left a null.
template <void (Component::*Hook)()>
void runHooks(std::vector<Component*>& list) {
  const size_t count = list.size();
  // Walked by index, because a hook that activates a component may grow the list and move its
  // storage.
  for (size_t i = 0; i < count; ++i)
    if (Component* c = list[i]) (c->*Hook)();
}
}  // namespace

void World::runList(Step step) {
  auto& list = lists_[size_t(step)];
  switch (step) {
    case Step::Fixed: runHooks<&Component::fixedUpdate>(list); break;
    case Step::Update: runHooks<&Component::update>(list); break;
    case Step::Late: runHooks<&Component::lateUpdate>(list); break;
    case Step::Gui: runHooks<&Component::onGUI>(list); break;
    case Step::Count: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------
GameObject& World::createGameObject(std::string name, GameObject* parent) {
  // During a scene build the new object stays unbuilt, and SceneManager wakes it after the old
  // scene is gone.
  if (Scene* building = scenes_.building()) return createUnbuilt(std::move(name), parent, building);
  auto* o = new GameObject(*this, std::move(name));
  ++objectCount_;
  o->attach(parent, parent ? parent->scene_ : activeScene());
  // Under an inactive parent the new object starts inactive too.
  o->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  return *o;
}

GameObject& World::createUnbuilt(std::string name, GameObject* parent, Scene* scene) {
  auto* o = new GameObject(*this, std::move(name));
  ++objectCount_;
  o->constructing_ = true;
  o->attach(parent, parent ? parent->scene_ : (scene ? scene : activeScene()));
  return *o;
}

void World::activateBuilt(GameObject& root) {
  std::vector<GameObject*> all;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    all.push_back(&o);
    for (GameObject* c : o.children_) collect(*c);
  };
  collect(root);
  // Cleared for the whole tree before the first awake, so early steps do not meet relatives still
  // marked as under construction.
  for (GameObject* o : all) o->constructing_ = false;
  root.activeInHierarchy_ = false;
  // Without a parent the root is treated as if under an active one.
  root.propagateActive(root.parent_ ? root.parent_->activeInHierarchy_ : true);
}

// Runs no disabled or destruction steps, because nothing in this tree was ever woken. The root
// leaves its scene first, then children are freed before their parents.
void World::discardBuilt(GameObject& root) {
  root.detach();
  std::function<void(GameObject*)> free = [&](GameObject* o) {
    for (GameObject* c : o->children_) free(c);
    o->components_.clear();
    --objectCount_;
    delete o;
  };
  free(&root);
}

void World::destroySceneObjects(Scene& scene) {
  scene.destroyRoots([this](GameObject& root) { destroyNow(root); });
}

void World::unloadScenes(const std::vector<Scene*>& scenes) {
  for (Scene* s : scenes) destroySceneObjects(*s);
  // Destruction steps may have queued objects of scenes that stay, such as the persistent one;
  // those go now instead of at the end of the frame.
  flushDestroyQueue();
  compactLists();
}

void World::scenesUnloaded() {
  for (Subsystem* s : subsystems_) s->sceneUnloaded();
}

void World::destroy(GameObject& object) {
  // The flag keeps an object from being queued twice.
  if (object.pendingDestroy_) return;
  object.pendingDestroy_ = true;
  destroyQueue_.emplace_back(&object);
}

// A component may be queued twice: it is freed on the first entry, and the second Ref then gives
// null.
void World::destroy(Component& component) { componentDestroyQueue_.emplace_back(&component); }

void World::flushDestroyQueue() {
  // Destruction steps may destroy more; keep going until nothing is left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Both queues are swapped out before they are walked, because destruction steps may add to
    // them. Those additions are handled in the next round.
    std::vector<Ref<Component>> comps;
    comps.swap(componentDestroyQueue_);
    for (auto& r : comps)
      if (Component* c = r.get()) destroyComponentNow(*c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyQueue_);
    for (auto& r : objs)
      if (GameObject* o = r.get()) destroyNow(*o);
  }
}

void World::runDestructionSteps(Component& c) {
  // Routines stop first, so none is left to resume once the component has been disabled and
  // destroyed.
  if (!c.routines_.empty()) scheduler_.stopAll(c);
  componentBecameInactive(c);
  // Only a component whose creation step ran gets a destruction step.
  if (c.awoken_ && !c.destroyed_) {
    // Set before onDestroy, so a nested pass through here cannot call it again.
    c.destroyed_ = true;
    c.onDestroy();
  }
  c.destroyed_ = true;
}

void World::destroyComponentNow(Component& c) {
  runDestructionSteps(c);
  auto& list = c.owner_->components_;
  // Looked up only after the steps, which may have added or removed components. Erasing the entry
  // frees the component.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void World::destroyNow(GameObject& o) {
  // Disabled steps first (parents before children), then destruction steps (children first).
  if (o.activeInHierarchy_) {
    o.propagateActive(false);
  }
  std::function<void(GameObject&)> destroySteps = [&](GameObject& x) {
    // A copy, because a destruction step may move or add children.
    std::vector<GameObject*> children = x.children_;
    for (GameObject* c : children) destroySteps(*c);
    // The size is read anew on each pass, so components added by a destruction step get their
    // steps too.
    for (size_t i = 0; i < x.components_.size(); ++i) runDestructionSteps(*x.components_[i]);
  };
  destroySteps(o);
  // Detached only now, so the steps above still see the object under its parent.
  o.detach();
  std::function<void(GameObject*)> free = [&](GameObject* x) {
    std::vector<GameObject*> children = x->children_;
    for (GameObject* c : children) free(c);
    // A step during destruction may have put a component back into the lists; its slots are nulled
    // so that no list points at freed memory.
    for (auto& c : x->components_) removeFromLists(*c);
    x->components_.clear();
    --objectCount_;
    delete x;
  };
  free(&o);
}

void World::dontDestroyOnLoad(GameObject& object) {
  // The whole hierarchy moves, even when a child is passed, because a scene holds its objects
  // through their roots.
  GameObject& root = *object.root();
  Scene& persistent = scenes_.persistentScene();
  // An object that is already persistent keeps its place among the roots.
  if (root.scene_ == &persistent) return;
  root.detach();
  root.attach(nullptr, &persistent);
}

GameObject& World::instantiate(const GameObject& original) {
  // The copy becomes a root at the original's world position and rotation, even if the original
  // has a parent. Its scale is the original's local one.
  return instantiate(original, original.transform().position(), original.transform().rotation(), nullptr);
}

GameObject& World::instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               GameObject* parent) {
  // Copy the tree unbuilt, remembering old -> new for every object and component, then copy the
  // reflected fields with references inside the tree pointing at the copies.
  std::map<const Object*, Object*> remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<GameObject&(const GameObject&, GameObject*)> copy = [&](const GameObject& src,
                                                                        GameObject* dstParent) -> GameObject& {
    GameObject& dst = createUnbuilt(src.name_, dstParent, dstParent ? dstParent->scene_ : activeScene());
    remap[&src] = &dst;
    dst.setTag(src.tag_);
    // Only recorded here; the steps that depend on it wait for activateBuilt.
    dst.activeSelf_ = src.activeSelf_;
    dst.transform_.setLocalPosition(src.transform_.localPosition());
    dst.transform_.setLocalRotation(src.transform_.localRotation());
    dst.transform_.setLocalScale(src.transform_.localScale());
    for (auto& c : src.components_) {
      // Components of classes that can't be created are left out, and references to them keep
      // pointing at the original.
      if (!c->classInfo().canCreate()) continue;
      Component* nc = dst.addComponent(c->classInfo());
      nc->enabled_ = c->enabled_;
      remap[c.get()] = nc;
      pairs.emplace_back(c.get(), nc);
    }
    for (GameObject* child : src.children_) copy(*child, &dst);
    return dst;
  };
  GameObject& root = copy(original, parent);
  // References to copied objects and components are redirected, while others stay as they are.
  // Lists are rebuilt element by element, nested ones included: [child, outsider] becomes [copy of
  // child, outsider].
  std::function<Value(const Value&)> remapValue = [&](const Value& v) -> Value {
    if (Object* o = v.asObject()) {
      auto it = remap.find(o);
      return it == remap.end() ? v : Value(it->second);
    }
    if (const ValueList* l = v.asList()) {
      ValueList out;
      for (auto& e : *l) out.push_back(remapValue(e));
      return out;
    }
    return v;
  };
  // Runs once the whole tree exists, so a field may refer to an object that was copied later than
  // its owner.
  for (auto& [src, dst] : pairs) {
    for (const FieldInfo* f : src->classInfo().allFields()) {
      // enabled_ was already copied with the component, and fields without a setter can't be
      // written.
      if (!f->set || f->name == "enabled") continue;
      std::string err;
      f->set(dst, remapValue(f->get(const_cast<Component*>(src))), err);
    }
  }
  // Replaces the local pose copied from the original, before activation, so awake already sees the
  // final place.
  root.transform_.setPosition(position);
  root.transform_.setRotation(rotation);
  activateBuilt(root);
  return root;
}

// ---------------------------------------------------------------------------------------------
// Named calls
// ---------------------------------------------------------------------------------------------
bool World::callMethod(Component& component, std::string_view method, const Value& arg, std::string& error) {
  const MethodInfo* m = component.classInfo().method(method);
  if (!m) {
    error = component.classInfo().name() + " has no method '" + std::string(method) + "'";
    return false;
  }
  // Only a surplus argument is refused here; a missing or wrong one is left to the method's own
  // call to report.
  if (m->arg == ArgKind::None && !arg.isNone()) {
    error = component.classInfo().name() + "." + std::string(method) + " takes no argument";
    return false;
  }
  if (!m->call(&component, arg, error)) {
    error = component.classInfo().name() + "." + std::string(method) + ": " + error;
    return false;
  }
  return true;
}

bool World::sendMessage(GameObject& object, std::string_view method, const Value& arg, bool quiet) {
  Ref<GameObject> keep(&object);
  bool any = false;
  // Snapshot: the call may add or remove components.
  std::vector<Ref<Component>> comps;
  for (auto& c : object.components()) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || !c->classInfo().method(method)) continue;
    any = true;
    std::string err;
    // A failed call is logged and still counts as a receiver: true means the method was found, not
    // that it succeeded.
    if (!callMethod(*c, method, arg, err)) Log::warning(err);
  }
  if (!any && !quiet)
    Log::warning("SendMessage " + std::string(method) + " has no receiver on '" + object.name() + "'");
  return any;
}

}  // namespace dq
