/*
 * Finds objects and components by walking the scene trees, or, for tags, through an index of the
 * tagged objects. forEachObject is the walk behind the type and name searches: scene by scene,
 * root by root, parents before children, until the visitor returns false. The index lists are
 * unordered, so taggedInOrder works out each object's place in that walk and sorts by it.
 * GameObject stores the slot that indexTag returns and must update it whenever unindexTag moves an
 * object.
 */
#include "engine/scene/object_search.h"

#include <algorithm>
#include <cassert>

#include "engine/reflect/class_info.h"
#include "engine/scene/scene_manager.h"

namespace dq {
namespace {
constexpr std::string_view kUntagged = "Untagged";
const char* const kBuiltinTags[] = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player",
                                    "GameController"};

// `go` is shared by the whole recursion, so one false from the visitor ends every level. The loop
// runs over the live child list, so a visitor must not add or remove children.
void forEachIn(GameObject& o, const std::function<bool(GameObject&)>& visit, bool& go) {
  if (!go) return;
  if (!visit(o)) {
    go = false;
    return;
  }
  for (GameObject* c : o.children()) forEachIn(*c, visit, go);
}
}  // namespace

ObjectSearch::ObjectSearch(const SceneManager& scenes) : scenes_(scenes) {
  for (const char* t : kBuiltinTags) tags_.emplace_back(t);
}

void ObjectSearch::forEachObject(const std::function<bool(GameObject&)>& visit) const {
  bool go = true;
  for (Scene* s : scenes_.scenesInOrder()) {
    for (GameObject* r : s->roots()) {
      if (r->isBeingBuilt()) continue;
      forEachIn(*r, visit, go);
      if (!go) return;
    }
  }
}

Component* ObjectSearch::findObjectOfType(const ClassInfo& cls, bool includeInactive) const {
  Component* found = nullptr;
  forEachObject([&](GameObject& o) {
    // True means carry on: an inactive object is passed over, not the end of the search.
    if (!includeInactive && !o.activeInHierarchy()) return true;
    found = o.getComponent(cls);
    return found == nullptr;
  });
  return found;
}

std::vector<Component*> ObjectSearch::findObjectsOfType(const ClassInfo& cls, bool includeInactive) const {
  std::vector<Component*> out;
  forEachObject([&](GameObject& o) {
    if (includeInactive || o.activeInHierarchy())
      for (auto& c : o.components())
        if (c->classInfo().isA(cls)) out.push_back(c.get());
    return true;
  });
  return out;
}

GameObject* ObjectSearch::findWithTag(std::string_view tag) const {
  const std::vector<GameObject*> found = taggedInOrder(tag, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> ObjectSearch::findGameObjectsWithTag(std::string_view tag) const {
  return taggedInOrder(tag, false);
}

int32_t ObjectSearch::indexTag(const std::string& tag, GameObject& object) {
  assert(tag != kUntagged);
  auto it = tagged_.find(std::string_view(tag));
  if (it == tagged_.end()) it = tagged_.emplace(tag, std::vector<GameObject*>()).first;
  it->second.push_back(&object);
  return int32_t(it->second.size() - 1);
}

GameObject* ObjectSearch::unindexTag(std::string_view tag, int32_t slot) {
  auto it = tagged_.find(tag);
  assert(it != tagged_.end() && slot >= 0 && size_t(slot) < it->second.size());
  std::vector<GameObject*>& list = it->second;
  GameObject* last = list.back();
  // Removal in constant time: from [A, B, C], slot 0 leaves [C, B] and returns C, whose slot is
  // now 0. Slot 2 writes C over itself, leaves [A, B] and returns nullptr, as 2 is no longer below
  // the size.
  list[size_t(slot)] = last;
  // An emptied list stays in the map; a search for its tag then simply returns no objects.
  list.pop_back();
  return size_t(slot) < list.size() ? last : nullptr;
}

std::vector<GameObject*> ObjectSearch::taggedInOrder(std::string_view tag, bool firstOnly) const {
  std::vector<GameObject*> out;
  // Untagged objects are not in the index, so only the walk can find them.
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
  const std::vector<Scene*> scenes = scenes_.scenesInOrder();
  std::vector<std::pair<std::vector<uint32_t>, GameObject*>> keyed;
  std::vector<const GameObject*> chain;
  for (GameObject* o : it->second) {
    if (!o->activeInHierarchy()) continue;
    chain.clear();
    for (const GameObject* a = o; a; a = a->parent()) chain.push_back(a);
    const GameObject& root = *chain.back();
    // This check and the two `continue` tests below drop objects that forEachObject would not
    // reach either.
    if (root.isBeingBuilt()) continue;
    const auto scene = std::find(scenes.begin(), scenes.end(), root.scene());
    if (scene == scenes.end()) continue;
    const auto& roots = (*scene)->roots();
    const auto rootAt = std::find(roots.begin(), roots.end(), &root);
    if (rootAt == roots.end()) continue;
    // Example: the first child of the third root in the first scene has the key {0, 2, 0}. It
    // sorts before its own second child {0, 2, 0, 1} and before the next root {0, 3}.
    std::vector<uint32_t> key{uint32_t(scene - scenes.begin()), uint32_t(rootAt - roots.begin())};
    // chain runs from the object up to its root, so reading it backwards gives the steps down. For
    // a root it has one entry and the loop adds nothing.
    for (size_t i = chain.size() - 1; i > 0; --i) {
      const auto& siblings = chain[i]->children();
      key.push_back(uint32_t(std::find(siblings.begin(), siblings.end(), chain[i - 1]) - siblings.begin()));
    }
    keyed.emplace_back(std::move(key), o);
  }
  // A key that is a prefix of another is an ancestor, which the walk visits first.
  const auto before = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (firstOnly && !keyed.empty()) {
    // The smallest key is enough for the first object, which saves the sort.
    out.push_back(std::min_element(keyed.begin(), keyed.end(), before)->second);
    return out;
  }
  std::sort(keyed.begin(), keyed.end(), before);
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(k.second);
  return out;
}

GameObject* ObjectSearch::findByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  // "/A/B/C" splits into root "A" and rest "B/C"; "/A" and "/A/" leave the rest empty and match
  // the root itself.
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (Scene* s : scenes_.scenesInOrder()) {
    for (GameObject* r : s->roots()) {
      if (r->isBeingBuilt() || r->name() != rootName) continue;
      if (rest.empty()) return r;
      // Several roots may share a name, so a root without the rest of the path does not end the
      // search.
      if (GameObject* g = r->find(rest)) return g;
    }
  }
  return nullptr;
}

GameObject* ObjectSearch::find(std::string_view nameOrPath) const {
  if (!nameOrPath.empty() && nameOrPath.front() == '/') {
    GameObject* g = findByPath(nameOrPath);
    // findByPath also returns hidden objects, so the active check is made here, on its first match
    // only.
    return g && g->activeInHierarchy() ? g : nullptr;
  }
  GameObject* found = nullptr;
  const bool isPath = nameOrPath.find('/') != std::string_view::npos;
  // The leading slash makes the match begin at a whole name: "A/B" fits "/X/A/B" but not "/XA/B".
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

void ObjectSearch::addTag(std::string tag) {
  if (!isKnownTag(tag)) tags_.push_back(std::move(tag));
}

bool ObjectSearch::isKnownTag(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

}  // namespace dq
