// Singleton<T> through GameManager1: lookup, creation, duplicates, persistence and quitting.
#include "game/core/singleton.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"
#include "game/core/game_manager1.h"

namespace game {
namespace {

using dq::GameObject;
using dq::LogCapture;
using dq::World;

// Follows the singleton lookup through the life of a World, using the exact sequence of log lines
// to show which path was taken. A manager can be registered by its own creation step, by a lookup
// that finds it before it wakes, or by a lookup that has to create one. Whichever comes first
// wins, runs Init once and moves to the persistent scene, and later arrivals are destroyed. The
// small helper components force particular wake orders, and two singletons of their own test the
// lock held during a lookup. Registration is static per type and is reset around the tests.
const std::string kCreatedLine =
    "[Singleton] An instance of GameManager1 is needed in the scene, so '(singleton) GameManager1 "
    "(GameObject)' was created with DontDestroyOnLoad.";
const std::string kDuplicateLine =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopening the scene might fix it.";
const std::string kQuitLine =
    "[Singleton] Instance 'GameManager1' already destroyed on application quit. Won't create "
    "again - returning null.";

// Reads the instance from its creation step, before later components of its object wake.
class InstanceReader : public dq::Component {
 public:
  // Stays null until this component has woken, so a test can tell that the early read took place.
  GameManager1* seen = nullptr;
  void awake() override { seen = GameManager1::Instance(world()); }
};

// Shows another object from its creation step.
class Activator : public dq::Component {
 public:
  dq::Ref<GameObject> target;
  // Showing the object wakes its components right here, before the remaining components of this
  // one get their turn.
  void awake() override {
    if (GameObject* t = target.get()) t->setActive(true);
  }
};

// Counts the managers present in the World, which can exceed the single registered one while a
// duplicate awaits destruction.
size_t managerCount(const World& world) {
  return world.findObjectsOfType<GameManager1>().size();
}

dq::SceneBuilder emptyScene() {
  return [](World&, dq::Scene&, std::string&) { return true; };
}

// A scene whose content brings its own manager objects.
dq::SceneBuilder sceneWithManagers(std::vector<std::string> names) {
  // The names are captured by copy because the builder runs later, at load time, when the
  // parameter no longer exists.
  return [names](World& w, dq::Scene&, std::string&) {
    for (const auto& n : names) w.createGameObject(n).addComponent<GameManager1>();
    return true;
  };
}

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The instance is static, so one registered by an earlier test would otherwise point into a
    // World that is gone.
    GameManager1::resetForTests();
    world.setPrefs(store.get());
  }
  void TearDown() override { GameManager1::resetForTests(); }

  // The load is only requested by the first call; the step carries it out. An ASSERT in a helper
  // leaves the helper, not the test that called it.
  void load(const std::string& scene) {
    ASSERT_TRUE(world.loadScene(scene));
    world.step(0.02);
  }

  std::unique_ptr<dq::PrefStore> store = dq::PrefStore::inMemory();
  World world;  // after the store: the World's quit sequence still commits to it
};

TEST_F(SingletonTest, FirstReadCreatesOnePersistentManagerThatLastsAcrossSceneLoads) {
  world.addScene("Menu", emptyScene());
  world.addScene("Level", emptyScene());
  world.addScene("LevelWithOwnManager", sceneWithManagers({"SceneManager"}));
  std::string err;
  ASSERT_TRUE(world.loadSceneNow("Menu", err)) << err;
  store->setInt("Points", 250);

  LogCapture cap;
  GameManager1* gm = GameManager1::Instance(world);
  ASSERT_NE(gm, nullptr);
  // The creation step and Init run inside the add, before the object gets its name.
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{
                             "[Singleton] Awake: New Game Object",
                             "[Singleton] _instance == null: New Game Object",
                             "[Singleton] Init Called of: New Game Object",
                             kCreatedLine,
                         }));
  EXPECT_EQ(gm->gameObject().name(), "(singleton) GameManager1");
  // Objects in the persistent scene are not unloaded with the active one, which is what lets the
  // manager outlast the loads below.
  EXPECT_EQ(gm->gameObject().scene(), &world.scenes().persistentScene());
  EXPECT_EQ(managerCount(world), 1u);
  EXPECT_EQ(gm->Coins(), 250);
  EXPECT_EQ(gm->TotalPoints(), 250);

  cap.clear();
  EXPECT_EQ(GameManager1::Instance(world), gm);
  EXPECT_TRUE(cap.lines().empty()) << "a registered instance is returned without searching";

  // Below the total of 250, so nothing is saved. The value exists only in this object, and finding
  // it again later proves that the object was never replaced.
  gm->setPoints(40);
  load("Level");
  load("LevelWithOwnManager");
  EXPECT_EQ(cap.count("[Singleton] _instance != this: (singleton) GameManager1"), 1)
      << "the scene's own manager gives way to the registered one";
  world.step(0.02);
  EXPECT_EQ(GameManager1::Instance(world), gm);
  EXPECT_EQ(managerCount(world), 1u);
  EXPECT_EQ(world.find("SceneManager"), nullptr);
  EXPECT_EQ(gm->Points(), 40) << "values live as long as the registered object";
  // Init loads the balance, so neither a repeat on the survivor nor a run on the rejected
  // duplicate is allowed.
  EXPECT_EQ(cap.count("[Singleton] Init Called of: (singleton) GameManager1"), 0);
  EXPECT_EQ(cap.count("[Singleton] Init Called of: SceneManager"), 0);
}

TEST_F(SingletonTest, FreshStoreGivesZeroBalance) {
  GameManager1* gm = GameManager1::Instance(world);
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->Coins(), 0);
  EXPECT_EQ(gm->TotalPoints(), 0);
  EXPECT_FALSE(store->hasKey("Points")) << "loading writes nothing";
}

TEST_F(SingletonTest, TwoManagersInTheFirstSceneKeepTheFirstToWake) {
  world.addScene("Menu", sceneWithManagers({"GM_A", "GM_B"}));
  store->setInt("Points", 70);
  LogCapture cap;
  std::string err;
  ASSERT_TRUE(world.loadSceneNow("Menu", err)) << err;
  // The closing line names the registered object, GM_A, although GM_B is the one reporting it.
  // GM_B never reaches Init.
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{
                             "[Singleton] Awake: GM_A",
                             "[Singleton] _instance == null: GM_A",
                             "[Singleton] Init Called of: GM_A",
                             "[Singleton] Awake: GM_B",
                             "[Singleton] _instance != this: GM_A",
                         }));
  GameManager1* a = world.find("GM_A")->getComponent<GameManager1>();
  EXPECT_TRUE(world.find("GM_B")->isPendingDestroy())
      << "the duplicate goes at the end of the frame";
  // Destruction was only marked during the load; this frame carries it out.
  world.step(0.02);
  EXPECT_EQ(world.find("GM_B"), nullptr);
  EXPECT_EQ(managerCount(world), 1u);

  cap.clear();
  EXPECT_EQ(GameManager1::Instance(world), a)
      << "destroying a duplicate during play does not count as quitting";
  EXPECT_TRUE(cap.lines().empty());
  EXPECT_EQ(a->Coins(), 70);
}

// Objects of a loaded scene come to life one at a time, each object's components waking before
// the next object becomes visible to searches, so a plain scene of two managers always registers
// the first (above). Two active managers that have both not run their creation step arise only
// when a creation step shows another object: here GM_A's first component shows GM_B, whose first
// component reads Instance while neither manager has woken.
TEST_F(SingletonTest, ReadBeforeEitherCreationStepLogsTheDuplicateAndReturnsOne) {
  world.addScene("Menu", [](World& w, dq::Scene&, std::string&) {
    // Created first, so a search in hierarchy order meets it before GM_A. Being inactive, it does
    // not wake with the scene but waits for the Activator.
    GameObject& b = w.createGameObject("GM_B");
    b.setActive(false);
    b.addComponent<InstanceReader>();
    b.addComponent<GameManager1>();
    GameObject& a = w.createGameObject("GM_A");
    // Must come before GM_A's own manager, so that GM_B is shown while that manager has not yet
    // woken.
    a.addComponent<Activator>()->target = &b;
    a.addComponent<GameManager1>();
    return true;
  });
  LogCapture cap;
  std::string err;
  ASSERT_TRUE(world.loadSceneNow("Menu", err)) << err;
  GameObject* b = world.find("GM_B");
  ASSERT_NE(b, nullptr);
  GameManager1* seen = b->getComponent<InstanceReader>()->seen;
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen, b->getComponent<GameManager1>()) << "the first found in hierarchy order";
  // The reader's lookup finds two managers, logs the duplicate line and registers GM_B's. GM_B
  // then wakes already registered, so the "_instance == null" line is absent, yet Init still runs.
  // GM_A wakes last and gives way.
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{
                             kDuplicateLine,
                             "[Singleton] Awake: GM_B",
                             "[Singleton] Init Called of: GM_B",
                             "[Singleton] Awake: GM_A",
                             "[Singleton] _instance != this: GM_B",
                         }));
  world.step(0.02);
  EXPECT_EQ(world.find("GM_A"), nullptr);
  EXPECT_EQ(GameManager1::Instance(world), seen);
}

TEST_F(SingletonTest, ReadBeforeTheOnlyManagerWakesUsesItAndInitRunsInItsCreationStep) {
  world.addScene("Menu", [](World& w, dq::Scene&, std::string&) {
    GameObject& o = w.createGameObject("Placed");
    // Added ahead of the manager, so its lookup runs while the manager exists but has not woken.
    o.addComponent<InstanceReader>();
    o.addComponent<GameManager1>();
    return true;
  });
  store->setInt("Points", 30);
  LogCapture cap;
  std::string err;
  ASSERT_TRUE(world.loadSceneNow("Menu", err)) << err;
  GameObject* o = world.find("Placed");
  GameManager1* gm = o->getComponent<GameManager1>();
  EXPECT_EQ(o->getComponent<InstanceReader>()->seen, gm);
  // The lookup registers the manager without initialising it. Init follows in the creation step,
  // and the "_instance == null" line is missing because the instance was already set.
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{
                             "[Singleton] Using instance already created: Placed",
                             "[Singleton] Awake: Placed",
                             "[Singleton] Init Called of: Placed",
                         }));
  EXPECT_EQ(gm->Coins(), 30);
  // Being registered by a lookup does not skip the move to the persistent scene.
  EXPECT_EQ(o->scene(), &world.scenes().persistentScene());
}

TEST_F(SingletonTest, DestroyedDuringPlayIsReplacedByTheNextRead) {
  GameManager1* first = GameManager1::Instance(world);
  // Writes 10 to the store as well, so the 90 stored below is clearly a different, later balance.
  first->setCoins(10);
  world.destroy(first->gameObject());
  // The lookup has to come after the frame that completes the destruction, when the old manager is
  // gone.
  world.step(0.02);
  store->setInt("Points", 90);
  LogCapture cap;
  GameManager1* second = GameManager1::Instance(world);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(cap.count(kCreatedLine), 1);
  EXPECT_EQ(second->Coins(), 90) << "the new manager loads the stored balance";
  EXPECT_EQ(managerCount(world), 1u);
}

TEST_F(SingletonTest, AfterQuittingBeginsInstanceIsNoneWithAWarning) {
  ASSERT_NE(GameManager1::Instance(world), nullptr);
  world.shutdown();
  // Opened after the shutdown, so the count of two lines covers the two reads and nothing the
  // shutdown logged.
  LogCapture cap;
  EXPECT_EQ(GameManager1::Instance(world), nullptr);
  EXPECT_EQ(GameManager1::Instance(world), nullptr);
  EXPECT_EQ(cap.count(kQuitLine), 2);
  ASSERT_EQ(cap.lines().size(), 2u);
  EXPECT_EQ(cap.lines()[0].level, dq::LogLevel::Warning);
  EXPECT_EQ(world.objectCount(), 0u) << "nothing is created after quitting";
}

// A singleton whose Init reads Instance: Init runs under the lookup's lock when the lookup adds
// the instance, so the lock must let the same thread in again.
class SelfReading : public Singleton<SelfReading> {
 public:
  SelfReading* seenInInit = nullptr;
  static void reflect(dq::ClassBuilder<SelfReading>& c) {
    c.name("SelfReading").base<dq::Component>();
  }

 protected:
  void Init() override {
    Singleton<SelfReading>::Init();
    // Runs while the outer Instance call is still on the stack. The instance must already be
    // registered at this point, or the inner lookup could not return this same object.
    seenInInit = Instance(world());
  }
};

TEST_F(SingletonTest, InitMayReadInstanceWithoutDeadlock) {
  // The fixture resets only GameManager1; each singleton type has its own static state, so this
  // test clears its own before and after.
  SelfReading::resetForTests();
  SelfReading* s = SelfReading::Instance(world);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->seenInInit, s);
  EXPECT_EQ(s->gameObject().name(), "(singleton) SelfReading");
  SelfReading::resetForTests();
}

// A singleton whose first Init fails.
class FailingInit : public Singleton<FailingInit> {
 public:
  // Static because the lookup creates the instance itself, leaving a test no object on which to
  // set the flag beforehand.
  static inline bool fail = true;
  static void reflect(dq::ClassBuilder<FailingInit>& c) {
    c.name("FailingInit").base<dq::Component>();
  }
  // Whether another thread can take the lookup's lock right now.
  static bool lockIsFree() {
    // A separate thread is essential: the lock admits its owner again, so trying it from the
    // test's own thread would succeed even if it were still held.
    return std::async(std::launch::async,
                      [] {
                        if (!_lock.try_lock()) return false;
                        // Released on the thread that took it, as a mutex requires, so the probe
                        // leaves the lock as it found it.
                        _lock.unlock();
                        return true;
                      })
        .get();
  }

 protected:
  void Init() override {
    if (fail) throw std::runtime_error("init failed");
  }
};

// Init throws while the lookup holds the lock. The exception must reach the caller and the lock
// must be released on the way out, or every later read from another thread would block.
TEST_F(SingletonTest, AFailureInsideTheLookupReleasesTheLock) {
  FailingInit::resetForTests();
  FailingInit::fail = true;
  EXPECT_THROW(FailingInit::Instance(world), std::runtime_error);
  EXPECT_TRUE(FailingInit::lockIsFree());
  // Drops whatever the failed attempt left registered, so the read below is a fresh lookup with
  // Init now allowed to succeed.
  FailingInit::resetForTests();
  FailingInit::fail = false;
  EXPECT_NE(FailingInit::Instance(world), nullptr);
  FailingInit::resetForTests();
}

}  // namespace
}  // namespace game
