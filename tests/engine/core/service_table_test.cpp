// The service table: services by type, withdrawal that leaves a later provider alone, the checked
// form, owned services that go with the table (last made first), and provisions that outlive it.
#include "engine/core/service_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace dq {
namespace {

// Speaker and Screen have the same layout, so the type is all that tells their slots apart.
struct Speaker {
  int id = 0;
};
struct Screen {
  int id = 0;
};

TEST(ServiceTable, EachTypeHasItsOwnSlotAndWithdrawingLeavesALaterProviderInPlace) {
  ServiceTable table;
  Speaker a{1}, b{2};
  Screen s{3};
  EXPECT_EQ(table.get<Speaker>(), nullptr) << "nobody provided one";
  table.provide(&a);
  table.provide(&s);
  EXPECT_EQ(table.get<Speaker>(), &a);
  EXPECT_EQ(table.get<Screen>(), &s);
  EXPECT_EQ(table.get<const Speaker>(), &a) << "const and plain name the same slot";
  table.provide(&b);
  // By now b fills the slot. Withdrawing names the pointer it takes back, so a late goodbye from a
  // cannot remove b.
  table.withdraw(&a);
  EXPECT_EQ(table.get<Speaker>(), &b) << "a provider that was replaced withdraws nothing";
  table.withdraw(&b);
  EXPECT_EQ(table.get<Speaker>(), nullptr);
  EXPECT_EQ(table.get<Screen>(), &s);
  ServiceTable other;
  EXPECT_EQ(other.get<Screen>(), nullptr) << "tables share nothing";
}

TEST(ServiceTable, RequireNamesTheMissingType) {
  ServiceTable table;
  // Caught by hand instead of with EXPECT_THROW, because the message has to be inspected too.
  try {
    (void)table.require<Speaker>();
    FAIL() << "expected a throw";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("Speaker"), std::string::npos) << e.what();
  }
  Speaker a{7};
  table.provide(&a);
  EXPECT_EQ(table.require<Speaker>().id, 7);
}

// Writes its name into a shared list when it goes, to show the order.
struct Noted {
  // The defaults let obtain build one without arguments; with a null list the destructor writes
  // nothing.
  explicit Noted(std::vector<std::string>* l = nullptr, std::string n = "")
      : log(l), name(std::move(n)) {}
  // Being virtual also makes the type polymorphic, which the dynamic_cast to Later further down
  // needs.
  virtual ~Noted() {
    if (log) log->push_back(name);
  }
  std::vector<std::string>* log;
  std::string name;
};
// A type of its own gets a slot of its own, while the inherited destructor still records the name.
struct Later : Noted {
  using Noted::Noted;
};

TEST(ServiceTable, OwnedServicesAreMadeOnceAndGoWithTheTableTheLastMadeFirst) {
  // Declared outside the block because the services write into it while the table is being
  // destroyed.
  std::vector<std::string> gone;
  {
    ServiceTable table;
    Noted& first = table.emplace<Noted>(&gone, "first");
    table.emplace<Later>(&gone, "later");
    EXPECT_EQ(&table.obtain<Noted>(), &first) << "obtain hands out the one there is";
    // Noted and Later came from emplace; nobody provided a Screen, so this call has to create it,
    // with id at its default 0.
    EXPECT_EQ(table.obtain<Screen>().id, 0) << "and makes one on first use";
    EXPECT_EQ(&table.obtain<Screen>(), table.get<Screen>());
    EXPECT_TRUE(gone.empty());
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"later", "first"}));
}

TEST(ServiceTable, ObtainCanMakeADerivedDefaultUnderTheBaseType) {
  ServiceTable table;
  // The first type names the slot, the second the class that is built.
  Noted& made = table.obtain<Noted, Later>();
  EXPECT_NE(dynamic_cast<Later*>(&made), nullptr);
  EXPECT_EQ(table.get<Noted>(), &made);
  EXPECT_EQ(table.get<Later>(), nullptr) << "provided under the base type only";
}

TEST(ServiceTable, AProvisionWithdrawsWhenItGoesAndIsHarmlessAfterTheTableWent) {
  Speaker a{1};
  // Held by pointer so the test can end the table's life before that of a provision.
  auto table = std::make_unique<ServiceTable>();
  {
    auto held = table->provideWhileAlive(&a);
    EXPECT_EQ(table->get<Speaker>(), &a);
  }
  EXPECT_EQ(table->get<Speaker>(), nullptr) << "the provision withdrew it";

  ServiceTable::Provision<Speaker> outlives = table->provideWhileAlive(&a);
  // From here on the duty to withdraw lies with moved. If outlives kept it as well, its reset
  // below would empty the slot while moved still counts on it.
  ServiceTable::Provision<Speaker> moved = std::move(outlives);
  EXPECT_EQ(table->get<Speaker>(), &a) << "a move keeps it provided";
  outlives.reset();
  EXPECT_EQ(table->get<Speaker>(), &a) << "the moved-from provision holds nothing";
  table.reset();
  moved.reset();  // the table is gone: nothing to withdraw from, nothing touched
  SUCCEED();
}

}  // namespace
}  // namespace dq
