// Buttons and sliders: click lists, listeners, interactable switches and the pressed tint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/recording_painter.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dq::test {
namespace {

// What buttons and sliders call through their bindings.
class Target : public Component {
 public:
  // One entry per call, in call order, with the argument as text. std::to_string writes floats
  // with six decimals, so 0.75 is logged as "Volume 0.750000".
  std::vector<std::string> calls;
  void StartLevel() { calls.push_back("StartLevel"); }
  void SelectLevel(int n) { calls.push_back("SelectLevel " + std::to_string(n)); }
  void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
  // Bindings find the class and its methods by the names given here, not by the C++ names, so
  // call() has to use "WidgetTarget" too.
  static void reflect(ClassBuilder<Target>& c) {
    c.name("WidgetTarget")
        .base<Component>()
        .method("StartLevel", &Target::StartLevel)
        .method("SelectLevel", &Target::SelectLevel)
        .method("Volume", &Target::Volume);
  }
};

class WidgetTest : public UiFixture {
 protected:
  // The target lives on an object outside the canvas, so bindings reach it by reference and not
  // through the UI tree.
  void SetUp() override {
    GameObject& t = world.createGameObject("Game");
    target = t.addComponent<Target>();
    root = &canvas();
  }
  // Takes a point measured from the lower left, as the elements are placed, to screen pixels with
  // y down: at(50, 50) is (50, 1030). It holds only for a screen 1080 pixels high.
  static glm::vec2 at(float x, float y) { return {x, 1080 - y}; }
  void tap(glm::vec2 px) {
    ui.pointerDown(1, px);
    ui.pointerUp(1, px);
  }
  // Without an argument the binding carries an empty Value, which lets a slider pass its own value
  // instead. The target must exist already, so call this after SetUp.
  CallBinding call(const std::string& method, Value arg = {}) {
    return CallBinding{Ref<Object>(&target->gameObject()), "WidgetTarget", method, std::move(arg)};
  }
  Target* target = nullptr;
  GameObject* root = nullptr;
};

TEST_F(WidgetTest, ButtonClickRunsItsBindingsThenListeners) {
  Button* b = image(*root, "Play", {0, 0}, {100, 100}).addComponent<Button>();
  b->onClick = {call("StartLevel"), call("SelectLevel", 3)};
  int listened = 0;
  // The id is the only handle for taking the listener off again.
  const int id = b->addListener([&] { ++listened; });
  tap(at(50, 50));
  EXPECT_EQ(target->calls, (std::vector<std::string>{"StartLevel", "SelectLevel 3"}));
  EXPECT_EQ(listened, 1);
  b->removeListener(id);
  tap(at(50, 50));
  EXPECT_EQ(listened, 1);
  // Two bindings ran on each of two taps; removing the listener left them in place.
  EXPECT_EQ(target->calls.size(), 4u);
}

TEST_F(WidgetTest, ButtonClickListIsSetFromContentValues) {
  Button* b = image(*root, "Play", {0, 0}, {100, 100}).addComponent<Button>();
  const FieldInfo* f = classOf<Button>().field("onClick");
  ASSERT_TRUE(f);
  std::string error;
  // The binding is encoded to a plain Value first, so the list goes in through the reflected field
  // as content data would, not as a C++ assignment.
  const Value list = ValueList{ValueCodec<CallBinding>::encode(call("SelectLevel", 7))};
  ASSERT_TRUE(f->set(static_cast<Component*>(b), list, error)) << error;
  b->click();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"SelectLevel 7"}));
}

TEST_F(WidgetTest, FailingBindingLogsOneLineAndTheRestStillRun) {
  Button* b = image(*root, "Play", {0, 0}, {100, 100}).addComponent<Button>();
  // The bad binding comes first, so the call recorded below proves that the list goes on after a
  // failure.
  b->onClick = {call("NoSuchMethod"), call("StartLevel")};
  LogCapture cap;
  b->click();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"StartLevel"}));
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(cap.lines()[0].text, "Button '/Canvas/Play': WidgetTarget has no method 'NoSuchMethod'");
}

TEST_F(WidgetTest, NonInteractableButtonsAndGroupsIgnoreClicksButStillBlock) {
  GameObject& panel = rect(*root, "Panel", {0, 0}, {500, 500});
  Button* b = image(panel, "Play", {0, 0}, {100, 100}).addComponent<Button>();
  b->onClick = {call("StartLevel")};
  // First the button itself is off, then only the group on its parent. Either one alone is enough
  // to stop the click, and the last tap gets through with both on.
  b->interactable = false;
  tap(at(50, 50));
  b->interactable = true;
  CanvasGroup* g = panel.addComponent<CanvasGroup>();
  g->interactable = false;
  tap(at(50, 50));
  EXPECT_TRUE(target->calls.empty());
  g->interactable = true;
  tap(at(50, 50));
  EXPECT_EQ(target->calls.size(), 1u);
}

TEST_F(WidgetTest, PressedAndDisabledTints) {
  GameObject& o = image(*root, "Play", {0, 0}, {100, 100});
  Button* b = o.addComponent<Button>();
  o.getComponent<UiImage>()->color = {1, 1, 0, 1};
  RecordingPainter painter;
  // Draws again for each check, since the tint shows in the drawn vertices and not in the image's
  // setting. The button is the only image on the canvas, so the first vertex is its own.
  auto colour = [&] {
    ui.draw(painter);
    return painter.vertices().at(0).color;
  };
  EXPECT_EQ(colour(), glm::vec4(1, 1, 0, 1));
  ui.pointerDown(1, at(50, 50));
  // The tint multiplies the image's colour: 1 * 0.78 for red and green, while blue stays 0. No
  // frame is stepped in between, so it applies at once.
  EXPECT_EQ(colour(), glm::vec4(0.78f, 0.78f, 0, 1));
  ui.pointerUp(1, at(50, 50));
  EXPECT_EQ(colour(), glm::vec4(1, 1, 0, 1));
  b->interactable = false;
  EXPECT_EQ(colour(), glm::vec4(0.78f, 0.78f, 0, 0.5f));
  EXPECT_EQ(o.getComponent<UiImage>()->color, glm::vec4(1, 1, 0, 1)) << "the tint leaves the colour setting alone";
}

class SliderTest : public WidgetTest {
 protected:
  void SetUp() override {
    // Must run first: it creates the canvas in root, which the slider is placed on.
    WidgetTest::SetUp();
    GameObject& s = image(*root, "Steer", {100, 100}, {400, 40});
    slider = s.addComponent<Slider>();
    // The fill starts without a size of its own; the slider stretches it by moving its anchors.
    GameObject& fill = rect(s, "Fill", {0, 0}, {0, 0});
    fill.addComponent<UiImage>();
    slider->fillRect = fill.getComponent<UiRect>();
    slider->addListener([this](float v) { seen.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> seen;
};

TEST_F(SliderTest, ValueIsClampedRoundedAndReportedOnChange) {
  slider->setValue(0.25f);
  slider->setValue(0.25f);  // no change, no call
  slider->setValue(7);
  EXPECT_EQ(slider->value(), 1.0f);
  // The value 1 is still in range and already whole, so neither this nor the next setting reports
  // a change.
  slider->setMaxValue(10);
  slider->setWholeNumbers(true);
  slider->setValue(3.6f);
  EXPECT_EQ(slider->value(), 4.0f);
  slider->setValueWithoutNotify(2);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f, 4.0f}));
  // The silent change to 2 is missing from seen but still counts here and moves the fill: 2 / 10 =
  // 0.2.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
  EXPECT_EQ(slider->fillRect->anchorMax, glm::vec2(0.2f, 1.0f)) << "the fill follows the value";
}

TEST_F(SliderTest, BindingsGetTheValueWhenTheyTakeANumber) {
  // The first three bindings have no argument of their own. Volume gets 0.75 as it is, SelectLevel
  // takes an int and gets 1 rather than a cut-off 0, and StartLevel takes nothing. The last one
  // keeps its own 9.
  slider->onValueChanged = {call("Volume"), call("SelectLevel"), call("StartLevel"), call("SelectLevel", 9)};
  slider->setValue(0.75f);
  EXPECT_EQ(target->calls,
            (std::vector<std::string>{"Volume 0.750000", "SelectLevel 1", "StartLevel", "SelectLevel 9"}));
}

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheSlider) {
  ui.pointerDown(1, at(200, 120));  // a quarter of the way along
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  ui.pointerMove(1, at(400, 300));  // vertical movement does not count
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  // The slider spans x from 100 to 500, so 900 would be 800 / 400 = 2 and is held at the maximum
  // of 1.
  ui.pointerMove(1, at(900, 120));
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  ui.pointerUp(1, at(900, 120));
  // From the right, x = 200 is 1 - 0.25 = 0.75 along. Changing the direction reports nothing by
  // itself; seen gains its last entry from the press.
  slider->direction = SliderDirection::RightToLeft;
  ui.pointerDown(1, at(200, 120));
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f, 0.75f}));
}

TEST_F(SliderTest, SettingsFromAFileAreTakenInAnyOrder) {
  // A slider built by a loader: settings arrive before its creation step, value before range.
  GameObject& o = world.createUnbuilt("Loaded", root, world.activeScene());
  Slider* s = static_cast<Slider*>(o.addComponent(classOf<Slider>()));
  std::string error;
  const ClassInfo& cls = classOf<Slider>();
  // 5 is above the default maximum of 1. Clamping it now would lose it, so the limit may apply
  // only once the slider is activated.
  ASSERT_TRUE(cls.field("value")->set(static_cast<Component*>(s), Value(5.0f), error)) << error;
  ASSERT_TRUE(cls.field("maxValue")->set(static_cast<Component*>(s), Value(10.0f), error)) << error;
  world.activateBuilt(o);
  EXPECT_EQ(s->value(), 5.0f);
}

}  // namespace
}  // namespace dq::test
