// Scene files: what a good file builds, when the lifecycle starts, and how bad files are refused.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/content/content_fixture.h"

namespace dq::test {
namespace {

// Loads scene text into the fixture's world and compares the result with what the text asks for.
// The good scenes cover hierarchy, settings, references, call bindings, the order of settings and
// awake, and prefab placements. The refused ones come from badFiles(), whose rows are mostly put
// together by the small text builders above it; one test loads each row over a running scene and
// expects the exact message and an unchanged world. Positions are compared within a small
// distance, since rotation and scale leave rounding errors.
bool near(glm::vec3 a, glm::vec3 b) {
  return glm::length(a - b) < 1e-4f;
}
// For unit quaternions the dot product is the cosine of half the angle between them, so this limit
// lets through about half a degree. The absolute value is needed because q and -q are the same
// rotation.
bool sameRotation(glm::quat a, glm::quat b) {
  return std::fabs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

// Player comes before Canvas, so its references to Timer point forward in the file, while Timer's
// reference to Player points back. The waypoints reach objects in four ways: by a path from the
// holder, by id, by a path from the scene root, and by an empty path from self.
const char* const kSmoke = R"({
  "scene": "Smoke",
  "tags": ["Enemy"],
  "objects": [
    {"name": "Player", "tag": "Player", "id": 1,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"class": "ContentProbe", "settings": {
       "speed": 2.5, "count": 7, "offset": [1, 0, -1], "tint": [1, 0.5, 0, 1], "armed": true,
       "label": "hero",
       "target": {"ref": "/Canvas/Timer"},
       "counter": {"ref": "/Canvas/Timer", "component": "ContentCounter"},
       "waypoints": [{"ref": "Body/Wheel", "from": "self"}, {"id": 2}, {"ref": "/Player"},
                     {"ref": "", "from": "self"}],
       "material": {"asset": "material", "name": "UnderTheSea4k"},
       "onClick": [{"call": {"target": {"ref": "/Canvas/Timer"}, "component": "ContentCounter",
                             "method": "Add", "arg": 3}}]}}],
     "children": [{"name": "Body", "children": [
       {"name": "Wheel", "id": 2,
        "transform": {"position": [0, 0, 1], "rotation": [10, 20, 30]}}]}]},
    {"name": "Canvas", "active": false, "children": [
      {"name": "Timer", "tag": "Enemy", "components": [
        {"class": "ContentCounter", "enabled": false},
        {"class": "ContentProbe", "settings": {"target": {"ref": "/Player"}}}]}]}
  ]
})";

TEST_F(ContentTest, SceneBuildsHierarchyTransformsTagsAndSettings) {
  loadOk(kSmoke);
  const auto& roots = world.activeScene()->roots();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name(), "Player");
  EXPECT_EQ(roots[1]->name(), "Canvas");
  // The file's own "tags" list makes Enemy known to the world. Without it Timer's tag would be
  // refused, as the unknown tag rows in badFiles() are.
  EXPECT_TRUE(world.isKnownTag("Enemy"));

  GameObject& player = at("/Player");
  GameObject& wheel = at("/Player/Body/Wheel");
  GameObject& timer = at("/Canvas/Timer");
  EXPECT_EQ(player.tag(), "Player");
  // Body gives no tag in the file and gets the default one.
  EXPECT_EQ(at("/Player/Body").tag(), "Untagged");
  EXPECT_EQ(timer.tag(), "Enemy");
  EXPECT_TRUE(near(player.transform().localPosition(), {1, 2, 3}));
  EXPECT_TRUE(near(player.transform().localScale(), {2, 2, 2}));
  EXPECT_TRUE(sameRotation(player.transform().localRotation(), Transform::fromEuler({0, 90, 0})));
  EXPECT_TRUE(sameRotation(wheel.transform().localRotation(), Transform::fromEuler({10, 20, 30})));
  // Yaw 90 turns the wheel's forward offset (scaled by 2) onto +X.
  EXPECT_TRUE(near(wheel.transform().position(), {3, 2, 3}));

  // Canvas is switched off but Timer is not: Timer keeps its own flag and is inactive only through
  // its parent. The counter's enabled flag is separate from both.
  EXPECT_FALSE(at("/Canvas").activeSelf());
  EXPECT_TRUE(timer.activeSelf());
  EXPECT_FALSE(timer.activeInHierarchy());
  EXPECT_FALSE(timer.getComponent<ContentCounter>()->enabled());

  auto* p = player.getComponent<ContentProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, 7);
  EXPECT_TRUE(near(p->offset, {1, 0, -1}));
  // Exact comparison works here because 0, 0.5 and 1 have exact float values.
  EXPECT_EQ(p->tint, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_TRUE(p->armed);
  EXPECT_EQ(p->label, "hero");
  EXPECT_EQ(p->target.get(), &timer) << "forward reference";
  EXPECT_EQ(p->counter.get(), timer.getComponent<ContentCounter>()) << "component reference";
  // The size is asserted, not just expected, because the lines below index the list and would read
  // past its end if it were shorter.
  ASSERT_EQ(p->waypoints.size(), 4u);
  EXPECT_EQ(p->waypoints[0].get(), &wheel) << "relative to the holder";
  EXPECT_EQ(p->waypoints[1].get(), &wheel) << "by id";
  EXPECT_EQ(p->waypoints[2].get(), &player);
  EXPECT_EQ(p->waypoints[3].get(), &player) << "empty path from self is the holder";
  ASSERT_NE(p->material, nullptr);
  EXPECT_EQ(p->material->name(), "UnderTheSea4k");
  EXPECT_EQ(timer.getComponent<ContentProbe>()->target.get(), &player) << "backward reference";

  ASSERT_EQ(p->onClick.size(), 1u);
  const CallBinding& click = p->onClick[0];
  EXPECT_EQ(click.target.get(), &timer);
  EXPECT_EQ(click.component, "ContentCounter");
  EXPECT_EQ(click.method, "Add");
  std::string err;
  // The binding passes its stored argument 3 to Add, which brings hits to 3. The call gets through
  // although the counter is disabled and its object is inactive.
  EXPECT_TRUE(click.invoke(world, err)) << err;
  EXPECT_EQ(timer.getComponent<ContentCounter>()->hits, 3);
}

// A and B refer to each other, so no order of finishing one object before starting the other could
// satisfy both. Settings and references of the whole file must be in place before the first awake.
TEST_F(ContentTest, LifecycleStartsOnlyAfterEverySettingIsSet) {
  loadOk(R"({"objects": [
    {"name": "A", "components": [{"class": "ContentProbe",
      "settings": {"note": "a", "count": 4, "target": {"ref": "/B"}}}]},
    {"name": "B", "components": [{"class": "ContentProbe",
      "settings": {"note": "b", "target": {"ref": "/A"}}}]}]})");
  // Both note events come before both awake events. An order of A.note, A.awake, B.note, B.awake
  // would mean that A woke while B was still being filled in.
  EXPECT_EQ(contentEvents(), (std::vector<std::string>{"A.note", "B.note", "A.awake", "B.awake"}));
  auto* a = at("/A").getComponent<ContentProbe>();
  EXPECT_EQ(a->targetAtAwake, "B") << "awake sees its forward reference resolved";
  EXPECT_EQ(a->countAtAwake, 4);
  EXPECT_EQ(at("/B").getComponent<ContentProbe>()->targetAtAwake, "A");
}

// Builds a single chain of nested objects, all named L. With levels = 2 the text is {"objects":
// [{"name": "L", "children": [{"name": "L"}]}]}.
std::string deepScene(int levels) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i)
    text += std::string(i ? R"(, "children": [)" : "") + R"({"name": "L")";
  // Closing runs from the inside out. The innermost object has no children list, so the first step
  // closes just the object and each later one closes a list and its object.
  for (int i = 0; i < levels; ++i) text += i ? "]}" : "}";
  return text + "]}";
}

// Places the Crowd prefab the given number of times. The test that loads this text must first
// define Crowd in prefabTexts, and the total number of objects depends on that definition.
std::string crowdScene(int placements) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < placements; ++i)
    text += std::string(i ? ", " : "") + R"({"prefab": "Crowd"})";
  return text + "]}";
}

// One object "A" with one component of `cls` and these settings, then `more` objects.
std::string sceneWith(const std::string& cls, const std::string& settings,
                      const std::string& more = "") {
  // Both strings are pasted in as they are. The settings come without their outer braces, and a
  // non-empty `more` must begin with a comma because it follows A's closing brace in the same
  // list.
  return R"({"objects": [{"name": "A", "components": [{"class": ")" + cls + R"(", "settings": {)" +
         settings + "}}]}" + more + "]}";
}
std::string probeScene(const std::string& settings, const std::string& more = "") {
  return sceneWith("ContentProbe", settings, more);
}
// A probe on "A" whose click list holds one call {"target": {"ref": "/A"}, ...call}.
std::string clickScene(const std::string& call) {
  // The call text continues the object after the target, so it has to be a list of keys without
  // braces. A holds only a ContentProbe, so a call that needs a ContentCounter on it finds none.
  return probeScene(R"("onClick": [{"call": {"target": {"ref": "/A"}, )" + call + "}}]");
}

// One refused scene: a label for the test trace, the scene text, and the whole error message,
// which is compared exactly and not by a part of it.
struct BadFile {
  const char* what;
  std::string text;
  std::string message;
};

// The messages follow a pattern. An object is located by its path of names once its name is read,
// as in /A/B, and by its index before that, as in objects[0] or /A/children[0]. A prefab that
// fails to load is reported through the placement in bad.json, but a mistake found while building
// its copy starts with the prefab's own file and path: Tagged.json: /Tagged, even though the
// placement names it Boss1.
std::vector<BadFile> badFiles() {
  std::string deepPath;
  // The deep scene has one level more than the limit. The first 64 objects appear in the path as
  // /L, and the 65th is refused before its name is read, so it shows as children[0].
  for (int i = 0; i < kMaxContentDepth; ++i) deepPath += "/L";
  // Some rows differ only in when the mistake is found. 1e999 overflows a double and already fails
  // in the parser, without an object path; 1e39 fits a double but not a float, so it fails at the
  // setting and names it. The method Hitt is looked up in the ContentCounter class before the
  // target is checked, so that row complains about the method although A has no counter either.
  return {
      {"malformed JSON", R"({"objects": [)",
       "bad.json: parse error at line 1, column 14: syntax error while parsing value - "
       "unexpected end of input; expected '[', '{', or a literal"},
      {"number overflow", probeScene(R"("speed": 1e999)"),
       "bad.json: number overflow parsing '1e999'"},
      {"not an object", "[]", "bad.json: a scene file must be a JSON object"},
      {"objects emptied by a repeated key",
       R"({"objects": [{"name": "A"}], "objects": []})",
       "bad.json: duplicate key \"objects\" at the top level"},
      {"setting given twice", probeScene(R"("speed": 1, "speed": 2)"),
       "bad.json: duplicate key \"speed\" in \"objects\" > \"components\" > \"settings\""},
      {"prefab only spawned later, with a setting it refuses", probeScene(R"("spawn": {"prefab": "SlowShot"})"),
       "bad.json: /A: ContentProbe.spawn: prefab 'SlowShot' cannot be spawned: SlowShot.json: /SlowShot: "
       "ContentProbe.speed: expected a float, got text"},
      {"the same, named by a prefab the scene places", R"({"objects": [{"prefab": "Launcher"}]})",
       "Launcher.json: /Launcher: ContentProbe.spawn: prefab 'SlowShot' cannot be spawned: SlowShot.json: "
       "/SlowShot: ContentProbe.speed: expected a float, got text"},
      {"line break in a name", "{\"objects\": [{\"name\": \"A\\nB\", \"tag\": \"Nope\"}]}",
       "bad.json: /A\\nB: unknown tag 'Nope'"},
      {"repeated key in a prefab's root", R"({"objects": [{"prefab": "Twice"}]})",
       "bad.json: objects[0]: prefab 'Twice': Twice.json: duplicate key \"name\" in \"root\""},
      {"unknown top key", R"({"objcts": []})",
       "bad.json: unknown key 'objcts' (keys: scene, tags, objects)"},
      {"unknown class", R"({"objects": [{"name": "A", "components": [{"class": "Nope"}]}]})",
       "bad.json: /A: unknown component class 'Nope'"},
      {"abstract class",
       R"({"objects": [{"name": "A", "components": [{"class": "ContentAbstract"}]}]})",
       "bad.json: /A: class 'ContentAbstract' is not a component that can be created"},
      {"unknown setting", sceneWith("ContentCounter", R"("hitz": 1)"),
       "bad.json: /A: ContentCounter.hitz: unknown setting (settings: enabled, hits, doubled)"},
      {"read-only setting", sceneWith("ContentCounter", R"("doubled": 1)"),
       "bad.json: /A: ContentCounter.doubled: the setting is read-only"},
      {"unknown tag",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "tag": "Enemmy"}]}]})",
       "bad.json: /A/B: unknown tag 'Enemmy'"},
      {"wrong type", probeScene(R"("speed": "fast")"),
       "bad.json: /A: ContentProbe.speed: expected a float, got text"},
      {"short vector", probeScene(R"("offset": [1, 2])"),
       "bad.json: /A: ContentProbe.offset: expected a vector of 3 numbers, got vector2"},
      {"huge float", probeScene(R"("speed": 1e39)"),
       "bad.json: /A: ContentProbe.speed: the number 1e+39 is too large for a float"},
      {"missing object",
       R"({"objects": [{"name": "Canvas", "children": [{"name": "Timer", "components": [
          {"class": "ContentProbe", "settings": {"target": {"ref": "/Canvas/TimerTxt"}}}]}]}]})",
       "bad.json: /Canvas/Timer: ContentProbe.target: reference '/Canvas/TimerTxt' resolves to "
       "nothing"},
      {"missing id in a list",
       probeScene(R"("waypoints": [{"id": 1}, {"id": 9}])", R"(, {"name": "B", "id": 1})"),
       "bad.json: /A: ContentProbe.waypoints: entry 1: reference id 9 resolves to nothing"},
      {"missing relative", probeScene(R"("target": {"ref": "Wheel", "from": "self"})"),
       "bad.json: /A: ContentProbe.target: reference 'Wheel' (from self) resolves to nothing"},
      {"missing component",
       probeScene(R"("counter": {"ref": "/A", "component": "ContentCounter"})"),
       "bad.json: /A: ContentProbe.counter: reference '/A' has no ContentCounter component"},
      {"object without the field's component", probeScene(R"("counter": {"ref": "/A"})"),
       "bad.json: /A: ContentProbe.counter: the object has no component of the needed class"},
      {"unknown value form", probeScene(R"("target": {"path": "/A"})"),
       "bad.json: /A: ContentProbe.target: unknown value form: an object value needs \"ref\", "
       "\"id\", \"asset\", "
       "\"prefab\" or \"call\""},
      {"unknown asset kind", probeScene(R"("material": {"asset": "materal", "name": "Sand"})"),
       "bad.json: /A: ContentProbe.material: unknown asset kind 'materal' (kinds: material, "
       "prefab)"},
      {"unknown asset", probeScene(R"("material": {"asset": "material", "name": "Mud"})"),
       "bad.json: /A: ContentProbe.material: no material 'Mud'"},
      {"asset of another kind", probeScene(R"("material": {"prefab": "Crate"})"),
       "bad.json: /A: ContentProbe.material: asset 'Crate' is a prefab, not the kind needed"},
      {"unknown prefab", R"({"objects": [{"prefab": "Nope"}]})",
       "bad.json: objects[0]: prefab 'Nope': no prefab 'Nope'"},
      {"prefab with extra keys", R"({"objects": [{"prefab": "Crate", "tag": "Player"}]})",
       "bad.json: /Crate: unknown key 'tag' on a prefab placement (keys: prefab, name, active, id, "
       "transform)"},
      {"name not a text", R"({"objects": [{"name": 3}]})",
       "bad.json: objects[0]: \"name\" must be a text"},
      {"name missing", R"({"objects": [{"name": "A", "children": [{"tag": "Player"}]}]})",
       "bad.json: /A/children[0]: an object needs a \"name\""},
      {"name with a slash", R"({"objects": [{"name": "A/B"}]})",
       "bad.json: objects[0]: the name 'A/B' must not contain '/'"},
      {"unknown object key", R"({"objects": [{"name": "A", "componets": []}]})",
       "bad.json: /A: unknown key 'componets' (keys: name, tag, active, id, transform, components, "
       "children, prefab, model, materials, childMaterials)"},
      {"active not a bool", R"({"objects": [{"name": "A", "active": "yes"}]})",
       "bad.json: /A: \"active\" must be true or false"},
      {"transform not an object", R"({"objects": [{"name": "A", "transform": [0, 0, 0]}]})",
       "bad.json: /A: \"transform\" must be an object with position, rotation and scale"},
      {"short position", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
       "bad.json: /A: transform.position must be 3 finite numbers"},
      {"huge scale", R"({"objects": [{"name": "A", "transform": {"scale": [1e39, 1, 1]}}]})",
       "bad.json: /A: transform.scale must be 3 finite numbers"},
      {"id not an integer", R"({"objects": [{"name": "A", "id": 1.5}]})",
       "bad.json: /A: \"id\" must be an integer"},
      {"duplicate id", R"({"objects": [{"name": "A", "id": 4}, {"name": "B", "id": 4}]})",
       "bad.json: /B: id 4 is already used by /A"},
      {"too deep", deepScene(kMaxContentDepth + 1),
       "bad.json: " + deepPath + "/children[0]: objects nest deeper than 64 levels"},
      {"too many objects", crowdScene(201),
       "bad.json: /Crowd: the file builds more than 200000 objects"},
      {"unknown call method", clickScene(R"("component": "ContentCounter", "method": "Hitt")"),
       "bad.json: /A: ContentProbe.onClick: entry 0: ContentCounter has no method 'Hitt'"},
      {"call with an argument it does not take",
       clickScene(R"("component": "ContentCounter", "method": "Hit", "arg": 3)"),
       "bad.json: /A: ContentProbe.onClick: entry 0: ContentCounter.Hit takes no argument"},
      {"call target without the component",
       clickScene(R"("component": "ContentCounter", "method": "Hit")"),
       "bad.json: /A: ContentProbe.onClick: entry 0: call target '/A' has no ContentCounter "
       "component"},
      {"call nobody answers", clickScene(R"("method": "Hit")"),
       "bad.json: /A: ContentProbe.onClick: entry 0: no component of call target '/A' has a method "
       "'Hit'"},
      {"prefab that contains itself", R"({"objects": [{"prefab": "Loop"}]})",
       "bad.json: objects[0]: prefab 'Loop': Loop.json: /Loop/children[0]: prefab 'Loop': "
       "prefab 'Loop' needs itself while it loads"},
      {"unknown tag inside a prefab", R"({"objects": [{"prefab": "Tagged", "name": "Boss1"}]})",
       "Tagged.json: /Tagged: unknown tag 'Boss'"},
      {"reference inside a prefab", R"({"objects": [{"prefab": "Broken"}]})",
       "Broken.json: /Broken: ContentProbe.target: reference '/Broken/Missing' resolves to "
       "nothing"},
  };
}

TEST_F(ContentTest, BadFilesAreRefusedWithOneMessageAndLeaveNothingBehind) {
  prefabTexts["Crate"] = R"({"prefab": "Crate", "root": {"name": "Crate"}})";
  // Loop places itself as its own child, so loading it asks for Loop again before the first load
  // is done. That has to end in an error and not in endless recursion.
  prefabTexts["Loop"] =
      R"({"prefab": "Loop", "root": {"name": "Loop", "children": [{"prefab": "Loop"}]}})";
  // Boss is in no tags list. The prefab still loads, and the tag is refused when a copy is built,
  // after objects may already have been made.
  prefabTexts["Tagged"] = R"({"prefab": "Tagged", "root": {"name": "Tagged", "tag": "Boss"}})";
  prefabTexts["SlowShot"] = R"({"prefab": "SlowShot", "root": {"name": "SlowShot",
    "components": [{"class": "ContentProbe", "settings": {"speed": "fast"}}]}})";
  // Launcher only names SlowShot in its spawn setting and does not place it. The bad speed in
  // SlowShot must still be reported when the scene loads, not at the first spawn.
  prefabTexts["Launcher"] = R"({"prefab": "Launcher", "root": {"name": "Launcher",
    "components": [{"class": "ContentProbe", "settings": {"spawn": {"prefab": "SlowShot"}}}]}})";
  // Many JSON readers keep just one of two equal keys; here the repeated name must be an error.
  prefabTexts["Twice"] = R"({"prefab": "Twice", "root": {"name": "Twice", "name": "Once"}})";
  prefabTexts["Broken"] =
      R"({"prefab": "Broken", "root": {"name": "Broken", "children": [{"name": "Lid"}],
    "components": [{"class": "ContentProbe",
                    "settings": {"target": {"ref": "/Broken/Missing"}}}]}})";
  std::string crowd = R"({"prefab": "Crowd", "root": {"name": "Crowd", "children": [)";
  // The root and its 999 children make 1000 objects per copy. 200 placements come to exactly
  // 200000, so the 201 in badFiles() are the first number to pass the limit.
  for (int i = 0; i < 999; ++i) crowd += std::string(i ? ", " : "") + R"({"name": "C"})";
  prefabTexts["Crowd"] = crowd + "]}}";

  // Keeper's scene is the one that has to survive every refused load below.
  loadOk(R"({"objects": [{"name": "Keeper", "components": [{"class": "ContentCounter"}]}]})");
  auto* keeper = at("/Keeper").getComponent<ContentCounter>();
  world.step(0.02);
  // The count is taken once, before the loop, so objects left behind by one row would also show in
  // the rows after it.
  const size_t objects = world.objectCount();
  for (const BadFile& bad : badFiles()) {
    // Adds the row's label to a failure, which would otherwise point at the same lines for each
    // row.
    SCOPED_TRACE(bad.what);
    std::string error;
    EXPECT_FALSE(load(bad.text, error, "bad.json"));
    EXPECT_EQ(error, bad.message);
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_EQ(world.activeScene()->name(), "Scene0");
  }
  // The Tagged row must not have made its tag known on the way to failing.
  EXPECT_FALSE(world.isKnownTag("Boss"));
  const int updates = keeper->updates;
  world.step(0.02);
  // The pointer taken before the loop is used again here, which relies on the failed loads not
  // replacing Keeper. One step must give exactly one update.
  EXPECT_EQ(keeper->updates, updates + 1) << "the old scene still runs";
}

TEST_F(ContentTest, SceneFileIsReadWhenTheSceneLoads) {
  std::string error;
  // Adding the scene reports nothing about the missing file. The builder opens it only when
  // loadSceneNow runs, so the error appears there.
  world.addScene("Missing", sceneFileBuilder("/nonexistent/Missing.json", assets));
  EXPECT_FALSE(world.loadSceneNow("Missing", error));
  EXPECT_EQ(error, "/nonexistent/Missing.json: the file cannot be read");
}

TEST_F(ContentTest, PrefabPlacementsOverrideTheRootAndKeepReferencesInTheirCopy) {
  // The prefab's target is written as /Crate/Lid, with the prefab's own root name. It must lead to
  // the Lid of the same copy whatever the placement calls that copy.
  prefabTexts["Crate"] = R"({"prefab": "Crate", "root": {"name": "Crate", "tag": "Player",
    "transform": {"position": [0, 5, 0], "scale": [2, 2, 2]},
    "components": [{"class": "ContentProbe", "settings": {"target": {"ref": "/Crate/Lid"},
                    "waypoints": [{"id": 1}, {"ref": "Lid", "from": "self"}]}}],
    "children": [{"name": "Lid", "id": 1, "components": [{"class": "ContentCounter"}]}]}})";
  // Id 1 is used twice on purpose, for the Lid inside the prefab and for the CrateA placement. Ids
  // in a prefab are kept apart from the scene's, so neither this nor a second copy of the crate
  // counts as a duplicate.
  loadOk(R"({"objects": [
    {"prefab": "Crate", "name": "CrateA", "id": 1, "transform": {"position": [10, 0, 0]}},
    {"prefab": "Crate", "active": false},
    {"name": "Watcher", "components": [{"class": "ContentProbe", "settings": {
      "target": {"ref": "/CrateA/Lid"}, "waypoints": [{"id": 1}],
      "spawn": {"prefab": "Crate"}}}]}]})");
  GameObject& a = at("/CrateA");
  GameObject& b = at("/Crate");
  EXPECT_EQ(a.tag(), "Player");
  // The placement's position replaces the prefab's and is not added to it; a sum would give (10,
  // 5, 0).
  EXPECT_TRUE(near(a.transform().localPosition(), {10, 0, 0}));
  EXPECT_TRUE(near(a.transform().localScale(), {2, 2, 2}))
      << "what the placement leaves out comes from the prefab";
  EXPECT_TRUE(near(b.transform().localPosition(), {0, 5, 0}));
  EXPECT_TRUE(a.activeInHierarchy());
  EXPECT_FALSE(b.activeSelf());

  auto* pa = a.getComponent<ContentProbe>();
  auto* pb = b.getComponent<ContentProbe>();
  // The second copy really is named /Crate in this scene. Looking the prefab's path up in the
  // scene would therefore find that copy's Lid and not fail, which is why the exact object is
  // compared.
  EXPECT_EQ(pa->target.get(), &at("/CrateA/Lid"));
  EXPECT_EQ(pa->targetAtAwake, "Lid");
  EXPECT_EQ(pb->target.get(), &at("/Crate/Lid")) << "each copy points into itself";
  ASSERT_EQ(pa->waypoints.size(), 2u);
  EXPECT_EQ(pa->waypoints[0].get(), &at("/CrateA/Lid"))
      << "ids inside a prefab are the prefab's own";
  EXPECT_EQ(pa->waypoints[1].get(), &at("/CrateA/Lid"));

  auto* w = at("/Watcher").getComponent<ContentProbe>();
  EXPECT_EQ(w->target.get(), &at("/CrateA/Lid")) << "the scene reaches into a placed copy by path";
  // The same id 1 gives CrateA here and the Lid in the prefab's waypoints above, depending on
  // which file the reference was written in.
  EXPECT_EQ(w->waypoints[0].get(), &a) << "the placement's id is the scene's";
  // The spawn setting holds the prefab itself, not an object built from it, so its name is the
  // prefab's.
  ASSERT_NE(w->spawn, nullptr);
  EXPECT_EQ(w->spawn->name(), "Crate");
}

}  // namespace
}  // namespace dq::test
