/*
 * Gives content tests classes that can be created by name, filled from text and then inspected.
 * registerContentTestClasses hands the component classes to the global registry, and each class
 * describes its members in a static reflect; this has to happen before content that names them is
 * loaded. Settings and calls then reach the objects through those tables. ContentProbe also
 * appends to the list behind contentEvents, which is shared by the whole process, so a test that
 * checks the order must clear it first.
 */
#pragma once
// Small components with reflection tables for the loader tests and the loader fuzzer.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/prefab.h"
#include "engine/reflect/call_binding.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"

namespace dq::test {

/// What the probes saw, in order ("A.note", "A.awake"); tests clear it.
inline std::vector<std::string>& contentEvents() {
  // A local static in an inline function is one list for all source files that include this
  // header, built on first use.
  static std::vector<std::string> events;
  return events;
}

class TestMaterial final : public Asset {
 public:
  using Asset::Asset;
  const char* kind() const override { return "material"; }
};

class ContentCounter : public Component {
 public:
  int hits = 0;
  int updates = 0;
  std::string lastWord;
  void update() override { ++updates; }
  void Hit() { ++hits; }
  void Add(int n) { hits += n; }
  void Say(std::string word) { lastWord = std::move(word); }
  int doubled() const { return hits * 2; }

  // "doubled" has a getter and no setter, so it can be read but not set: 3 hits read as 6. updates
  // and lastWord are left out of the table and can be seen from C++ alone.
  static void reflect(ClassBuilder<ContentCounter>& c) {
    c.name("ContentCounter")
        .base<Component>()
        .field("hits", &ContentCounter::hits)
        .property("doubled", &ContentCounter::doubled)
        .method("Hit", &ContentCounter::Hit)
        .method("Add", &ContentCounter::Add)
        .method("Say", &ContentCounter::Say);
  }
};

/// A second class with a "Hit" method, for calls sent to every component of an object.
class ContentEcho : public Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
  static void reflect(ClassBuilder<ContentEcho>& c) {
    c.name("ContentEcho").base<Component>().method("Hit", &ContentEcho::Hit);
  }
};

// Holds one member of each sort a loader has to convert: numbers, vectors, text, references,
// lists, calls and assets.
class ContentProbe : public Component {
 public:
  float speed = 0;
  int count = 0;
  glm::vec3 offset{0.0f};
  glm::vec4 tint{0.0f};
  bool armed = false;
  std::string label;
  Ref<GameObject> target;
  Ref<ContentCounter> counter;
  std::vector<Ref<GameObject>> waypoints;
  std::vector<CallBinding> onClick;
  std::shared_ptr<TestMaterial> material;
  std::shared_ptr<Prefab> spawn;
  std::string targetAtAwake;  // what awake saw: the target's name, or "none"
  int countAtAwake = -1;

  // Takes a snapshot of the target and count as they are now, so a test can tell whether settings
  // and references were in place before awake ran. countAtAwake stays at -1 if it never did.
  void awake() override {
    targetAtAwake = target ? target->name() : "none";
    countAtAwake = count;
    contentEvents().push_back(gameObject().name() + ".awake");
  }
  const std::string& note() const { return label; }
  // Shares its storage with the "label" field: setting "note" records an event, setting "label"
  // does not, so the list shows whether the setter was used.
  void setNote(const std::string& n) {
    label = n;
    contentEvents().push_back(gameObject().name() + ".note");
  }

  static void reflect(ClassBuilder<ContentProbe>& c) {
    c.name("ContentProbe")
        .base<Component>()
        .field("speed", &ContentProbe::speed)
        .field("count", &ContentProbe::count)
        .field("offset", &ContentProbe::offset)
        .field("tint", &ContentProbe::tint)
        .field("armed", &ContentProbe::armed)
        .field("label", &ContentProbe::label)
        .field("target", &ContentProbe::target)
        .field("counter", &ContentProbe::counter)
        .field("waypoints", &ContentProbe::waypoints)
        .field("onClick", &ContentProbe::onClick)
        .field("material", &ContentProbe::material)
        .field("spawn", &ContentProbe::spawn)
        .property("note", &ContentProbe::note, &ContentProbe::setNote);
  }
};

/// Registered, but abstract: content cannot create it.
class ContentAbstract : public Component {
 public:
  // Being pure virtual, this keeps the class from being constructed although the registry knows
  // its name.
  virtual void mustOverride() = 0;
  static void reflect(ClassBuilder<ContentAbstract>& c) {
    c.name("ContentAbstract").base<Component>();
  }
};

// Adds to a global registry and is called again by each fixture's SetUp, so it has to run before
// loading and may run many times.
inline void registerContentTestClasses() {
  ClassRegistry::global().add<ContentCounter>();
  ClassRegistry::global().add<ContentEcho>();
  ClassRegistry::global().add<ContentProbe>();
  ClassRegistry::global().add<ContentAbstract>();
}

}  // namespace dq::test
