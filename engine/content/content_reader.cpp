/*
 * Parses scene and prefab JSON into plain descriptions, checking classes, settings, assets and
 * limits on the way, so that mistakes surface while the file is read. Both entry points go through
 * parseAndRead, which refuses repeated keys and then hands the JSON tree to a Reader made for that
 * one file. The Reader descends from objects to components to setting values and stops at the
 * first error. Object-level methods write the whole message with fail(); value-level methods put a
 * reason in `why`, and their callers add the place. Ids and the object count are shared across the
 * whole descent.
 */
#include "engine/content/content_reader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <functional>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/content/asset_library.h"
#include "engine/content/model_asset.h"
#include "engine/content/prefab.h"
#include "engine/core/log.h"
#include "engine/reflect/class_info.h"

namespace dq {

// An id takes precedence over the path; readRef fills one or the other. A path reads like
// 'Body/Wheel' (from self).
std::string RefDesc::describe() const {
  if (id) return "id " + std::to_string(*id);
  return "'" + path + "'" + (fromSelf ? " (from self)" : "");
}

namespace {

using Json = nlohmann::ordered_json;
using Keys = std::initializer_list<std::string_view>;

// A prefix test, so a type name that starts with "vector" passes whatever follows. readArray uses
// the answer to choose between a vector and a list for a short array of numbers.
bool isVectorType(std::string_view typeName) {
  return typeName.starts_with("vector") || typeName == "colour" || typeName == "color";
}

// "materials" and "childMaterials" are accepted here even without a "model"; readObject refuses
// that case later with a message that explains it better than "unknown key".
const Keys kObjectKeys = {"name",      "tag",        "active",        "id",
                          "transform", "components", "children",      "prefab",
                          "model",     "materials",  "childMaterials"};
// Tag, components and children are left out on purpose of the format: a placement can rename,
// move, identify or switch off the prefab's root, but cannot change what the prefab contains.
const Keys kPlacementKeys = {"prefab", "name", "active", "id", "transform"};

std::string listOf(Keys keys) {
  std::string out;
  for (std::string_view k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

/// The first key of `j` (an object) not in `keys`, or empty.
std::string unknownKey(const Json& j, Keys keys) {
  // ordered_json iterates in file order, so the key reported is the first wrong one as written.
  for (auto& [key, value] : j.items()) {
    bool known = false;
    for (std::string_view k : keys) known = known || key == k;
    if (!known) return key;
  }
  return {};
}

/// "[json.exception.parse_error.101] parse error at ..." without the bracketed prefix.
std::string jsonMessage(const nlohmann::json::exception& e) {
  std::string what = e.what();
  if (!what.empty() && what.front() == '[') {
    // Without a closing "] " the message is kept whole.
    size_t close = what.find("] ");
    if (close != std::string::npos) what.erase(0, close + 2);
  }
  return what;
}

/// An integer id or argument that fits in int64; false for floats and larger numbers.
bool readInteger(const Json& j, int64_t& out) {
  if (!j.is_number_integer()) return false;
  // The parser stores non-negative integers as unsigned, so their upper range is checked before
  // the cast: 9223372036854775808 is refused here instead of turning negative. Negative integers
  // skip this branch.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > uint64_t(INT64_MAX)) return false;
    out = int64_t(u);
    return true;
  }
  out = j.get<int64_t>();
  return true;
}

// The spelling decides the type: 7 becomes an int and 7.0 a double. An integer outside the int
// range, such as 3000000000, falls through and becomes a double as well.
bool readNumber(const Json& j, Value& out, std::string& why) {
  int64_t i = 0;
  if (readInteger(j, i) && i >= INT_MIN && i <= INT_MAX) {
    out = Value(int(i));
    return true;
  }
  const double d = j.get<double>();
  // The limit is that of float although the value is kept as a double: 1e39 is a valid double but
  // is refused.
  if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) {
    why = "the number " + j.dump() + " is too large for a float";
    return false;
  }
  out = Value(d);
  return true;
}

// Serves one file from start to end: ids_ and total_ grow over its whole life, so a second file
// read with the same Reader would clash with the ids of the first and share its object limit.
// After a failure the result is partly filled and reading does not go on.
class Reader {
 public:
  // `source` is held by reference and has to outlive the Reader.
  Reader(const std::string& source, AssetLibrary& assets) : source_(source), assets_(assets) {}

  // Returns false so that callers can write `return fail(...)`. With source "city.json" and where
  // "/Car" the message starts "city.json: /Car: "; an empty `where` leaves that part out, for
  // errors about the file as a whole.
  bool fail(const std::string& where, const std::string& what) {
    error_ = source_ + ": " + (where.empty() ? "" : where + ": ") + what;
    return false;
  }
  std::string& error() { return error_; }

  // The three keys are optional, so {} is a valid scene with no name, tags or objects. Objects
  // start at level 1 with an empty parent path, which gives top-level paths such as "/Car".
  bool readScene(const Json& j, SceneDesc& out) {
    if (!j.is_object()) return fail("", "a scene file must be a JSON object");
    if (std::string k = unknownKey(j, {"scene", "tags", "objects"}); !k.empty())
      return fail("", "unknown key '" + k + "' (keys: scene, tags, objects)");
    if (j.contains("scene")) {
      if (!j["scene"].is_string()) return fail("", "\"scene\" must be a text");
      out.name = j["scene"].get<std::string>();
    }
    if (j.contains("tags")) {
      const Json& tags = j["tags"];
      if (!tags.is_array()) return fail("", "\"tags\" must be a list of texts");
      for (const Json& t : tags) {
        if (!t.is_string()) return fail("", "\"tags\" must be a list of texts");
        out.tags.push_back(t.get<std::string>());
      }
    }
    if (j.contains("objects")) return readObjects(j["objects"], "", "objects", 1, out.objects);
    return true;
  }

  bool readPrefab(const Json& j, std::string& name, ObjectDesc& root) {
    if (!j.is_object()) return fail("", "a prefab file must be a JSON object");
    if (std::string k = unknownKey(j, {"prefab", "root"}); !k.empty())
      return fail("", "unknown key '" + k + "' (keys: prefab, root)");
    if (!j.contains("prefab") || !j["prefab"].is_string())
      return fail("", "a prefab file needs a \"prefab\" name");
    name = j["prefab"].get<std::string>();
    if (!j.contains("root")) return fail("", "a prefab file needs a \"root\" object");
    // The root is read like any object, so it may itself be a placement: a prefab can be built on
    // another one with a new name or transform.
    return readObject(j["root"], "", "root", 1, root);
  }

 private:
  bool readObjects(const Json& list, const std::string& parentPath, const char* key, int level,
                   std::vector<ObjectDesc>& out) {
    if (!list.is_array())
      return fail(parentPath, std::string("\"") + key + "\" must be a list of objects");
    // Sized once up front; the entries are then filled in place, in file order.
    out.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      // Third child of "/Car": "/Car/children[2]". At the top level the parent path is empty and
      // the result is "objects[2]".
      std::string where =
          parentPath + (parentPath.empty() ? "" : "/") + key + "[" + std::to_string(i) + "]";
      if (!readObject(list[i], parentPath, where, level, out[i])) return false;
    }
    return true;
  }

  // `where` names the object in messages until its name is known.
  bool readObject(const Json& j, const std::string& parentPath, const std::string& where, int level,
                  ObjectDesc& d) {
    if (!j.is_object()) return fail(where, "an object must be a JSON object");
    // Tested before descending, so this also bounds the recursion of the reader itself. The top
    // level is 1, so exactly kMaxContentDepth levels are allowed.
    if (level > kMaxContentDepth)
      return fail(where,
                  "objects nest deeper than " + std::to_string(kMaxContentDepth) + " levels");
    // Has to come before the name check, because a placement may leave its name to the prefab.
    if (j.contains("prefab")) return readPlacement(j, parentPath, where, level, d);
    if (!j.contains("name")) return fail(where, "an object needs a \"name\"");
    if (!readName(j["name"], where, d.name)) return false;
    const std::string path = parentPath + "/" + d.name;
    // Checked after the name so that the message can give the object's path instead of its index.
    if (std::string k = unknownKey(j, kObjectKeys); !k.empty())
      return fail(path, "unknown key '" + k + "' (keys: " + listOf(kObjectKeys) + ")");
    // Counted before the children are read, so a file over the limit stops early. Model nodes and
    // prefab contents are added where they are resolved.
    if (!countObjects(path, 1)) return false;
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return fail(path, "\"tag\" must be a text");
      d.tag = j["tag"].get<std::string>();
      // `given` records what the file spelled out. mergeChildren needs it to tell a written value
      // from a default, for instance "active": true from no "active" at all.
      d.given |= ObjectDesc::kTag;
    }
    if (!readCommon(j, path, d)) return false;
    if (j.contains("components")) {
      const Json& list = j["components"];
      if (!list.is_array()) return fail(path, "\"components\" must be a list");
      d.components.resize(list.size());
      for (size_t i = 0; i < list.size(); ++i)
        if (!readComponent(list[i], path, i, d.components[i])) return false;
    }
    if (j.contains("children") &&
        !readObjects(j["children"], path, "children", level + 1, d.children))
      return false;
    // Comes after components and children because readModel puts the model's parts in front of the
    // former and merges the latter. It also does its own counting, so addUp below is for objects
    // without a model.
    if (j.contains("model")) return readModel(j, path, level, d);
    if (j.contains("materials") || j.contains("childMaterials"))
      return fail(path,
                  "\"materials\" and \"childMaterials\" belong to an object with a \"model\"");
    addUp(d);
    return true;
  }

  // objectCount and depth from the children's, which are already counted.
  static void addUp(ObjectDesc& d) {
    // The object itself counts as one. With two childless children the result is objectCount 3 and
    // depth 2.
    d.objectCount = 1;
    d.depth = 1;
    for (const ObjectDesc& c : d.children) {
      d.objectCount += c.objectCount;
      d.depth = std::max(d.depth, c.depth + 1);
    }
  }
  // The same through a whole subtree (model nodes, and file children merged into them);
  // prefab placements keep what their prefab counted.
  static void tally(ObjectDesc& d) {
    // A placement's contents stay in its prefab and not in d.children, so addUp would reset its
    // count to 1.
    if (d.prefab) return;
    for (ObjectDesc& c : d.children) tally(c);
    addUp(d);
  }

  // The file's children merge into the model's nodes by name, recursively: a child named like a
  // node adds its components and children to it and replaces only what it spells out; other
  // children (and every prefab placement) are added beside the nodes.
  static void mergeChildren(std::vector<ObjectDesc>& nodes, std::vector<ObjectDesc>& extra) {
    // The descriptions in `extra` are moved from and must not be used afterwards.
    for (ObjectDesc& c : extra) {
      auto it = std::find_if(nodes.begin(), nodes.end(), [&](const ObjectDesc& n) {
        // A placement matches nothing, even under a node's name: its contents live in the prefab,
        // so there would be nothing here to merge into.
        return !c.prefab && !n.prefab && n.name == c.name;
      });
      if (it == nodes.end()) {
        nodes.push_back(std::move(c));
        continue;
      }
      ObjectDesc& n = *it;
      // Just the spelled-out fields replace the node's. A file child {"name": "Door", "active":
      // false} switches the model's Door off and leaves it where the model put it.
      if (c.given & ObjectDesc::kTag) n.tag = c.tag;
      if (c.given & ObjectDesc::kActive) n.active = c.active;
      if (c.given & ObjectDesc::kPosition) n.position = c.position;
      if (c.given & ObjectDesc::kRotation) n.rotation = c.rotation;
      if (c.given & ObjectDesc::kScale) n.scale = c.scale;
      n.given |= c.given;
      if (c.id) n.id = c.id;
      // The node's own components stay in front of those from the file.
      for (ComponentDesc& comp : c.components) n.components.push_back(std::move(comp));
      mergeChildren(n.children, c.children);
    }
  }

  // "model": NAME with its "materials" and "childMaterials": the model's nodes become children,
  // the file's own children merge into them.
  bool readModel(const Json& j, const std::string& path, int level, ObjectDesc& d) {
    if (!j["model"].is_string() || j["model"].get<std::string>().empty())
      return fail(path, "\"model\" must be a model name");
    std::string name = j["model"].get<std::string>();
    // "car" and "car.glb" have to reach the library as one name, or the same model would be loaded
    // and kept twice.
    if (name.ends_with(".glb")) name.resize(name.size() - 4);
    std::string why;
    auto model = assets_.get<ModelAsset>("model", name, why);
    if (!model) return fail(path, "model '" + name + "': " + why);
    ModelOverrides overrides;
    // Looks one material up and reports a failure under `where`. It shares `why` with the model
    // lookup above, which has succeeded by the time this runs.
    auto material = [&](const Json& v, const std::string& where, std::shared_ptr<Asset>& out) {
      if (!v.is_string()) return fail(path, where + " must be a material name");
      out = assets_.get("material", v.get<std::string>(), why);
      return out ? true : fail(path, where + ": " + why);
    };
    if (j.contains("materials")) {
      const Json& m = j["materials"];
      if (!m.is_object())
        return fail(path, "\"materials\" must be an object: model material -> material name");
      for (auto& [key, v] : m.items())
        if (!material(v, "materials." + key, overrides.materials[key])) return false;
    }
    if (j.contains("childMaterials")) {
      const Json& m = j["childMaterials"];
      if (!m.is_object())
        return fail(path, "\"childMaterials\" must be an object: node path -> material names");
      for (auto& [key, list] : m.items()) {
        const std::string where = "childMaterials." + key;
        if (!list.is_array()) return fail(path, where + " must be a list of material names");
        // One slot per listed material, in list order; the position in the list is part of what
        // the override says, so entries must not be skipped or reordered.
        auto& out = overrides.childMaterials[key];
        out.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i)
          if (!material(list[i], where + "[" + std::to_string(i) + "]", out[i])) return false;
      }
    }
    std::vector<ObjectDesc> nodes;
    std::vector<ComponentDesc> own;
    std::vector<std::string> unmatched;
    // Fills `nodes` with the model's children and `own` with the components meant for this object
    // itself. Overrides that found no target come back in `unmatched`; they are logged as warnings
    // and do not fail the file.
    model->describe(nodes, own, overrides, unmatched);
    for (const std::string& u : unmatched)
      Log::warning(source_ + ": " + path + ": model '" + name + "' has no " + u);
    d.components.insert(d.components.begin(), std::make_move_iterator(own.begin()),
                        std::make_move_iterator(own.end()));
    // Has to be summed before the merge moves the children away. These objects are already in
    // total_, from when readObjects read them.
    size_t fromFile = 0;
    for (const ObjectDesc& c : d.children) fromFile += c.objectCount;
    mergeChildren(nodes, d.children);
    d.children = std::move(nodes);
    // The merge changed counts and depths at several levels, so the whole subtree is counted
    // afresh.
    tally(d);
    // Model nodes did not pass the level check in readObject, so the deepest level is worked out
    // here: an object at level 3 with depth 4 reaches level 6.
    if (level + d.depth - 1 > kMaxContentDepth)
      return fail(path, "objects nest deeper than " + std::to_string(kMaxContentDepth) +
                            " levels (model '" + name + "' included)");
    // Adds just what the model brought in; the object itself and the file's children are already
    // counted. With 4 nodes and 1 unmatched file child, objectCount is 6 and 6 - 1 - 1 = 4 is
    // added. If that child merges into a node, objectCount is 5 and 3 is added. std::min keeps the
    // unsigned subtraction from wrapping below zero.
    return countObjects(path, d.objectCount - 1 - std::min(fromFile, d.objectCount - 1));
  }

  // {"prefab": "EnemyCar"} with optional name, active, id and transform overriding the prefab's
  // root.
  bool readPlacement(const Json& j, const std::string& parentPath, const std::string& where,
                     int level, ObjectDesc& d) {
    if (!j["prefab"].is_string()) return fail(where, "\"prefab\" must be a prefab name");
    const std::string prefabName = j["prefab"].get<std::string>();
    std::string why;
    // The library loads the prefab now if it has not been loaded yet, and this is also where a
    // prefab that places itself is reported as a cycle.
    auto prefab = assets_.get<Prefab>("prefab", prefabName, why);
    if (!prefab) return fail(where, "prefab '" + prefabName + "': " + why);
    const ObjectDesc& root = prefab->root();
    // The prefab's root supplies the name unless the placement gives one.
    d.name = root.name;
    if (j.contains("name") && !readName(j["name"], where, d.name)) return false;
    const std::string path = parentPath + "/" + d.name;
    if (std::string k = unknownKey(j, kPlacementKeys); !k.empty())
      return fail(path, "unknown key '" + k +
                            "' on a prefab placement (keys: " + listOf(kPlacementKeys) + ")");
    // The same sum as for models: the placement's level plus the levels below its root.
    if (level + root.depth - 1 > kMaxContentDepth)
      return fail(path, "objects nest deeper than " + std::to_string(kMaxContentDepth) +
                            " levels (prefab '" + prefabName + "' included)");
    // The prefab is shared but each placement counts in full: three placements of a 10-object
    // prefab add 30.
    if (!countObjects(path, root.objectCount)) return false;
    // Copied before readCommon so that it overrides just what is written: a transform holding only
    // "position" keeps the prefab's rotation and scale.
    d.active = root.active;
    d.position = root.position;
    d.rotation = root.rotation;
    d.scale = root.scale;
    if (!readCommon(j, path, d)) return false;
    // `root` stays valid after this move, since ownership of the prefab passes to d.prefab and the
    // object itself lives on.
    d.prefab = std::move(prefab);
    d.objectCount = root.objectCount;
    d.depth = root.depth;
    return true;
  }

  bool readName(const Json& j, const std::string& where, std::string& out) {
    if (!j.is_string()) return fail(where, "\"name\" must be a text");
    out = j.get<std::string>();
    // Object paths join names with '/', so a name containing one could not be told from two nested
    // objects.
    if (out.find('/') != std::string::npos)
      return fail(where, "the name '" + out + "' must not contain '/'");
    return true;
  }

  // Adds to the running total of the file. Reaching kMaxContentObjects exactly is still accepted.
  bool countObjects(const std::string& path, size_t count) {
    total_ += count;
    if (total_ > kMaxContentObjects)
      return fail(path,
                  "the file builds more than " + std::to_string(kMaxContentObjects) + " objects");
    return true;
  }

  // active, id and transform: shared by objects and placements.
  bool readCommon(const Json& j, const std::string& path, ObjectDesc& d) {
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return fail(path, "\"active\" must be true or false");
      d.active = j["active"].get<bool>();
      d.given |= ObjectDesc::kActive;
    }
    if (j.contains("id")) {
      int64_t id = 0;
      if (!readInteger(j["id"], id)) return fail(path, "\"id\" must be an integer");
      // emplace leaves an existing entry alone, so on a clash it->second is the path of the first
      // object with that id. The ids compared are those written in this file.
      auto [it, fresh] = ids_.emplace(id, path);
      if (!fresh)
        return fail(path, "id " + std::to_string(id) + " is already used by " + it->second);
      d.id = id;
    }
    if (j.contains("transform")) {
      const Json& t = j["transform"];
      if (!t.is_object())
        return fail(path, "\"transform\" must be an object with position, rotation and scale");
      if (std::string k = unknownKey(t, {"position", "rotation", "scale"}); !k.empty())
        return fail(path, "unknown key '" + k + "' in transform (keys: position, rotation, scale)");
      // A key that is absent leaves the vector as it was, which is the default for an object and
      // the prefab's value for a placement.
      if (!readVec3(t, "position", path, d.position) ||
          !readVec3(t, "rotation", path, d.rotation) || !readVec3(t, "scale", path, d.scale))
        return false;
      // Set after the vectors have been read without error, and for the parts present alone, so a
      // merge does not overwrite a node's rotation because the file moved it.
      if (t.contains("position")) d.given |= ObjectDesc::kPosition;
      if (t.contains("rotation")) d.given |= ObjectDesc::kRotation;
      if (t.contains("scale")) d.given |= ObjectDesc::kScale;
    }
    return true;
  }

  bool readVec3(const Json& t, const char* key, const std::string& path, glm::vec3& out) {
    if (!t.contains(key)) return true;
    const Json& a = t[key];
    const std::string bad = std::string("transform.") + key + " must be 3 finite numbers";
    if (!a.is_array() || a.size() != 3) return fail(path, bad);
    for (int i = 0; i < 3; ++i) {
      if (!a[size_t(i)].is_number()) return fail(path, bad);
      const double v = a[size_t(i)].get<double>();
      // Tested as a double, before narrowing: converting a value outside float's range is
      // undefined behaviour.
      if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) return fail(path, bad);
      out[i] = float(v);
    }
    return true;
  }

  // `where` names the component by index until its class is known; later messages use the class
  // name, as in "Engine.power: ...".
  bool readComponent(const Json& j, const std::string& path, size_t index, ComponentDesc& c) {
    const std::string where = path + ": components[" + std::to_string(index) + "]";
    if (!j.is_object()) return fail(where, "a component must be a JSON object");
    if (std::string k = unknownKey(j, {"class", "enabled", "settings"}); !k.empty())
      return fail(where, "unknown key '" + k + "' (keys: class, enabled, settings)");
    if (!j.contains("class") || !j["class"].is_string())
      return fail(where, "a component needs a \"class\" name");
    const std::string className = j["class"].get<std::string>();
    c.cls = ClassRegistry::global().find(className);
    if (!c.cls) return fail(path, "unknown component class '" + className + "'");
    // A registered class can still be the wrong sort here: not a component, or one that cannot be
    // created from a file.
    if (!c.cls->isComponent() || !c.cls->canCreate())
      return fail(path, "class '" + className + "' is not a component that can be created");
    if (j.contains("enabled")) {
      if (!j["enabled"].is_boolean())
        return fail(path, className + ": \"enabled\" must be true or false");
      c.enabled = j["enabled"].get<bool>();
    }
    if (!j.contains("settings")) return true;
    const Json& settings = j["settings"];
    if (!settings.is_object()) return fail(path, className + ": \"settings\" must be an object");
    for (auto& [key, value] : settings.items()) {
      const std::string where2 = className + "." + key;
      // Settings are checked against the class's reflected fields while reading, so a misspelt one
      // fails the file and the message lists the valid names.
      const FieldInfo* field = c.cls->field(key);
      if (!field) {
        std::string known;
        for (const FieldInfo* f : c.cls->allFields())
          known += (known.empty() ? "" : ", ") + f->name;
        return fail(path, where2 + ": unknown setting (settings: " +
                              (known.empty() ? "none" : known) + ")");
      }
      // A field without a setter can be looked up but not written.
      if (!field->set) return fail(path, where2 + ": the setting is read-only");
      SettingDesc s;
      // Settings are kept in file order, which ordered_json preserves.
      s.field = field;
      std::string why;
      // Value nesting starts again at 1, independent of how deep the object sits.
      if (!readValue(value, field->typeName, 1, s.value, why))
        return fail(path, where2 + ": " + why);
      c.settings.push_back(std::move(s));
    }
    return true;
  }

  // `typeName` is the field's (or list entry's) type; it decides what an array of numbers means.
  bool readValue(const Json& j, std::string_view typeName, int level, ValueDesc& out,
                 std::string& why) {
    // Bounds the recursion between readValue and readArray.
    if (level > kMaxContentDepth) {
      why = "values nest deeper than " + std::to_string(kMaxContentDepth) + " levels";
      return false;
    }
    switch (j.type()) {
      case Json::value_t::null:
        // Null is accepted and leaves `out` as it was constructed.
        return true;
      case Json::value_t::boolean:
        out.plain = Value(j.get<bool>());
        return true;
      case Json::value_t::number_integer:
      case Json::value_t::number_unsigned:
      case Json::value_t::number_float:
        return readNumber(j, out.plain, why);
      case Json::value_t::string:
        out.plain = Value(j.get<std::string>());
        return true;
      case Json::value_t::array:
        return readArray(j, typeName, level, out, why);
      case Json::value_t::object:
        return readForm(j, out, why);
      default:
        why = "unsupported JSON value";
        return false;
    }
  }

  bool readArray(const Json& j, std::string_view typeName, int level, ValueDesc& out,
                 std::string& why) {
    // Two to four numbers may form a vector; the field's type settles it. [1, 0, 0] becomes a vec3
    // for a "colour" field and a list of three entries for a "list of ..." field.
    bool numbers = j.size() >= 2 && j.size() <= 4;
    for (const Json& e : j) numbers = numbers && e.is_number();
    if (numbers && isVectorType(typeName)) {
      float f[4] = {0, 0, 0, 0};
      for (size_t i = 0; i < j.size(); ++i) {
        Value v;
        if (!readNumber(j[i], v, why)) return false;
        // readNumber may have produced an int, as for the 1 in [1, 0.5], so the value is converted
        // to float here.
        v.asFloat(f[i]);
      }
      // The array's length picks the vector size, not the type name: a "colour" may have three
      // numbers or four.
      if (j.size() == 2) out.plain = Value(glm::vec2(f[0], f[1]));
      if (j.size() == 3) out.plain = Value(glm::vec3(f[0], f[1], f[2]));
      if (j.size() == 4) out.plain = Value(glm::vec4(f[0], f[1], f[2], f[3]));
      return true;
    }
    // 8 is the length of "list of ". A "list of vector3" passes "vector3" on, so [[0, 1, 0]] gives
    // one vec3. For other types the entry type is empty, and inner arrays of numbers stay lists.
    const std::string_view entryType =
        typeName.starts_with("list of ") ? typeName.substr(8) : std::string_view();
    out.kind = ValueDesc::Kind::List;
    out.items.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!readValue(j[i], entryType, level + 1, out.items[i], why)) {
        // Each level puts its index in front, so a nested error reads "entry 2: entry 0: ...".
        why = "entry " + std::to_string(i) + ": " + why;
        return false;
      }
    }
    return true;
  }

  // The object forms: a reference, an asset, a prefab or a call.
  bool readForm(const Json& j, ValueDesc& out, std::string& why) {
    // The form is chosen by the first key found in this order. An object with both "ref" and
    // "asset" is therefore read as a reference, and readRef then refuses "asset" as an unknown
    // key.
    if (j.contains("ref") || j.contains("id")) {
      out.kind = ValueDesc::Kind::Ref;
      return readRef(j, out.ref, why);
    }
    if (j.contains("call")) return readCall(j, out, why);
    if (j.contains("asset")) {
      if (std::string k = unknownKey(j, {"asset", "name"}); !k.empty()) {
        why = "unknown key '" + k + "' in an asset (keys: asset, name)";
        return false;
      }
      if (!j["asset"].is_string() || !j.contains("name") || !j["name"].is_string()) {
        why = "an asset needs \"asset\" (its kind) and \"name\" texts";
        return false;
      }
      return readAsset(j["asset"].get<std::string>(), j["name"].get<std::string>(), out, why);
    }
    if (j.contains("prefab")) {
      if (j.size() != 1 || !j["prefab"].is_string()) {
        why = "a prefab value is {\"prefab\": NAME}";
        return false;
      }
      // Short for the asset form: {"prefab": "EnemyCar"} gives the same value as {"asset":
      // "prefab", "name": "EnemyCar"}.
      return readAsset("prefab", j["prefab"].get<std::string>(), out, why);
    }
    why =
        "unknown value form: an object value needs \"ref\", \"id\", \"asset\", \"prefab\" or "
        "\"call\"";
    return false;
  }

  bool readAsset(const std::string& kind, const std::string& name, ValueDesc& out,
                 std::string& why) {
    // The asset is loaded during reading, so a missing one fails the file. The library's message
    // is passed on as the reason.
    std::shared_ptr<Asset> a = assets_.get(kind, name, why);
    if (!a) return false;
    out.plain = Value(std::move(a));
    return true;
  }

  bool readRef(const Json& j, RefDesc& r, std::string& why) {
    // A call's "target" arrives here unchecked and may be any JSON value.
    if (!j.is_object()) {
      why = "expected a reference {\"ref\": PATH} or {\"id\": N}";
      return false;
    }
    if (std::string k = unknownKey(j, {"ref", "id", "from", "component"}); !k.empty()) {
      why = "unknown key '" + k + "' in a reference (keys: ref, from, id, component)";
      return false;
    }
    // Equal means both or neither; either way it is unclear what the reference names.
    if (j.contains("ref") == j.contains("id")) {
      why = "a reference has either \"ref\" or \"id\"";
      return false;
    }
    if (j.contains("id")) {
      int64_t id = 0;
      // "from" says where a path starts, so it has no meaning next to an id.
      if (!readInteger(j["id"], id) || j.contains("from")) {
        why = "an id reference is {\"id\": INTEGER}";
        return false;
      }
      r.id = id;
    } else {
      if (!j["ref"].is_string()) {
        why = "\"ref\" must be a path text";
        return false;
      }
      r.path = j["ref"].get<std::string>();
      if (j.contains("from")) {
        // A value that is not a text compares unequal too and gets the same message.
        if (j["from"] != "self") {
          why = "\"from\" can only be \"self\"";
          return false;
        }
        r.fromSelf = true;
      }
    }
    // Optional for both forms. The class is looked up now; whether the target has such a component
    // is not checked here.
    if (j.contains("component")) {
      if (!j["component"].is_string()) {
        why = "\"component\" must be a class name";
        return false;
      }
      const std::string name = j["component"].get<std::string>();
      r.component = ClassRegistry::global().find(name);
      if (!r.component || !r.component->isComponent()) {
        why = "unknown component class '" + name + "' in a reference";
        return false;
      }
    }
    return true;
  }

  bool readCall(const Json& j, ValueDesc& out, std::string& why) {
    const Json& c = j["call"];
    // A call allows no sibling keys; target, method and the rest belong inside the inner object.
    if (j.size() != 1 || !c.is_object()) {
      why =
          "a call is {\"call\": {\"target\": REF, \"component\": CLASS, \"method\": NAME, \"arg\": "
          "VALUE}}";
      return false;
    }
    if (std::string k = unknownKey(c, {"target", "component", "method", "arg"}); !k.empty()) {
      why = "unknown key '" + k + "' in a call (keys: target, component, method, arg)";
      return false;
    }
    out.kind = ValueDesc::Kind::Call;
    if (!c.contains("target")) {
      why = "a call needs a \"target\" reference";
      return false;
    }
    if (!readRef(c["target"], out.ref, why)) return false;
    if (!c.contains("method") || !c["method"].is_string() ||
        c["method"].get<std::string>().empty()) {
      why = "a call needs a \"method\" name";
      return false;
    }
    out.method = c["method"].get<std::string>();
    // Stays null when no class is named, and the argument check at the end is then skipped.
    const MethodInfo* method = nullptr;
    if (c.contains("component")) {
      if (!c["component"].is_string()) {
        why = "\"component\" must be a class name";
        return false;
      }
      const std::string name = c["component"].get<std::string>();
      // An empty class name counts as none: the method name is stored without being looked up.
      if (!name.empty()) {
        out.callClass = ClassRegistry::global().find(name);
        if (!out.callClass || !out.callClass->isComponent()) {
          why = "unknown component class '" + name + "' in a call";
          return false;
        }
        method = out.callClass->method(out.method);
        if (!method) {
          why = name + " has no method '" + out.method + "'";
          return false;
        }
      }
    }
    if (c.contains("arg")) {
      const Json& a = c["arg"];
      auto arg = std::make_unique<ValueDesc>();
      // An object as argument is read as a reference, so assets, prefabs and nested calls cannot
      // be passed.
      if (a.is_object()) {
        arg->kind = ValueDesc::Kind::Ref;
        if (!readRef(a, arg->ref, why)) return false;
      } else if (a.is_array() || !readValue(a, "", 1, *arg, why)) {
        // A failed readValue has left its reason in `why`; an array is turned away before
        // readValue runs and gets the general message.
        if (why.empty()) why = "a call's \"arg\" must be a bool, number, text or reference";
        return false;
      }
      out.callArg = std::move(arg);
    }
    // Compares "takes no argument" with "none was given", so a mismatch either way fails. The
    // argument's type is not compared here. "arg": null still counts as an argument, because
    // callArg is then set.
    if (method && (method->arg == ArgKind::None) != (out.callArg == nullptr)) {
      why = out.callClass->name() + "." + out.method +
            (out.callArg ? " takes no argument" : " needs an argument");
      return false;
    }
    return true;
  }

  const std::string& source_;
  AssetLibrary& assets_;
  std::string error_;
  std::map<int64_t, std::string> ids_;  // id -> path of its object
  // Objects counted so far, with prefab contents and model nodes included.
  size_t total_ = 0;
};

// JSON lets a key appear twice in one object and the parser keeps the last: `, "objects": []`
// pasted at the end of a level would empty it without a word. The parser's callback sees every
// key as it is read; the first repeated one is kept to refuse the file with.
class DuplicateKeys {
 public:
  // Called by the parser for each event. Returning true keeps the parsed value; false would drop
  // it from the result.
  bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
    using Event = Json::parse_event_t;
    switch (event) {
      // Arrays get an entry as well, so that the pops on both end events stay matched with the
      // pushes.
      case Event::object_start: open_.push_back({true, {}, {}}); break;
      case Event::array_start: open_.push_back({false, {}, {}}); break;
      case Event::object_end:
      case Event::array_end:
        if (!open_.empty()) open_.pop_back();
        break;
      case Event::key: {
        if (open_.empty() || !open_.back().object) break;
        Open& at = open_.back();
        std::string key = parsed.get<std::string>();
        // Just the first repeat is described, while open_ still shows where it happened. insert
        // copies the key, so it can be moved from below.
        if (!at.keys.insert(key).second && duplicate_.empty()) duplicate_ = describe(key);
        at.lastKey = std::move(key);
        break;
      }
      case Event::value: break;
    }
    return true;
  }
  /// Empty, or "duplicate key ..." naming the first repeated key and the keys it sits under.
  const std::string& duplicate() const { return duplicate_; }

 private:
  struct Open {
    bool object;
    std::set<std::string> keys;  // a set: a hostile file may hold very many keys in one object
    // The key whose value is being read; in the outer entries these form the path down to the
    // current object.
    std::string lastKey;
  };
  std::string describe(const std::string& key) const {
    std::string where;
    // Leaves out the innermost entry, where the repeated key itself sits. A second "name" in the
    // first entry of "objects" gives: duplicate key "name" in "objects". Arrays have no key and
    // are skipped.
    for (size_t i = 0; i + 1 < open_.size(); ++i)
      if (open_[i].object) where += (where.empty() ? "" : " > ") + ("\"" + open_[i].lastKey + "\"");
    return "duplicate key \"" + key + "\"" + (where.empty() ? " at the top level" : " in " + where);
  }

  std::vector<Open> open_;
  std::string duplicate_;
};

}  // namespace

// Escapes control characters so that text quoted from a file cannot break a message over several
// lines. The cast to unsigned char matters: where char is signed, the bytes of non-ASCII UTF-8
// text are negative and would be taken for control characters.
std::string oneLineMessage(std::string message) {
  if (std::none_of(message.begin(), message.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return message;
  std::string out;
  for (char c : message) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20) out += c;
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += "\\x" + std::string(1, "0123456789abcdef"[u >> 4]) + "0123456789abcdef"[u & 15];
  }
  return out;
}

namespace {

// `read` picks the Reader method for the kind of file. `error` is written on failure and left
// alone on success.
template <class Fn>
bool parseAndRead(std::string_view text, const std::string& source, AssetLibrary& assets,
                  std::string& error, Fn&& read) {
  Reader reader(source, assets);
  // The try covers the reading as well as the parse, so a JSON exception thrown by either becomes
  // an ordinary error message.
  try {
    DuplicateKeys duplicates;
    // The parser takes its callback by value; without std::ref it would fill a copy and
    // `duplicates` would stay empty.
    const Json j = Json::parse(text.begin(), text.end(), std::ref(duplicates));
    if (!duplicates.duplicate().empty()) {
      error = source + ": " + duplicates.duplicate();
      return false;
    }
    if (read(reader, j)) return true;
    error = oneLineMessage(std::move(reader.error()));
  } catch (const nlohmann::json::exception& e) {
    error = oneLineMessage(source + ": " + jsonMessage(e));
  }
  return false;
}

}  // namespace

bool readSceneText(std::string_view text, const std::string& source, AssetLibrary& assets,
                   SceneDesc& out, std::string& error) {
  // Reset first because readScene appends to the tags and writes just the keys it finds. After a
  // failure `out` may hold what was read before the error.
  out = SceneDesc{};
  out.source = source;
  return parseAndRead(text, source, assets, error,
                      [&](Reader& r, const Json& j) { return r.readScene(j, out); });
}

bool readPrefabText(std::string_view text, const std::string& source, AssetLibrary& assets,
                    std::string& name, ObjectDesc& root, std::string& error) {
  // Nothing is reset here, unlike in readSceneText: pass a fresh `root`, since keys missing from
  // the file leave its fields as they are.
  return parseAndRead(text, source, assets, error,
                      [&](Reader& r, const Json& j) { return r.readPrefab(j, name, root); });
}

}  // namespace dq
