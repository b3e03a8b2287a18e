#pragma once
// A content file after parsing, before any object exists: what scene files and prefabs hold.

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace dq {

class ClassInfo;
class Prefab;
struct FieldInfo;

/// Limits that keep a hostile or broken file from exhausting the stack or memory.
inline constexpr int kMaxContentDepth = 64;  ///< nesting levels of objects (and of values)
inline constexpr size_t kMaxContentObjects =
    200'000;  ///< objects one file may build, prefabs included

/// A reference to an object of the same file, resolved once the whole file is built.
struct RefDesc {
  std::string path;           ///< "/A/B" from the file's roots, or "A/B" below the holder
  bool fromSelf = false;      ///< path starts at the object that holds the component
  std::optional<int64_t> id;  ///< {"id": N}: the object with that local id
  const ClassInfo* component = nullptr;  ///< set: that component of the object, not the object

  /// How the reference reads in messages: "'/Canvas/Timer'" or "id 12".
  std::string describe() const;
};

/// A setting's value: a literal, or something that needs the built objects.
struct ValueDesc {
  enum class Kind { Plain, Ref, Call, List };
  Kind kind = Kind::Plain;
  Value plain;                           ///< Plain: literal or asset
  RefDesc ref;                           ///< Ref, and a Call's target
  const ClassInfo* callClass = nullptr;  ///< Call: the component class named, nullptr for all
  std::string method;                    ///< Call
  std::unique_ptr<ValueDesc> callArg;    ///< Call: its argument (Plain or Ref), nullptr for none
  std::vector<ValueDesc> items;          ///< List
};

struct SettingDesc {
  const FieldInfo* field = nullptr;  ///< in the component class's reflection table
  ValueDesc value;
};

struct ComponentDesc {
  const ClassInfo* cls = nullptr;  ///< a component class that can be created
  bool enabled = true;
  std::vector<SettingDesc> settings;  ///< in file order
};

/// One object and its subtree. For a prefab placement, `prefab` is set, and name, active flag
/// and transform (filled from the prefab's root where the file left them out) override the root's.
struct ObjectDesc {
  /// What the file spelt out, so a file child merged into a model node replaces only those.
  enum Given : uint8_t { kTag = 1, kActive = 2, kPosition = 4, kRotation = 8, kScale = 16 };
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  std::optional<int64_t> id;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  ///< Euler degrees
  glm::vec3 scale{1.0f};
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  std::shared_ptr<const Prefab> prefab;
  size_t objectCount = 1;  ///< objects this builds, prefab contents included
  int depth = 1;           ///< levels this builds, prefab contents included
  uint8_t given = 0;       ///< Given flags
};

/// A scene file after parsing.
struct SceneDesc {
  std::string source;             ///< file name for messages
  std::string name;               ///< "scene"
  std::vector<std::string> tags;  ///< extra tags the file declares
  std::vector<ObjectDesc> objects;
};

}  // namespace dq
