/*
 * Runs a parsed script against a live game host, one command at a time, and sums up the outcome as
 * passed, failed or unusable. The control names are checked first, then a table sends each command
 * to its function, which may resolve references, read or write what they lead to, step frames or
 * call a host hook. Values cross between the script's kinds and the engine's through toEngineValue
 * and toScriptValue, and conditions are judged on the script side. Two flags carry the outcome
 * from command to command: a failed check is recorded and the script goes on, while a scene that
 * cannot be loaded ends it.
 */
#include "app/host/script_runner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "app/host/autopilot_driver.h"
#include "app/host/game_host.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/quality_governor.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"
#include "engine/services/analytics_service.h"
#include "engine/services/trusted_clock.h"

namespace dq::host {

// ---------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------
dq::Value toEngineValue(const Value& v) {
  // Each alternative is tried in turn, so whatever is left at the end must be a Vec. Doubles
  // narrow to float here, which is why a number written and read back may differ in its last
  // digits.
  if (auto* i = std::get_if<std::int32_t>(&v)) return dq::Value(int(*i));
  if (auto* d = std::get_if<double>(&v)) return dq::Value(float(*d));
  if (auto* b = std::get_if<bool>(&v)) return dq::Value(*b);
  if (auto* s = std::get_if<std::string>(&v)) return dq::Value(*s);
  const Vec& x = std::get<Vec>(v);
  // Any size other than 2 or 3 becomes a vec4 built from all four stored components.
  switch (x.size) {
    case 2: return dq::Value(glm::vec2(float(x.c[0]), float(x.c[1])));
    case 3: return dq::Value(glm::vec3(float(x.c[0]), float(x.c[1]), float(x.c[2])));
    default: return dq::Value(glm::vec4(float(x.c[0]), float(x.c[1]), float(x.c[2]), float(x.c[3])));
  }
}

namespace {

// Gives objects a text form that scripts can compare: the path for a scene object, and path:Class
// for a component. A null pointer reads as "none" rather than as an error.
std::string describeObject(Object* o) {
  if (!o) return "none";
  if (auto* g = dynamic_cast<GameObject*>(o)) return g->path();
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().path() + ":" + c->classInfo().name();
  return "object";
}

// The size doubles as the write index, so it ends equal to the number of floats given. This relies
// on a new Vec starting at size 0.
Vec vec(std::initializer_list<float> f) {
  Vec v;
  for (float x : f) v.c[size_t(v.size++)] = double(x);
  return v;
}

}  // namespace

// The way back loses type: objects, assets and lists all turn into text. Floats are only widened,
// so an engine 0.4f arrives as about 0.400000006, not 0.4, and compareValues has to allow for
// that.
Value toScriptValue(const dq::Value& v) {
  switch (v.kind()) {
    case ValueKind::None: return std::string("none");
    case ValueKind::Bool: return std::get<bool>(v.v);
    case ValueKind::Int: return std::int32_t(std::get<int>(v.v));
    case ValueKind::Float: return double(std::get<float>(v.v));
    case ValueKind::Text: return std::get<std::string>(v.v);
    case ValueKind::Vec2: { auto x = std::get<glm::vec2>(v.v); return vec({x.x, x.y}); }
    case ValueKind::Vec3: { auto x = std::get<glm::vec3>(v.v); return vec({x.x, x.y, x.z}); }
    case ValueKind::Vec4: { auto x = std::get<glm::vec4>(v.v); return vec({x.x, x.y, x.z, x.w}); }
    case ValueKind::Object: return describeObject(v.asObject());
    case ValueKind::Asset: {
      auto& a = std::get<std::shared_ptr<Asset>>(v.v);
      return a ? a->name() : std::string("none");
    }
    case ValueKind::List: {
      std::string s = "[";
      const ValueList& l = *v.asList();
      // Entries are converted recursively, so a list inside a list gets its own brackets. The
      // separator is left out before entry 0, and an empty list gives "[]".
      for (size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + formatValue(toScriptValue(l[i]));
      return s + "]";
    }
  }
  return std::string("none");
}

// The pairings are tried from loosest to strictest: two numbers of either kind, then two vectors,
// then two values of the same kind. An int 3 therefore equals a double 3.0, while a number never
// equals the text "3".
bool compareValues(const Value& got, Op op, const Value& want, double tolerance) {
  auto number = [](const Value& v, double& out) {
    if (auto* i = std::get_if<std::int32_t>(&v)) { out = *i; return true; }
    if (auto* d = std::get_if<double>(&v)) { out = *d; return true; }
    return false;
  };
  // Both stay unset until the lambda has found a number in each value, so they may only be read
  // inside the branch below.
  double a, b;
  if (number(got, a) && number(want, b)) {
    // The game's numbers are 32-bit floats: `== 0.4` means the float nearest 0.4.
    if (std::holds_alternative<double>(got) || std::holds_alternative<double>(want)) {
      // Near keeps full doubles because its tolerance already covers the rounding. Two ints never
      // get here, which keeps 16777217 and 16777216 apart; as floats both would be 16777216.
      if (op != Op::Near) {
        a = double(float(a));
        b = double(float(b));
      }
    }
    switch (op) {
      case Op::Eq: return a == b;
      case Op::Ne: return a != b;
      case Op::Lt: return a < b;
      case Op::Le: return a <= b;
      case Op::Gt: return a > b;
      case Op::Ge: return a >= b;
      case Op::Near: return std::fabs(a - b) <= tolerance;
    }
  }
  auto* gv = std::get_if<Vec>(&got);
  auto* wv = std::get_if<Vec>(&want);
  if (gv && wv) {
    // Vectors of different sizes are unequal whatever they hold, and the loop ends at the first
    // component that differs. Near applies the tolerance to each component on its own, not to the
    // distance between the points.
    bool same = gv->size == wv->size;
    for (int i = 0; same && i < gv->size; ++i)
      same = op == Op::Near ? std::fabs(gv->c[size_t(i)] - wv->c[size_t(i)]) <= tolerance
                            : float(gv->c[size_t(i)]) == float(wv->c[size_t(i)]);
    if (op == Op::Eq || op == Op::Near) return same;
    if (op == Op::Ne) return !same;
    // Vectors have no order, so less-than and greater-than conditions on them are false.
    return false;
  }
  // Only two bools or two strings can still match here. Near means plain equality for them, and
  // strings are ordered character by character, so "10" comes before "9". Bools have no order and
  // fall through to false.
  if (got.index() == want.index()) {
    if (op == Op::Eq || op == Op::Near) return got == want;
    if (op == Op::Ne) return got != want;
    if (auto* gs = std::get_if<std::string>(&got)) {
      const std::string& ws = std::get<std::string>(want);
      switch (op) {
        case Op::Lt: return *gs < ws;
        case Op::Le: return *gs <= ws;
        case Op::Gt: return *gs > ws;
        case Op::Ge: return *gs >= ws;
        default: break;
      }
    }
    return false;
  }
  return op == Op::Ne;  // values of different kinds are never equal
}

// ---------------------------------------------------------------------------------------------
// References
// ---------------------------------------------------------------------------------------------
namespace {

using Target = ScriptRunner::Target;

// A failed lookup travels as a target of kind None that carries its reason, so callers can pass it
// along and report it at the end.
Target none(std::string why) {
  Target t;
  t.error = std::move(why);
  return t;
}

Target ofObject(GameObject* o) {
  Target t;
  t.kind = Target::Kind::Object;
  t.object = o;
  return t;
}

// The owning object is filled in as well, so whatever accepts an object, such as a click, an
// argument or a built-in member, also accepts a component.
Target ofComponent(Component* c) {
  Target t;
  t.kind = Target::Kind::Component;
  t.component = c;
  t.object = &c->gameObject();
  t.cls = &c->classInfo();
  return t;
}

Target ofValue(dq::Value v) {
  // A member that holds an object or component goes on as that object, so chains like
  // `PT07GamePlay.mainPlayer.position` read through references.
  if (Object* o = v.asObject()) {
    if (auto* c = dynamic_cast<Component*>(o)) return ofComponent(c);
    if (auto* g = dynamic_cast<GameObject*>(o)) return ofObject(g);
  }
  // A null reference also ends up here as plain data, so reading it yields "none" instead of
  // failing the lookup.
  Target t;
  t.kind = Target::Kind::Data;
  t.value = std::move(v);
  return t;
}

// Built-in members of every scene object.
std::optional<dq::Value> objectMember(GameObject& o, const std::string& name) {
  // An unlisted name gives nullopt rather than an error, because the caller still has children or
  // an error text of its own to try.
  Transform& t = o.transform();
  if (name == "active") return dq::Value(o.activeInHierarchy());
  if (name == "activeSelf") return dq::Value(o.activeSelf());
  if (name == "tag") return dq::Value(o.tag());
  if (name == "name") return dq::Value(o.name());
  if (name == "position") return dq::Value(t.position());
  if (name == "localPosition") return dq::Value(t.localPosition());
  if (name == "eulerAngles") return dq::Value(t.eulerAngles());
  if (name == "localEulerAngles") return dq::Value(t.localEulerAngles());
  if (name == "localScale") return dq::Value(t.localScale());
  if (name == "childCount") return dq::Value(int(o.childCount()));
  return std::nullopt;
}

// There are three outcomes: true when the value was written, false with known set when the name
// exists but the value was refused, and false with known cleared when the name is not one of
// these. Only in the last case does the caller write the error.
bool setObjectMember(GameObject& o, const std::string& name, const dq::Value& v, std::string& error, bool& known) {
  known = true;
  Transform& t = o.transform();
  // Both names write through the same setter, although objectMember reads them from two different
  // calls.
  if (name == "active" || name == "activeSelf") {
    bool b;
    if (!ValueCodec<bool>::decode(v, b, error)) return false;
    o.setActive(b);
    return true;
  }
  if (name == "tag" || name == "name") {
    std::string s;
    if (!ValueCodec<std::string>::decode(v, s, error)) return false;
    if (name == "tag") {
      // The tag is checked against the world before anything is written, so an unknown one leaves
      // the object as it was. Names have no such check.
      if (!o.world().isKnownTag(s)) {
        error = "unknown tag '" + s + "'";
        return false;
      }
      o.setTag(s);
    } else {
      o.setName(s);
    }
    return true;
  }
  glm::vec3 x;
  // The name is matched before the value is decoded; otherwise an unknown name would be reported
  // as a bad vector. Decoding comes before any setter, so a refused value leaves the transform
  // untouched.
  if (name == "position" || name == "localPosition" || name == "eulerAngles" || name == "localEulerAngles" ||
      name == "localScale") {
    if (!ValueCodec<glm::vec3>::decode(v, x, error)) return false;
    if (name == "position") t.setPosition(x);
    else if (name == "localPosition") t.setLocalPosition(x);
    else if (name == "eulerAngles") t.setEulerAngles(x);
    else if (name == "localEulerAngles") t.setLocalEulerAngles(x);
    else t.setLocalScale(x);
    return true;
  }
  known = false;
  return false;
}

}  // namespace

// Takes one step from a target to one of its members. A target that has already failed is returned
// unchanged, which keeps the first error.
Target ScriptRunner::member(const Target& on, const std::string& name) {
  switch (on.kind) {
    case Target::Kind::None: return on;
    case Target::Kind::Object: {
      // Built-in members come before children, so a child called "position" cannot be reached this
      // way. Among children with the same name, the first one wins.
      if (auto v = objectMember(*on.object, name)) return ofValue(*v);
      for (GameObject* c : on.object->children())
        if (c->name() == name) return ofObject(c);
      return none(on.object->path() + " has no member or child '" + name + "'");
    }
    case Target::Kind::Component: {
      // The class's own fields come first here, so a component that declares a field called "name"
      // hides the name of its object.
      if (const FieldInfo* f = on.cls->field(name)) return ofValue(f->get(on.component));
      if (auto v = objectMember(*on.object, name)) return ofValue(*v);  // component.position reads its object
      return none(on.cls->name() + " has no member '" + name + "'");
    }
    case Target::Kind::Plain: {
      if (const FieldInfo* f = on.cls->field(name)) return ofValue(f->get(on.plain));
      return none(on.cls->name() + " has no member '" + name + "'");
    }
    case Target::Kind::Data: {
      // Only an asset that is present can be looked into. Numbers, texts, vectors and empty asset
      // references all end in the error below.
      if (auto* a = std::get_if<std::shared_ptr<Asset>>(&on.value->v); a && *a) {
        dq::Value out;
        if ((*a)->getMember(name, out)) return ofValue(out);
        return none(std::string((*a)->kind()) + " '" + (*a)->name() + "' has no member '" + name + "'");
      }
      return none("a value has no member '" + name + "'");
    }
  }
  return on;
}

// Finds a starting point from a path, a process-wide object or a component type, in that order,
// then walks the remaining steps. The step counter records how many steps the starting point has
// already used up: when "GameManager1.Instance" is found as one name, it is 1 and the walk begins
// after ".Instance".
Target ScriptRunner::resolve(const Ref& ref) {
  World& world = host_.world();
  Target t;
  size_t step = 0;
  if (ref.isPath()) {
    std::string path;
    // Each part gets its own leading slash, so the parts A and B become "/A/B".
    for (auto& p : ref.path) path += "/" + p;
    GameObject* o = world.findByPath(path);
    if (!o) return none("no object at " + path);
    t = ofObject(o);
  } else {
    // A process-wide object: "Manager", or "GameManager1" followed by ".Instance".
    std::optional<GlobalTarget> g;
    // The two-part name is tried before the bare root, so a registered "Name.Member" wins over a
    // member of "Name".
    if (!ref.steps.empty() && ref.steps[0].kind == RefStep::Kind::Member)
      if ((g = host_.global(ref.root + "." + ref.steps[0].name))) step = 1;
    if (!g) g = host_.global(ref.root);
    if (g) {
      if (g->component) {
        t = ofComponent(g->component);
      } else if (g->self) {
        // No scene object is set for a plain target, so later steps or commands that need one are
        // refused.
        t.kind = Target::Kind::Plain;
        t.plain = g->self;
        t.cls = g->cls;
      } else {
        // A name that is registered but holds nothing at the moment stops here, rather than being
        // looked up again as a component type.
        return none(ref.root + " is none");
      }
    } else {
      // A component type: the first (or k-th) on an active object, in hierarchy order.
      const ClassInfo* cls = ClassRegistry::global().find(ref.root);
      if (!cls) return none("no class or object named '" + ref.root + "'");
      // Without an index the first match is used. Counting starts at 0, so "Name#2" is the third
      // one in the list.
      int k = 0;
      if (!ref.steps.empty() && ref.steps[0].kind == RefStep::Kind::Index) {
        k = ref.steps[0].index;
        step = 1;
      }
      std::vector<Component*> all = world.findObjectsOfType(*cls);
      // The cast turns a negative index into a huge number, so this one test covers both ends of
      // the range. It also covers an empty list.
      if (size_t(k) >= all.size())
        return none("no " + ref.root + (k ? "#" + std::to_string(k) : "") + " on an active object");
      t = ofComponent(all[size_t(k)]);
    }
  }
  for (; step < ref.steps.size(); ++step) {
    const RefStep& s = ref.steps[step];
    // Stopping at the first broken step makes the error name that step and not a later one.
    if (t.kind == Target::Kind::None) return t;
    switch (s.kind) {
      case RefStep::Kind::Member: t = member(t, s.name); break;
      case RefStep::Kind::Component: {
        // Objects and components both pass, so one component can lead to a sibling on the same
        // object.
        if (!t.object) return none(":" + s.name + " needs an object before it");
        const ClassInfo* cls = ClassRegistry::global().find(s.name);
        if (!cls) return none("no class named '" + s.name + "'");
        Component* c = t.object->getComponent(*cls);
        if (!c) return none(t.object->path() + " has no " + s.name);
        t = ofComponent(c);
        break;
      }
      case RefStep::Kind::Index: {
        // `.list#k`: an entry of a list member.
        const ValueList* l = t.value ? t.value->asList() : nullptr;
        if (!l) return none("#" + std::to_string(s.index) + " needs a list before it");
        if (size_t(s.index) >= l->size()) return none("index " + std::to_string(s.index) + " is past the end");
        // Going through ofValue lets the chain continue when the entry is itself an object or
        // component. It takes its argument by value, so the entry is copied before t is replaced.
        t = ofValue((*l)[size_t(s.index)]);
        break;
      }
    }
  }
  return t;
}

// Answers a query with a script value. Only a reference can fail, and then the error holds the
// reason; the other queries fall back to a default.
std::optional<Value> ScriptRunner::read(const Query& q, std::string& error) {
  World& w = host_.world();
  PrefStore& p = host_.prefs();
  switch (q.kind) {
    // A missing key reads as 0, 0.0 or empty text, so a script needs the PrefsHas query to tell a
    // missing key from a stored default.
    case QueryKind::PrefsInt: return std::int32_t(p.getInt(q.key, 0));
    case QueryKind::PrefsFloat: return double(p.getFloat(q.key, 0.0f));
    case QueryKind::PrefsString: return p.getString(q.key, "");
    case QueryKind::PrefsHas: return p.hasKey(q.key);
    // Having no active scene gives empty text, not a failure, so a script can wait for one to
    // appear.
    case QueryKind::Scene: return w.activeScene() ? w.activeScene()->name() : std::string();
    case QueryKind::TimeScale: return double(w.time().timeScale);
    case QueryKind::TimeGame: return w.time().time;
    case QueryKind::Frame: return std::int32_t(w.time().frameCount);
    case QueryKind::LogCount: return std::int32_t(host_.logTally().count(q.key));
    case QueryKind::LogLast: return host_.logTally().last();
    case QueryKind::AnalyticsCount: return std::int32_t(host_.analytics().count(q.key));
    case QueryKind::AnalyticsLast: {
      const AnalyticsEvent* e = host_.analytics().last();
      return e ? e->name : std::string();
    }
    case QueryKind::Ref: {
      Target t = resolve(q.ref);
      switch (t.kind) {
        case Target::Kind::None: error = t.error; return std::nullopt;
        case Target::Kind::Data: return toScriptValue(*t.value);
        // Objects and components get the same text form as in describeObject, so a reference
        // compares alike whether it is read directly or as a list entry.
        case Target::Kind::Object: return t.object->path();
        case Target::Kind::Component: return t.object->path() + ":" + t.cls->name();
        case Target::Kind::Plain: return t.cls->name();
      }
    }
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Writes and calls
// ---------------------------------------------------------------------------------------------
bool ScriptRunner::setMember(const Target& on, const std::string& name, const dq::Value& value, std::string& error) {
  switch (on.kind) {
    case Target::Kind::None: error = on.error; return false;
    case Target::Kind::Object: {
      bool known = false;
      // A known name ends the search even when its value was refused, and an empty error then
      // stands for success. The error must therefore be empty when this method is called.
      if (setObjectMember(*on.object, name, value, error, known) || known) return error.empty();
      error = on.object->path() + " has no member '" + name + "'";
      return false;
    }
    case Target::Kind::Component:
    case Target::Kind::Plain: {
      const FieldInfo* f = on.cls->field(name);
      if (!f) {
        // A component without such a field falls back to the built-in members of its object, in
        // the same order that member() reads them. Plain targets have no object and skip this.
        bool known = false;
        if (on.object && (setObjectMember(*on.object, name, value, error, known) || known)) return error.empty();
        error = on.cls->name() + " has no member '" + name + "'";
        return false;
      }
      if (!f->set) {
        error = on.cls->name() + "." + name + " is read-only";
        return false;
      }
      // The setter takes an untyped pointer, so it has to be the one that the target's kind says
      // is filled.
      void* self = on.kind == Target::Kind::Component ? static_cast<void*>(on.component) : on.plain;
      if (!f->set(self, value, error)) {
        error = on.cls->name() + "." + name + ": " + error;
        return false;
      }
      return true;
    }
    case Target::Kind::Data: {
      if (auto* a = std::get_if<std::shared_ptr<Asset>>(&on.value->v); a && *a) return (*a)->setMember(name, value, error);
      error = "a value has no member '" + name + "'";
      return false;
    }
  }
  return false;
}

// The single argument may be empty, one value or a list of two, as packed by the call command. A
// target that failed to resolve is reported here, so callers need not check it first.
bool ScriptRunner::callOn(const Target& on, const std::string& method, const dq::Value& arg, std::string& error) {
  World& w = host_.world();
  switch (on.kind) {
    case Target::Kind::None: error = on.error; return false;
    case Target::Kind::Component: return w.callMethod(*on.component, method, arg, error);
    case Target::Kind::Object: {
      // As a bound button does with no component named: every component that has the method.
      bool any = false;
      // The components are gathered as handles before the first call, because a called method may
      // add or remove components while the loop is running. A handle that has since become null is
      // skipped.
      std::vector<dq::Ref<Component>> comps;
      for (auto& c : on.object->components()) comps.emplace_back(c.get());
      for (auto& r : comps) {
        Component* c = r.get();
        if (!c || !c->classInfo().method(method)) continue;
        any = true;
        // The first call that fails ends the loop. Calls already made on earlier components stay
        // done.
        if (!w.callMethod(*c, method, arg, error)) return false;
      }
      if (!any) error = on.object->path() + " has no component with a method '" + method + "'";
      return any;
    }
    case Target::Kind::Plain: {
      const MethodInfo* m = on.cls->method(method);
      if (!m) {
        error = on.cls->name() + " has no method '" + method + "'";
        return false;
      }
      return m->call(on.plain, arg, error);
    }
    case Target::Kind::Data: error = "cannot call a method on a value"; return false;
  }
  return false;
}

// Literals are converted directly, while a reference must lead to something with a scene object. A
// reference to a number or text is refused, so a script cannot copy one member's value into
// another this way.
std::optional<dq::Value> ScriptRunner::argValue(const Arg& arg, std::string& error) {
  if (auto* v = std::get_if<Value>(&arg)) return toEngineValue(*v);
  Target t = resolve(std::get<Ref>(arg));
  if (t.object) return dq::Value(static_cast<Object*>(t.object));  // a component stands for its object
  error = t.kind == Target::Kind::None ? t.error : "@" + formatRef(std::get<Ref>(arg)) + " is not an object";
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Running
// ---------------------------------------------------------------------------------------------
void ScriptRunner::fail(int line, const std::string& message) {
  // Only records the failure; it does not stop anything. Flushing at once keeps the line in the
  // output even if a later frame brings the process down.
  failed_ = true;
  std::fprintf(out_, "FAIL line %d: %s\n", line, message.c_str());
  std::fflush(out_);
}

void ScriptRunner::failCondition(int line, const Condition& c, Value got, const std::string& error) {
  // When the read itself failed there is no value to show, so the reason takes its place in angle
  // brackets, the same form that print uses.
  if (!error.empty()) got = "<" + error + ">";
  failed_ = true;
  std::fprintf(out_, "%s\n", formatFailLine(line, c, got).c_str());
  std::fflush(out_);
}

namespace {

// Frames a wait of `seconds` game seconds may run before it gives up: a time scale of 0 never lets
// game time pass, so a hundred times the frames the wait would take, and some.
long waitFrameCap(double seconds, double dt) {
  // The lower bound on dt avoids a division by zero. Waiting 2 seconds at a dt of 0.25 takes 8
  // frames, so the cap is 8 * 100 + 1000 = 1800.
  return long(std::ceil(seconds / std::max(dt, 1e-6))) * 100 + 1000;
}

}  // namespace

void ScriptRunner::runFrames(int n) {
  // The quit request is tested before each step, so no frame runs after the game has asked to end.
  // A count of zero or less does nothing.
  for (int i = 0; i < n && !host_.world().quitRequested(); ++i) host_.step();
}

// False has two meanings: with an error the query could not be read and got keeps its old value;
// without one, got holds the value that did not match. Callers must pass in an empty error to tell
// them apart.
bool ScriptRunner::check(const Condition& c, Value& got, std::string& error) {
  auto v = read(c.query, error);
  if (!v) return false;
  got = *v;
  return compareValues(got, c.op, c.value, c.tolerance);
}

// A press, release or axis of a name the controls do not know would hold nothing, and every
// check after it would pass or fail for nothing the script did: refuse the script before it runs.
bool ScriptRunner::checkControlNames(const Script& script) {
  // A host that cannot list its names gets no check, and press or axis commands then go straight
  // to its hooks.
  if (!host_.controlNames) return true;
  const std::vector<std::string> buttons = host_.controlNames(false);
  const std::vector<std::string> axes = host_.controlNames(true);
  bool ok = true;
  for (const Command& c : script) {
    const bool isAxis = c.kind == CommandKind::Axis;
    if (!isAxis && c.kind != CommandKind::Press && c.kind != CommandKind::Release) continue;
    const std::string& name = isAxis ? c.as<Axis>().name : c.as<std::string>();
    const std::vector<std::string>& known = isAxis ? axes : buttons;
    // The binary search needs both name lists in sorted order; in an unsorted list it could miss a
    // name that is there.
    if (std::binary_search(known.begin(), known.end(), name)) continue;
    std::string list;
    for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
    std::fprintf(err_, "line %d: no %s named \"%s\" (the controls have %s)\n", c.line,
                 isAxis ? "axis" : "button", name.c_str(), list.c_str());
    // The loop goes on after a bad name, so one run reports all of them.
    ok = false;
  }
  return ok;
}

// A failed check does not end the loop; a command that returns false, an unusable script or a quit
// request does. Unusable outranks failed in the result. Neither flag is reset here, so a runner
// used again keeps its earlier outcome.
ScriptResult ScriptRunner::run(const Script& script) {
  if (!checkControlNames(script)) return ScriptResult::Unusable;
  for (const Command& c : script) {
    if (!runCommand(c) || unusable_) break;
    if (host_.world().quitRequested()) break;
  }
  if (unusable_) return ScriptResult::Unusable;
  return failed_ ? ScriptResult::Failed : ScriptResult::Passed;
}

// ---------------------------------------------------------------------------------------------
// The commands: one function each, in CommandKind order. Each returns false to stop the script.
// ---------------------------------------------------------------------------------------------
struct ScriptRunner::Commands {
  using Run = bool (*)(ScriptRunner& r, const Command& c);
  // The kind is stored beside the function so that the order of the table can be checked at
  // compile time.
  struct Entry {
    CommandKind kind;
    Run run;
  };

  // Game time is a double summed from float deltas: allow for its rounding when counting seconds.
  static constexpr double kSlack = 1e-6;

  static bool prefsClear(ScriptRunner& r, const Command&) {
    r.host_.prefs().deleteAll();
    return true;
  }

  static bool prefsSet(ScriptRunner& r, const Command& c) {
    const PrefsSet& p = c.as<PrefsSet>();
    // The stored value must match the declared type for ints and strings, since std::get throws on
    // any other kind.
    if (p.type == PrefType::Int) r.host_.prefs().setInt(p.key, std::get<std::int32_t>(p.value));
    else if (p.type == PrefType::Float) {
      // A float preference may have been written as an int or a double, so it passes through the
      // engine value to be converted.
      dq::Value v = toEngineValue(p.value);
      float f = 0;
      v.asFloat(f);
      r.host_.prefs().setFloat(p.key, f);
    } else r.host_.prefs().setString(p.key, std::get<std::string>(p.value));
    return true;
  }

  static bool load(ScriptRunner& r, const Command& c) {
    World& w = r.host_.world();
    const std::string& name = c.as<std::string>();
    if (!w.loadScene(name)) {
      std::fprintf(r.err_, "line %d: scene '%s' is not in the scene list\n", c.line, name.c_str());
      r.unusable_ = true;
      return false;
    }
    // One frame runs before the scene is checked, so a load costs a frame. Both tests are needed:
    // the first catches a name that is not listed, the second a listed scene that did not become
    // active.
    r.host_.step();
    if (!w.activeScene() || w.activeScene()->name() != name) {
      std::fprintf(r.err_, "line %d: scene '%s' could not be loaded: %s\n", c.line, name.c_str(),
                   w.lastLoadError().c_str());
      r.unusable_ = true;
      return false;
    }
    return true;
  }

  static bool dt(ScriptRunner& r, const Command& c) {
    r.host_.setDt(c.as<double>());
    return true;
  }

  static bool frames(ScriptRunner& r, const Command& c) {
    r.runFrames(c.as<int>());
    return true;
  }

  static bool seconds(ScriptRunner& r, const Command& c) {
    World& w = r.host_.world();
    // With deltas that sum to 0.9999999 after a one-second wait, the slack counts the second as
    // reached instead of running one more frame.
    const double target = w.time().time + c.as<double>() - kSlack;
    const long cap = waitFrameCap(c.as<double>(), r.host_.dt());
    long frames = 0;
    while (w.time().time < target && !w.quitRequested()) {
      if (++frames > cap) {
        // The wait is recorded as failed, but the script goes on with its next command.
        r.fail(c.line, "seconds " + formatValue(c.as<double>()) + ": game time does not pass (time scale " +
                           formatValue(double(w.time().timeScale)) + ")");
        return true;
      }
      r.host_.step();
    }
    return true;
  }

  static bool until(ScriptRunner& r, const Command& c) {
    World& w = r.host_.world();
    const Condition& cond = c.as<Condition>();
    const double start = w.time().time;
    const long cap = waitFrameCap(cond.maxSeconds, r.host_.dt());
    long frames = 0;
    Value got = std::string("none");
    std::string error;
    for (;;) {
      // An early read may fail because the object does not exist yet. Clearing the error keeps
      // that old reason out of the report if a later read succeeds but does not match.
      error.clear();
      if (r.check(cond, got, error)) return true;
      // The limits are tested after the check, so a condition that already holds costs no frames,
      // and the state left by the last step is still checked before giving up.
      if (w.time().time - start >= cond.maxSeconds - kSlack || ++frames > cap || w.quitRequested()) break;
      r.host_.step();
    }
    r.failCondition(c.line, cond, got, error);
    return true;
  }

  static bool call(ScriptRunner& r, const Command& c) {
    const Call& call = c.as<Call>();
    if (call.args.size() > 2) {
      r.fail(c.line, c.text + ": methods called by name take at most two arguments");
      return true;
    }
    std::string error;
    dq::ValueList args;
    // Arguments are resolved before the target, so when both are wrong the argument's error is the
    // one reported.
    for (const auto& a : call.args) {
      auto v = r.argValue(a, error);
      if (!v) {
        r.fail(c.line, c.text + ": " + error);
        return true;
      }
      args.push_back(*v);
    }
    // No arguments leave this empty, one is passed as itself, and two travel together as a list,
    // because callOn takes a single value.
    dq::Value arg;
    if (args.size() == 1) arg = args[0];
    if (args.size() == 2) arg = dq::Value(std::move(args));
    Target t = r.resolve(call.ref);
    if (!r.callOn(t, call.method, arg, error)) r.fail(c.line, c.text + ": " + error);
    return true;
  }

  static bool set(ScriptRunner& r, const Command& c) {
    const Set& s = c.as<Set>();
    std::string error;
    // The value is resolved first and leaves the error empty on success, as setMember requires.
    auto v = r.argValue(s.value, error);
    if (!v) {
      r.fail(c.line, c.text + ": " + error);
      return true;
    }
    Target t = r.resolve(s.ref);
    if (!r.setMember(t, s.member, *v, error)) r.fail(c.line, c.text + ": " + error);
    return true;
  }

  static bool click(ScriptRunner& r, const Command& c) {
    Target t = r.resolve(c.as<Ref>());
    if (!t.object) {
      // A reference that resolved to plain data has no error text of its own, hence the
      // substitute. A component is accepted and clicks its object.
      r.fail(c.line, c.text + ": " + (t.error.empty() ? "not an object" : t.error));
      return true;
    }
    if (!r.host_.click) {
      r.fail(c.line, c.text + ": this build has no interface to click");
      return true;
    }
    std::string error;
    if (!r.host_.click(*t.object, error)) r.fail(c.line, c.text + ": " + error);
    return true;
  }

  // press and release
  static bool button(ScriptRunner& r, const Command& c) {
    // One function serves both commands; the flag is true for a press and false for a release.
    if (r.host_.pressButton) r.host_.pressButton(c.as<std::string>(), c.kind == CommandKind::Press);
    else r.fail(c.line, c.text + ": this build has no on-screen controls");
    return true;
  }

  static bool axis(ScriptRunner& r, const Command& c) {
    if (r.host_.setAxis) r.host_.setAxis(c.as<Axis>().name, float(c.as<Axis>().value));
    else r.fail(c.line, c.text + ": this build has no on-screen controls");
    return true;
  }

  static bool pointer(ScriptRunner& r, const Command& c) {
    const Pointer& p = c.as<Pointer>();
    if (r.host_.pointer) r.host_.pointer(int(p.phase), float(p.x), float(p.y));
    else r.fail(c.line, c.text + ": this build has no pointer input");
    return true;
  }

  static bool autopilot(ScriptRunner& r, const Command& c) {
    const Autopilot& a = c.as<Autopilot>();
    using Mode = AutopilotDriver::Mode;
    // Any mode not named here switches the autopilot off. The seed is handed over in every case.
    r.host_.autopilot().set(a.mode == AutopilotMode::On       ? Mode::Play
                            : a.mode == AutopilotMode::Hunt   ? Mode::Hunt
                            : a.mode == AutopilotMode::Idle   ? Mode::Idle
                            : a.mode == AutopilotMode::Random ? Mode::Random
                                                              : Mode::Off,
                            a.seed);
    return true;
  }

  // Checks once against the current state and steps no frame, unlike until.
  static bool expect(ScriptRunner& r, const Command& c) {
    const Condition& cond = c.as<Condition>();
    Value got = std::string("none");
    std::string error;
    if (!r.check(cond, got, error)) r.failCondition(c.line, cond, got, error);
    return true;
  }

  static bool print(ScriptRunner& r, const Command& c) {
    std::string error;
    auto v = r.read(c.as<Query>(), error);
    // A query that cannot be read is printed as its reason in brackets and does not count as a
    // failure.
    std::fprintf(r.out_, "%s\n", formatPrintLine(c.as<Query>(), v ? *v : Value("<" + error + ">")).c_str());
    std::fflush(r.out_);
    return true;
  }

  static bool screenshot(ScriptRunner& r, const Command& c) {
    // A host without pictures only notes the refusal, so the same script can still pass there. A
    // host that has the hook but cannot take the picture does fail the command.
    if (!r.host_.screenshot) {
      std::fprintf(r.err_, "line %d: screenshot refused: the headless host draws no pictures\n", c.line);
      return true;
    }
    std::string error;
    if (!r.host_.screenshot(c.as<std::string>(), error)) r.fail(c.line, c.text + ": " + error);
    return true;
  }

  static bool focus(ScriptRunner& r, const Command& c) {
    // Any word other than "gained" counts as losing focus.
    r.host_.focusChanged(c.as<std::string>() == "gained");
    return true;
  }

  static bool clock(ScriptRunner& r, const Command& c) {
    const ClockShift& shift = c.as<ClockShift>();
    // The hours are either the new offset itself or an amount to move the clock forward by.
    if (shift.set)
      r.host_.trustedClock().setOffsetHours(shift.hours);
    else
      r.host_.trustedClock().advanceHours(shift.hours);
    return true;
  }

  static bool quality(ScriptRunner& r, const Command& c) {
    // A mode name that cannot be parsed falls back to Auto.
    r.host_.setQuality(parseQualityMode(c.as<std::string>()).value_or(QualityMode::Auto));
    return true;
  }

  // Returning false ends the script without touching the flags, so the result depends on the
  // checks made before it.
  static bool quit(ScriptRunner&, const Command&) { return false; }

  // The position of an entry is its lookup key, so a new command needs its row at the same place
  // as its enumerator.
  static constexpr std::array<Entry, kCommandCount> kTable{{
      {CommandKind::PrefsClear, prefsClear},
      {CommandKind::PrefsSet, prefsSet},
      {CommandKind::Load, load},
      {CommandKind::Dt, dt},
      {CommandKind::Frames, frames},
      {CommandKind::Seconds, seconds},
      {CommandKind::Until, until},
      {CommandKind::Call, call},
      {CommandKind::Set, set},
      {CommandKind::Click, click},
      {CommandKind::Press, button},
      {CommandKind::Release, button},
      {CommandKind::Axis, axis},
      {CommandKind::Pointer, pointer},
      {CommandKind::Autopilot, autopilot},
      {CommandKind::Expect, expect},
      {CommandKind::Print, print},
      {CommandKind::Screenshot, screenshot},
      {CommandKind::Focus, focus},
      {CommandKind::Clock, clock},
      {CommandKind::Quality, quality},
      {CommandKind::Quit, quit},
  }};
};

bool ScriptRunner::runCommand(const Command& c) {
  // The lookup below uses the kind as a plain index and never compares it with the entry, so it is
  // right only while this holds.
  static_assert(inCommandKindOrder(Commands::kTable),
                "one function per command, in CommandKind order: a command without one does not build");
  return Commands::kTable[size_t(c.kind)].run(*this, c);
}

}  // namespace dq::host
