// An interface written in a scene file: every widget's settings by name, fonts as assets, click
// lists, and the on-screen controls.
#include <gtest/gtest.h>

#include "engine/content/asset_library.h"
#include "engine/content/scene_loader.h"
#include "engine/input/controls.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_registry.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_button.h"
#include "engine/ui/touch_stick.h"
#include "engine/ui/ui_registry.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dq::test {
namespace {

// Builds a whole menu from scene text and checks that it works once loaded. SetUp registers the
// component classes and the font asset kind, because the text refers to both by name; load() then
// adds the text to the world as a new scene and loads it at once. The tests look widgets up by
// path, click them or feed pointers through Input, and see the effect in this component or in the
// named controls. The failing case loads an altered copy of the same text.
class LevelButtons : public Component {
 public:
  int chosen = 0;
  void StartLevel(int n) { chosen = n; }
  static void reflect(ClassBuilder<LevelButtons>& c) {
    // Both names are written out in the scene text below and have to match it exactly, or the
    // Button's onClick entry finds no target.
    c.name("UiContentLevelButtons").base<Component>().method("StartLevel", &LevelButtons::StartLevel);
  }
};

// Play is anchored and pivoted at the canvas's lower right corner and moved 40 units inwards, so
// on a 1920 by 1080 canvas it covers x 1580 to 1880 and y 40 to 160. Its label fills it but is no
// raycast target. Fade has a group that blocks no raycasts, so it does not get in the way of the
// controls.
const char* kScene = R"({
  "scene": "Menu",
  "objects": [
    {"name": "Game", "components": [{"class": "UiContentLevelButtons"}]},
    {"name": "Canvas", "components": [
       {"class": "Canvas", "settings": {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}}],
     "children": [
      {"name": "Play", "components": [
         {"class": "UiRect", "settings": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                          "anchoredPosition": [-40, 40], "sizeDelta": [300, 120]}},
         {"class": "Image", "settings": {"color": [0.2, 0.6, 1, 1]}},
         {"class": "Button", "settings": {"onClick": [
            {"call": {"target": {"ref": "/Game"}, "component": "UiContentLevelButtons",
                      "method": "StartLevel", "arg": 4}}]}}],
       "children": [
        {"name": "Label", "components": [
           {"class": "UiRect", "settings": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
           {"class": "Text", "settings": {"text": "Don’t stop", "fontSize": 48, "alignment": "MiddleCenter",
                                          "font": {"asset": "font", "name": "DejaVuSans"},
                                          "raycastTarget": false}}]}]},
      {"name": "Health", "components": [
         {"class": "UiRect", "settings": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]}},
         {"class": "Image", "settings": {"fillMethod": "Horizontal", "fillAmount": 0.5}}]},
      {"name": "Fade", "components": [
         {"class": "CanvasGroup", "settings": {"alpha": 0, "blocksRaycasts": false}}]},
      {"name": "Steer", "components": [
         {"class": "UiRect", "settings": {"sizeDelta": [400, 40]}},
         {"class": "Image"},
         {"class": "Slider", "settings": {"maxValue": 2, "value": 1.5, "wholeNumbers": false,
                                          "direction": "BottomToTop"}}]},
      {"name": "Stick", "components": [
         {"class": "UiRect", "settings": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                          "sizeDelta": [300, 300]}},
         {"class": "Image", "settings": {"color": [1, 1, 1, 0]}},
         {"class": "TouchStick", "settings": {"horizontalAxis": "Mouse X", "verticalAxis": "Mouse Y",
                                              "radius": 120, "deadZone": 0}}]},
      {"name": "Fire", "components": [
         {"class": "UiRect"}, {"class": "Image"}, {"class": "TouchButton", "settings": {"buttonName": "Fire2"}}]}
    ]}
  ]
})";

class UiContentTest : public UiFixture {
 protected:
  // All of this has to come before load(). The class registry is global, so the same classes are
  // added again before each test, while the asset library is new each time.
  void SetUp() override {
    registerUiComponents();
    registerInputComponents();
    ClassRegistry::global().add<LevelButtons>();
    registerUiAssets(assets, contentFonts().parent_path());
  }
  bool load(const std::string& text, std::string& error) {
    // The count of scenes so far makes the name, so a second load in the same world does not clash
    // with the first.
    const std::string name = "Scene" + std::to_string(world.sceneNames().size());
    // The file name is only a label here, since the text is in memory; it is what error messages
    // quote.
    world.addScene(name, sceneTextBuilder(text, "menu.json", assets));
    return world.loadSceneNow(name, error);
  }
  AssetLibrary assets;
};

TEST_F(UiContentTest, SceneFileBuildsAWorkingInterface) {
  std::string error;
  ASSERT_TRUE(load(kScene, error)) << error;
  GameObject& play = *world.findByPath("/Canvas/Play");
  Text* label = world.findByPath("/Canvas/Play/Label")->getComponent<Text>();
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  ASSERT_TRUE(label->font);
  EXPECT_FALSE(label->font->isFallback());
  EXPECT_EQ(world.findByPath("/Canvas/Health")->getComponent<UiImage>()->fillMethod, FillMethod::Horizontal);
  Slider* steer = world.findByPath("/Canvas/Steer")->getComponent<Slider>();
  // 1.5 lies within the slider's range up to 2 and stays as written because whole numbers are off.
  EXPECT_EQ(steer->value(), 1.5f);
  EXPECT_EQ(steer->direction, SliderDirection::BottomToTop);

  std::string clickError;
  ASSERT_TRUE(ui.click(play, clickError)) << clickError;
  // The 4 comes from the "arg" of the click entry, so this covers the reference to "/Game", the
  // component's name, the method's name and the argument in one go.
  EXPECT_EQ(world.findObjectOfType<LevelButtons>()->chosen, 4);

  // The canvas matches the height: on a 2400×1080 phone the button keeps its size and corner.
  world.setScreenSize({2400, 1080});
  UiFrame f;
  ASSERT_TRUE(ui.frameOf(play, f));
  // The frame's origin is the pivot, here the lower right corner. The scale follows the height,
  // 1080 / 1080 = 1, and the canvas becomes 2400 wide, so the corner lies at (2360, 1040).
  EXPECT_EQ(f.toScreenPoint({0, 0}), glm::vec2(2400 - 40, 1080 - 40));
}

TEST_F(UiContentTest, OnScreenControlsFromTheFileFeedTheNamedControls) {
  Input input;
  input.attachTo(world);
  ui.connect(input);
  std::string error;
  ASSERT_TRUE(load(kScene, error)) << error;
  // The stick covers canvas 0 to 300 both ways, so its centre is pixel (150, 930). Pressing 60 to
  // the right of it with a radius of 120 and no dead zone gives 60 / 120 = 0.5, without any move.
  input.pointerDown(1, {150 + 60, 1080 - 150});  // the stick's centre, then half its radius right
  input.pointerDown(2, {960, 540});              // the fire button in the middle
  // The two presses are only queued until this step, after which the controls can be read.
  world.step(0.02);
  EXPECT_FLOAT_EQ(input.controls().axis("Mouse X"), 0.5f);
  EXPECT_TRUE(input.controls().buttonDown("Fire2"));
  // The input ends with this test but the interface and the world do not, so both let go of it
  // first.
  ui.disconnect();
  world.removeSubsystem(&input);
}

TEST_F(UiContentTest, BadSettingsNameTheFileAndTheSetting) {
  std::string text = kScene;
  // 14 is the length of "MiddleCenter" with its two quotation marks, so the JSON stays well formed
  // and only the value is wrong.
  text.replace(text.find("\"MiddleCenter\""), 14, "\"Centre\"");
  std::string error;
  EXPECT_FALSE(load(text, error));
  EXPECT_NE(error.find("menu.json"), std::string::npos) << error;
  EXPECT_NE(error.find("alignment"), std::string::npos) << error;
  // The message also lists the accepted names, so the author of a scene can correct the setting
  // from it.
  EXPECT_NE(error.find("expected one of UpperLeft"), std::string::npos) << error;
}

}  // namespace
}  // namespace dq::test
