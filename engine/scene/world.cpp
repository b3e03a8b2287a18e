#include "engine/scene/world.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/reflect/class_info.h"

namespace dq {
namespace {
constexpr int kMaxPhysicsStepsPerFrame = 100;  // a very long frame drops the rest of its physics
constexpr std::string_view kUntagged = "Untagged";
const char* const kBuiltinTags[] = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player",
                                    "GameController"};
}  // namespace

World::World() {
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  loaded_.push_back(std::make_unique<Scene>("", -1));
  activeScene_ = loaded_.back().get();
  for (const char* t : kBuiltinTags) tags_.emplace_back(t);
}

World::~World() {
  if (!shutDown_) shutdown();
}

// ---------------------------------------------------------------------------------------------
// The frame. This is the one place where the order of the steps is written down.
// ---------------------------------------------------------------------------------------------
void World::step(double realDelta) {
  ++time_.frameCount;
  // 1. Scene switch asked for during the previous frame.
  switchScene();
  // 2. Input.
  for (Subsystem* s : subsystems_) s->beginFrame();
  deliverApplicationPause();
  // 3. Time.
  time_.unscaledDeltaTime = float(realDelta);
  time_.deltaTime = float(realDelta * time_.timeScale);
  time_.time += double(time_.deltaTime);
  time_.realtimeSinceStartup += realDelta;
  // 4. First-run steps.
  runStarts();
  // 5. Physics steps.
  fixedAccumulator_ += double(time_.deltaTime);
  int steps = 0;
  const float frameDelta = time_.deltaTime;
  while (fixedAccumulator_ + Scheduler::kTimeEpsilon >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    if (++steps > kMaxPhysicsStepsPerFrame) {
      fixedAccumulator_ = 0;
      break;
    }
    time_.inFixedStep = true;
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
  flushDestroyQueue();
  compactLists();
  if (prefs_) prefs_->commitPending();
  for (Subsystem* s : subsystems_) s->endFrame();
}

void World::deliverApplicationPause() {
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
  for (auto& c : listeners)
    if (Component* live = c.get(); live && live->isActiveAndEnabled()) live->onApplicationPause(applicationPaused_);
}

void World::setTimeScale(float scale) { time_.timeScale = std::max(0.0f, scale); }

void World::shutdown() {
  if (shutDown_) return;
  quitting_ = true;  // before any destruction step, so they can tell quitting from play
  for (Scene* s : scenesInOrder()) destroySceneObjects(*s);
  flushDestroyQueue();
  if (prefs_) prefs_->commitPending();
  shutDown_ = true;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------
void World::componentBecameActive(Component& c) {
  GameObject& o = *c.owner_;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
    if (c.destroyed_ || !o.activeInHierarchy_) return;
  }
  if (!c.enabled_ || c.live_ || !o.activeInHierarchy_) return;
  c.live_ = true;
  c.onEnable();
  if (!c.live_) return;  // disabled itself in onEnable
  if (!c.started_) {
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
  c.live_ = false;
  removeFromLists(c);
  c.onDisable();
}

void World::propagateActive(GameObject& o, bool parentActive) {
  const bool active = parentActive && o.activeSelf_;
  if (active == o.activeInHierarchy_ || o.constructing_) return;
  o.activeInHierarchy_ = active;
  // Components may add components or children while we walk: index loops and child snapshots.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (active) {
      if (!o.activeInHierarchy_) return;  // an earlier component hid the object again
      componentBecameActive(c);
    } else {
      if (!c.routines_.empty()) scheduler_.stopAll(c);
      componentBecameInactive(c);
    }
  }
  std::vector<GameObject*> children = o.children_;
  for (GameObject* child : children) {
    if (child->parent_ != &o) continue;
    propagateActive(*child, o.activeInHierarchy_);
  }
}

void World::addToLists(Component& c) {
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
  queue.swap(startQueue_);
  for (auto& ref : queue) {
    Component* c = ref.get();
    if (!c) continue;  // destroyed while it waited
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;  // a disabled one is queued again when enabled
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
  if (building_) return createUnbuilt(std::move(name), parent, building_);
  auto* o = new GameObject(*this, std::move(name));
  ++objectCount_;
  attachTo(*o, parent, parent ? parent->scene_ : activeScene_);
  o->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  return *o;
}

GameObject& World::createUnbuilt(std::string name, GameObject* parent, Scene* scene) {
  auto* o = new GameObject(*this, std::move(name));
  ++objectCount_;
  o->constructing_ = true;
  attachTo(*o, parent, parent ? parent->scene_ : (scene ? scene : activeScene_));
  return *o;
}

void World::activateBuilt(GameObject& root) {
  std::vector<GameObject*> all;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    all.push_back(&o);
    for (GameObject* c : o.children_) collect(*c);
  };
  collect(root);
  for (GameObject* o : all) o->constructing_ = false;
  root.activeInHierarchy_ = false;
  propagateActive(root, root.parent_ ? root.parent_->activeInHierarchy_ : true);
}

void World::discardBuilt(GameObject& root) {
  detach(root);
  std::function<void(GameObject*)> free = [&](GameObject* o) {
    for (GameObject* c : o->children_) free(c);
    o->components_.clear();
    --objectCount_;
    delete o;
  };
  free(&root);
}

void World::attachTo(GameObject& o, GameObject* parent, Scene* scene) {
  o.parent_ = parent;
  o.transform_.parent_ = parent ? &parent->transform_ : nullptr;
  o.transform_.invalidate();
  if (parent) {
    parent->children_.push_back(&o);
  } else {
    scene->roots_.push_back(&o);
  }
  std::function<void(GameObject&)> setScene = [&](GameObject& x) {
    x.scene_ = scene;
    for (GameObject* c : x.children_) setScene(*c);
  };
  setScene(o);
}

void World::destroySceneObjects(Scene& scene) {
  // Roots go front to back. The list is taken out of the scene first, so each root's detach has
  // nothing to search; objects made by destruction steps meanwhile go in the next round.
  while (!scene.roots_.empty()) {
    std::vector<Ref<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
    scene.roots_.clear();
    for (auto& r : roots)
      if (GameObject* o = r.get(); o && o->scene_ == &scene) destroyNow(*o);
  }
}

namespace {
// Searches from the back, where the newest objects are.
void eraseOne(std::vector<GameObject*>& list, GameObject* o) {
  auto it = std::find(list.rbegin(), list.rend(), o);
  if (it != list.rend()) list.erase(std::next(it).base());
}
}  // namespace

void World::detach(GameObject& o) {
  if (o.parent_) {
    eraseOne(o.parent_->children_, &o);
  } else if (o.scene_) {
    eraseOne(o.scene_->roots_, &o);
  }
  o.parent_ = nullptr;
  o.transform_.parent_ = nullptr;
  o.transform_.invalidate();
}

void World::destroy(GameObject& object) {
  if (object.pendingDestroy_) return;
  object.pendingDestroy_ = true;
  destroyQueue_.emplace_back(&object);
}

void World::destroy(Component& component) { componentDestroyQueue_.emplace_back(&component); }

void World::flushDestroyQueue() {
  // Destruction steps may destroy more; keep going until nothing is left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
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
  if (!c.routines_.empty()) scheduler_.stopAll(c);
  componentBecameInactive(c);
  // Only a component whose creation step ran gets a destruction step.
  if (c.awoken_ && !c.destroyed_) {
    c.destroyed_ = true;
    c.onDestroy();
  }
  c.destroyed_ = true;
}

void World::destroyComponentNow(Component& c) {
  runDestructionSteps(c);
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void World::destroyNow(GameObject& o) {
  // Disabled steps first (parents before children), then destruction steps (children first).
  if (o.activeInHierarchy_) {
    propagateActive(o, false);
  }
  std::function<void(GameObject&)> destroySteps = [&](GameObject& x) {
    std::vector<GameObject*> children = x.children_;
    for (GameObject* c : children) destroySteps(*c);
    for (size_t i = 0; i < x.components_.size(); ++i) runDestructionSteps(*x.components_[i]);
  };
  destroySteps(o);
  detach(o);
  std::function<void(GameObject*)> free = [&](GameObject* x) {
    std::vector<GameObject*> children = x->children_;
    for (GameObject* c : children) free(c);
    for (auto& c : x->components_) removeFromLists(*c);
    x->components_.clear();
    --objectCount_;
    delete x;
  };
  free(&o);
}

void World::dontDestroyOnLoad(GameObject& object) {
  GameObject& root = *object.root();
  if (root.scene_ == persistent_.get()) return;
  detach(root);
  attachTo(root, nullptr, persistent_.get());
}

GameObject& World::instantiate(const GameObject& original) {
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
    GameObject& dst = createUnbuilt(src.name_, dstParent, dstParent ? dstParent->scene_ : activeScene_);
    remap[&src] = &dst;
    dst.setTag(src.tag_);
    dst.activeSelf_ = src.activeSelf_;
    dst.transform_.setLocalPosition(src.transform_.localPosition());
    dst.transform_.setLocalRotation(src.transform_.localRotation());
    dst.transform_.setLocalScale(src.transform_.localScale());
    for (auto& c : src.components_) {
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
  for (auto& [src, dst] : pairs) {
    for (const FieldInfo* f : src->classInfo().allFields()) {
      if (!f->set || f->name == "enabled") continue;
      std::string err;
      f->set(dst, remapValue(f->get(const_cast<Component*>(src))), err);
    }
  }
  root.transform_.setPosition(position);
  root.transform_.setRotation(rotation);
  activateBuilt(root);
  return root;
}

// ---------------------------------------------------------------------------------------------
// Search
// ---------------------------------------------------------------------------------------------
std::vector<Scene*> World::scenesInOrder() const {
  std::vector<Scene*> out;
  for (auto& s : loaded_) out.push_back(s.get());
  out.push_back(persistent_.get());
  return out;
}

void World::forEachIn(const GameObject& o, const std::function<bool(GameObject&)>& visit, bool& go) const {
  if (!go) return;
  if (!visit(const_cast<GameObject&>(o))) {
    go = false;
    return;
  }
  for (GameObject* c : o.children_) forEachIn(*c, visit, go);
}

void World::forEachObject(const std::function<bool(GameObject&)>& visit) const {
  bool go = true;
  for (Scene* s : scenesInOrder()) {
    for (GameObject* r : s->roots_) {
      if (r->constructing_) continue;
      forEachIn(*r, visit, go);
      if (!go) return;
    }
  }
}

Component* World::findObjectOfType(const ClassInfo& cls, bool includeInactive) const {
  Component* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (!includeInactive && !o.activeInHierarchy()) return true;
    found = o.getComponent(cls);
    return found == nullptr;
  });
  return found;
}

std::vector<Component*> World::findObjectsOfType(const ClassInfo& cls, bool includeInactive) const {
  std::vector<Component*> out;
  forEachObject([&](GameObject& o) {
    if (includeInactive || o.activeInHierarchy())
      for (auto& c : o.components())
        if (c->classInfo().isA(cls)) out.push_back(c.get());
    return true;
  });
  return out;
}

GameObject* World::findWithTag(std::string_view tag) const {
  const std::vector<GameObject*> found = taggedInOrder(tag, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> World::findGameObjectsWithTag(std::string_view tag) const {
  return taggedInOrder(tag, false);
}

void World::retag(GameObject& o, std::string tag) {
  if (o.tagSlot_ >= 0) unindexTag(o);
  o.tag_ = std::move(tag);
  if (o.tag_ == kUntagged) return;
  auto it = tagged_.find(std::string_view(o.tag_));
  if (it == tagged_.end()) it = tagged_.emplace(o.tag_, std::vector<GameObject*>()).first;
  o.tagSlot_ = int32_t(it->second.size());
  it->second.push_back(&o);
}

void World::unindexTag(GameObject& o) {
  auto it = tagged_.find(std::string_view(o.tag_));
  assert(it != tagged_.end() && size_t(o.tagSlot_) < it->second.size() && it->second[size_t(o.tagSlot_)] == &o);
  std::vector<GameObject*>& list = it->second;
  GameObject* last = list.back();
  list[size_t(o.tagSlot_)] = last;
  last->tagSlot_ = o.tagSlot_;
  list.pop_back();
  o.tagSlot_ = -1;
}

std::vector<GameObject*> World::taggedInOrder(std::string_view tag, bool firstOnly) const {
  std::vector<GameObject*> out;
  if (tag == kUntagged) {  // nearly everything: walk the scenes as before
    forEachObject([&](GameObject& o) {
      if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
      return !firstOnly || out.empty();
    });
    return out;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  // Each active object's place in the walk of forEachObject: its scene's place in the search
  // order, then its root's place among the roots, then each ancestor's among its siblings.
  const std::vector<Scene*> scenes = scenesInOrder();
  std::vector<std::pair<std::vector<uint32_t>, GameObject*>> keyed;
  std::vector<const GameObject*> chain;
  for (GameObject* o : it->second) {
    if (!o->activeInHierarchy_) continue;
    chain.clear();
    for (const GameObject* a = o; a; a = a->parent_) chain.push_back(a);
    const GameObject& root = *chain.back();
    if (root.constructing_) continue;
    const auto scene = std::find(scenes.begin(), scenes.end(), root.scene_);
    if (scene == scenes.end()) continue;
    const auto& roots = (*scene)->roots_;
    const auto rootAt = std::find(roots.begin(), roots.end(), &root);
    if (rootAt == roots.end()) continue;
    std::vector<uint32_t> key{uint32_t(scene - scenes.begin()), uint32_t(rootAt - roots.begin())};
    for (size_t i = chain.size() - 1; i > 0; --i) {
      const auto& siblings = chain[i]->children_;
      key.push_back(uint32_t(std::find(siblings.begin(), siblings.end(), chain[i - 1]) - siblings.begin()));
    }
    keyed.emplace_back(std::move(key), o);
  }
  // A key that is a prefix of another is an ancestor, which the walk visits first.
  const auto before = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (firstOnly && !keyed.empty()) {
    out.push_back(std::min_element(keyed.begin(), keyed.end(), before)->second);
    return out;
  }
  std::sort(keyed.begin(), keyed.end(), before);
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(k.second);
  return out;
}

GameObject* World::findByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (Scene* s : scenesInOrder()) {
    for (GameObject* r : s->roots_) {
      if (r->constructing_ || r->name() != rootName) continue;
      if (rest.empty()) return r;
      if (GameObject* g = r->find(rest)) return g;
    }
  }
  return nullptr;
}

GameObject* World::find(std::string_view nameOrPath) const {
  if (!nameOrPath.empty() && nameOrPath.front() == '/') {
    GameObject* g = findByPath(nameOrPath);
    return g && g->activeInHierarchy() ? g : nullptr;
  }
  GameObject* found = nullptr;
  const bool isPath = nameOrPath.find('/') != std::string_view::npos;
  const std::string suffix = isPath ? "/" + std::string(nameOrPath) : std::string();
  forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    if (isPath) {
      std::string p = o.path();  // "A/B" matches the end of a path
      if (p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0) found = &o;
    } else if (o.name() == nameOrPath) {
      found = &o;
    }
    return found == nullptr;
  });
  return found;
}

void World::addTag(std::string tag) {
  if (!isKnownTag(tag)) tags_.push_back(std::move(tag));
}

bool World::isKnownTag(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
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
    if (!callMethod(*c, method, arg, err)) Log::warning(err);
  }
  if (!any && !quiet)
    Log::warning("SendMessage " + std::string(method) + " has no receiver on '" + object.name() + "'");
  return any;
}

// ---------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------
void World::addScene(std::string name, SceneBuilder builder) {
  sceneNames_.push_back(std::move(name));
  sceneBuilders_.push_back(std::move(builder));
}

int World::sceneIndex(std::string_view name) const {
  for (size_t i = 0; i < sceneNames_.size(); ++i)
    if (sceneNames_[i] == name) return int(i);
  return -1;
}

bool World::loadScene(std::string_view name) {
  if (sceneIndex(name) < 0) {
    Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the scene list");
    return false;
  }
  pendingLoad_ = std::string(name);
  return true;
}

bool World::loadScene(int index) {
  if (index < 0 || size_t(index) >= sceneNames_.size()) {
    Log::error("Scene with index " + std::to_string(index) + " couldn't be loaded: not in the scene list");
    return false;
  }
  pendingLoad_ = sceneNames_[size_t(index)];
  return true;
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoad>();
  op->name = std::string(name);
  if (sceneIndex(name) < 0) {
    Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the scene list");
    op->isDone = true;
    return op;
  }
  pendingAsync_ = op;
  asyncFrame_ = time_.frameCount;
  return op;
}

bool World::loadSceneNow(std::string_view name, std::string& error) {
  if (sceneIndex(name) < 0) {
    error = "scene '" + std::string(name) + "' is not in the scene list";
    return false;
  }
  return buildScene(std::string(name), error);
}

void World::switchScene() {
  std::string name;
  if (!pendingLoad_.empty()) {
    name.swap(pendingLoad_);
  } else if (pendingAsync_) {
    // Ready one frame after the request, switched the frame after that.
    int64_t waited = time_.frameCount - asyncFrame_;
    if (waited < 2) {
      pendingAsync_->progress = 0.9f;
      return;
    }
    name = pendingAsync_->name;
  } else {
    return;
  }
  std::string error;
  if (!buildScene(name, error)) Log::error(error);
  if (pendingAsync_ && pendingAsync_->name == name) {
    pendingAsync_->progress = 1.0f;
    pendingAsync_->isDone = true;
    pendingAsync_.reset();
  }
}

bool World::buildScene(const std::string& name, std::string& error) {
  const int index = sceneIndex(name);
  auto scene = std::make_unique<Scene>(name, index);
  // Build the new scene without running any step, so a refused load leaves the old one running.
  building_ = scene.get();
  bool ok = sceneBuilders_[size_t(index)](*this, *scene, error);
  building_ = nullptr;
  if (!ok) {
    std::vector<GameObject*> roots = scene->roots_;
    for (GameObject* r : roots) discardBuilt(*r);
    if (error.empty()) error = "scene '" + name + "' refused to load";
    lastLoadError_ = error;
    return false;
  }
  lastLoadError_.clear();
  // The old scene's objects get their disabled and destruction steps; persistent ones stay.
  for (auto& s : loaded_) destroySceneObjects(*s);
  flushDestroyQueue();
  compactLists();
  loaded_.clear();
  loaded_.push_back(std::move(scene));
  activeScene_ = loaded_.back().get();
  for (Subsystem* s : subsystems_) s->sceneUnloaded();
  std::vector<GameObject*> roots = activeScene_->roots_;
  for (GameObject* r : roots) activateBuilt(*r);
  return true;
}

}  // namespace dq
