/*
 * Turns parsed descriptions into objects in three passes: check the tags, create the objects and
 * components, then resolve references and set the fields. The middle pass only queues each
 * setting, because a reference may name an object that comes later in the file. A queued entry
 * remembers its Unit, the name and id tables of the file it came from, so an absolute path inside
 * a prefab copy is looked up in that copy alone. The queue points into the descriptions, which
 * must stay alive and unmoved until finish() has run. If that last pass fails, the roots already
 * made are discarded.
 */
#include "engine/content/object_builder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "engine/content/content_reader.h"
#include "engine/content/prefab.h"
#include "engine/reflect/call_binding.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

class Builder {
 public:
  // One file's objects: a scene file, or one placed copy of a prefab. References never leave it.
  struct Unit {
    std::string source;
    std::vector<std::pair<std::string, GameObject*>> roots;  // by the name paths use
    std::map<int64_t, GameObject*> ids;
  };

  Builder(World& world, Scene* scene, const std::vector<std::string>& extraTags)
      : world_(world), scene_(scene), extraTags_(extraTags) {}

  bool checkTags(const ObjectDesc& d, const std::string& source, const std::string& path,
                 std::string& error) const {
    // A placement is judged by its prefab's root, since build() takes the tag from there and does
    // not apply the placement's. The source changes as well, so the message names the prefab's
    // file and the path inside it.
    if (d.prefab) {
      const ObjectDesc& root = d.prefab->root();
      return checkTags(root, d.prefab->source(), "/" + root.name, error);
    }
    // A scene's own tags are added to the World only after its objects are built, so until then
    // they are accepted through extraTags_.
    if (!world_.isKnownTag(d.tag) &&
        std::find(extraTags_.begin(), extraTags_.end(), d.tag) == extraTags_.end()) {
      error = source + ": " + path + ": unknown tag '" + d.tag + "'";
      return false;
    }
    for (const ObjectDesc& c : d.children)
      if (!checkTags(c, source, path + "/" + c.name, error)) return false;
    return true;
  }

  Unit& newUnit(const std::string& source) {
    units_.push_back(std::make_unique<Unit>());
    units_.back()->source = source;
    return *units_.back();
  }

  GameObject& build(const ObjectDesc& d, GameObject* parent, Unit& unit, const std::string& path) {
    if (d.prefab) {
      const ObjectDesc& root = d.prefab->root();
      // Each placement gets a fresh Unit, so two copies of one prefab can both use id 3 without
      // clashing.
      Unit& inner = newUnit(d.prefab->source());
      GameObject& o = build(root, parent, inner, "/" + root.name);
      // Registered under the prefab's own root name before the rename: with root "Mine" placed as
      // "Mine2", the path "/Mine/Light" in the prefab file still resolves.
      inner.roots.emplace_back(root.name, &o);
      o.setName(d.name);
      place(o, d);
      // The placement's id belongs to the file that places the prefab; an id on the prefab's root
      // went into the inner Unit.
      if (d.id) unit.ids[*d.id] = &o;
      return o;
    }
    GameObject& o = world_.createUnbuilt(d.name, parent, scene_);
    o.setTag(d.tag);
    place(o, d);
    if (d.id) unit.ids[*d.id] = &o;
    for (const ComponentDesc& c : d.components) {
      Component* comp = o.addComponent(*c.cls);
      comp->setEnabled(c.enabled);
      for (const SettingDesc& s : c.settings) pending_.push_back({&unit, path, comp, &s});
    }
    for (const ObjectDesc& c : d.children) build(c, &o, unit, path + "/" + c.name);
    return o;
  }

  // Must run after all roots are built and listed in their Units. It stops at the first failure
  // with earlier fields already set, so the caller has to throw the objects away.
  bool finish(std::string& error) {
    for (const Pending& p : pending_) {
      Value value;
      std::string why;
      if (!resolve(p.setting->value, p, value, why) ||
          !p.setting->field->set(p.component, value, why)) {
        error = p.unit->source + ": " + p.path + ": " + p.component->classInfo().name() + "." +
                p.setting->field->name + ": " + why;
        return false;
      }
    }
    return true;
  }

 private:
  struct Pending {
    Unit* unit;
    std::string path;  // of the object, as its file spells it
    Component* component;
    const SettingDesc* setting;
  };

  static void place(GameObject& o, const ObjectDesc& d) {
    o.setActive(d.active);
    o.transform().setLocalPosition(d.position);
    o.transform().setLocalEulerAngles(d.rotation);
    o.transform().setLocalScale(d.scale);
  }

  static GameObject* lookup(const RefDesc& r, const Pending& p) {
    if (r.id) {
      auto it = p.unit->ids.find(*r.id);
      return it == p.unit->ids.end() ? nullptr : it->second;
    }
    GameObject& self = p.component->gameObject();
    // An empty path from the holder means the holder itself.
    if (r.fromSelf) return r.path.empty() ? &self : self.find(r.path);
    std::string_view path = r.path;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // "/Canvas/Timer/Text" splits into first "Canvas" and rest "Timer/Text"; "/Canvas" leaves rest
    // empty and yields the root. If roots share a name, a failed find moves on to the next one,
    // while a bare root name takes the first.
    for (auto& [name, root] : p.unit->roots) {
      if (name != first) continue;
      if (rest.empty()) return root;
      if (GameObject* g = root->find(rest)) return g;
    }
    return nullptr;
  }

  // The object a reference names: the object, or its component when the reference asks for one.
  static Object* resolveRef(const RefDesc& r, const Pending& p, std::string& why) {
    GameObject* o = lookup(r, p);
    if (!o) {
      why = "reference " + r.describe() + " resolves to nothing";
      return nullptr;
    }
    if (!r.component) return o;
    Component* c = o->getComponent(*r.component);
    if (!c) why = "reference " + r.describe() + " has no " + r.component->name() + " component";
    return c;
  }

  static bool resolve(const ValueDesc& v, const Pending& p, Value& out, std::string& why) {
    switch (v.kind) {
      case ValueDesc::Kind::Plain:
        out = v.plain;
        return true;
      case ValueDesc::Kind::Ref: {
        Object* o = resolveRef(v.ref, p, why);
        out = Value(o);
        return o != nullptr;
      }
      case ValueDesc::Kind::List: {
        ValueList list(v.items.size());
        for (size_t i = 0; i < v.items.size(); ++i) {
          if (!resolve(v.items[i], p, list[i], why)) {
            // Each level adds its index in front, so a failure in a nested list reads "entry 2:
            // entry 0: ...".
            why = "entry " + std::to_string(i) + ": " + why;
            return false;
          }
        }
        out = Value(std::move(list));
        return true;
      }
      case ValueDesc::Kind::Call:
        return resolveCall(v, p, out, why);
    }
    return false;
  }

  static bool resolveCall(const ValueDesc& v, const Pending& p, Value& out, std::string& why) {
    Object* target = resolveRef(v.ref, p, why);
    if (!target) return false;
    GameObject* o = detail::objectAs<GameObject>(target);
    CallBinding b;
    b.target = o;
    b.method = v.method;
    if (v.callClass) {
      b.component = v.callClass->name();
      if (!o->getComponent(*v.callClass)) {
        why = "call target " + v.ref.describe() + " has no " + b.component + " component";
        return false;
      }
    } else {
      // With no class named, b.component stays empty and one component with such a method is
      // enough.
      const auto& comps = o->components();
      if (std::none_of(comps.begin(), comps.end(),
                       [&](auto& c) { return c->classInfo().method(v.method); })) {
        why =
            "no component of call target " + v.ref.describe() + " has a method '" + v.method + "'";
        return false;
      }
    }
    // The argument resolves with the same Pending, so a reference in it that starts from self
    // begins at the object holding this setting, not at the call's target.
    if (v.callArg && !resolve(*v.callArg, p, b.arg, why)) return false;
    out = ValueCodec<CallBinding>::encode(b);
    return true;
  }

  World& world_;
  Scene* scene_;
  const std::vector<std::string>& extraTags_;
  // Held by pointer because build() and pending_ keep Unit addresses while nested prefabs make
  // this vector grow.
  std::vector<std::unique_ptr<Unit>> units_;
  std::vector<Pending> pending_;
};

}  // namespace

bool buildObjects(World& world, const std::string& source,
                  const std::vector<const ObjectDesc*>& roots,
                  const std::vector<std::string>& extraTags, GameObject* parent, Scene* scene,
                  std::vector<GameObject*>& built, std::string& error) {
  Builder builder(world, scene, extraTags);
  // All roots are checked before the first object is created, so a failure here has nothing to
  // discard.
  for (const ObjectDesc* d : roots)
    if (!builder.checkTags(*d, source, "/" + d->name, error)) {
      error = oneLineMessage(std::move(error));
      return false;
    }
  Builder::Unit& top = builder.newUnit(source);
  // Kept apart from `built`, so the caller's list stays untouched on failure and is appended to on
  // success.
  std::vector<GameObject*> made;
  for (const ObjectDesc* d : roots) {
    GameObject& o = builder.build(*d, parent, top, "/" + d->name);
    top.roots.emplace_back(d->name, &o);
    made.push_back(&o);
  }
  if (!builder.finish(error)) {
    for (GameObject* o : made) world.discardBuilt(*o);
    error = oneLineMessage(std::move(error));
    return false;
  }
  built.insert(built.end(), made.begin(), made.end());
  return true;
}

}  // namespace dq
