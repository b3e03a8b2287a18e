// The ad icon service: its configuration file, the icons it draws into holders and the store pages
// its actions open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/platform/url_opener.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "engine/services/ad_icon_service.h"
#include "engine/ui/ui_image.h"

namespace dq {
namespace {

namespace fs = std::filesystem;

// Writes small JSON texts to one temporary file, reads each back with readAdIconConfig, then
// drives a service built from a fixed configuration in a World. The fixture's service has a single
// placement, index 0, with the pictures "one" and "two", and makes its sprites in a lambda, so no
// image files are needed. Lookups through the World work only between provide and withdraw. Opened
// pages go to a recorder, where the addresses can be compared in order.
TEST(AdIconConfig, ReadsTheFileAndNamesWhatIsWrong) {
  const fs::path file = fs::temp_directory_path() / "dq_ad_icons_test.json";
  struct Case {
    const char* text;
    const char* complaint;  // nullptr: accepted
  };
  const Case cases[] = {
      {R"({"moreAppsAddress": "https://m", "rateAddress": "market://r", "placements": [["a", "b"], ["c"]]})", nullptr},
      {R"({"rateAddress": "https://r", "placements": [["a"]]})", "moreAppsAddress"},
      {R"({"moreAppsAddress": "file:///etc", "rateAddress": "https://r", "placements": [["a"]]})", "not an address"},
      {R"({"moreAppsAddress": "https://m", "rateAddress": "https://r", "placements": [[]]})", "non-empty"},
      {R"({"moreAppsAddress": "https://m", "rateAddress": "https://r"})", "placements"},
      {"[1, 2", "not a JSON object"},
  };
  for (const Case& c : cases) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // read below. Opening it also truncates the file, so nothing of the case before remains.
    std::ofstream(file) << c.text;
    AdIconConfig config;
    std::string error;
    const bool ok = readAdIconConfig(file, config, error);
    if (!c.complaint) {
      EXPECT_TRUE(ok) << error;
      // These values belong to the one accepted case, whose placements are [a, b] and [c]. A
      // second accepted case would need its own expectations.
      EXPECT_EQ(config.placements.size(), 2u);
      EXPECT_EQ(config.rateAddress, "market://r");
    } else {
      EXPECT_FALSE(ok) << c.text;
      EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
    }
  }
  fs::remove(file);
  std::string error;
  AdIconConfig config;
  EXPECT_FALSE(readAdIconConfig(file, config, error));
}

class AdIconServiceTest : public ::testing::Test {
 protected:
  AdIconServiceTest()
      : service(AdIconConfig{"https://maker", "https://game", {{"one", "two"}}},
                [](const std::string& name) { return std::make_shared<Sprite>(name, nullptr); }) {
    world.provide(&service);
  }
  // Withdrawn here because members are destroyed in reverse order: the World outlives the service
  // and would otherwise keep a pointer to it. One test has already withdrawn the service by then,
  // so this can be a second call.
  ~AdIconServiceTest() override { world.withdraw(&service); }  // the service goes first
  static std::string spriteOf(GameObject& o) {
    auto* image = o.getComponent<UiImage>();
    return image && image->sprite ? image->sprite->name() : "";
  }

  World world;
  RecordingUrlOpener recorder;
  AdIconService service;
};

TEST_F(AdIconServiceTest, DrawsTheIconTakesItAwayAndBringsTheNextPicture) {
  GameObject& holder = world.createGameObject("Holder");
  service.showMoreAppsIcon(holder, 0);
  // The same pointer is used to the end, because hiding an icon disables the image and leaves the
  // component on its holder.
  auto* image = holder.getComponent<UiImage>();
  ASSERT_NE(image, nullptr) << "an image is added to a holder without one";
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(spriteOf(holder), "one");
  service.hideIconAd(holder);
  EXPECT_FALSE(image->enabled());
  service.showIconAd(holder);
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(spriteOf(holder), "two");
  service.hideIconAd(holder);
  service.showIconAd(holder);
  EXPECT_EQ(spriteOf(holder), "one") << "the pictures cycle";
  service.hideMoreAppsIcon(holder, 0);
  EXPECT_FALSE(image->enabled());
  service.showIconAd(holder);
  EXPECT_FALSE(image->enabled()) << "a holder whose icon was hidden is forgotten";
  GameObject& other = world.createGameObject("Other");
  service.showMoreAppsIcon(other, 3);
  EXPECT_EQ(other.getComponent<UiImage>(), nullptr) << "no placement 3: nothing drawn";
  // Five shows and three hides: the count includes the show on the forgotten holder and the one
  // for placement 3, though neither drew anything.
  EXPECT_EQ(service.calls, 8);
}

TEST_F(AdIconServiceTest, ActionsOpenTheConfiguredPagesAndAServiceNotReadyIsNone) {
  service.moreAppsAction(recorder);
  service.rateAction(recorder);
  EXPECT_EQ(recorder.opened, (std::vector<std::string>{"https://maker", "https://game"}));
  EXPECT_EQ(AdIconService::liveIn(world), &service);
  // Not being ready hides the service from liveIn but does not unregister it, so the plain lookup
  // below still finds it.
  service.ready = false;
  EXPECT_EQ(AdIconService::liveIn(world), nullptr);
  EXPECT_EQ(world.service<AdIconService>(), &service);
  service.ready = true;
  world.withdraw(&service);
  EXPECT_EQ(AdIconService::liveIn(world), nullptr);
  World other;
  EXPECT_EQ(AdIconService::liveIn(other), nullptr) << "a service serves the World it was given to";
}

}  // namespace
}  // namespace dq
