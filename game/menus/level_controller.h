#pragma once
// The level selection: ten levels on two pages of five, the locked ones covered, and a chosen
// level started after a loading panel has filled.

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class UiImage;
}

namespace game {

/// One per level selection screen. A level n can be started while n is not above "LevelLock".
/// Every scene reference is optional: a missing one skips the step that uses it.
class LevelController : public dq::Component {
 public:
  static constexpr int kLevelsPerPage = 5;
  static constexpr float kFillPerSecond = 0.225f;  ///< the loading image is full after ~4.44 s
  static constexpr float kLoadDelay = 5.7f;        ///< seconds from a choice to the level's load

  // ---- settings assigned in the scene ----
  std::vector<dq::Ref<dq::GameObject>> levelBtns;  ///< entry n - 1 is the button of level n
  std::vector<dq::Ref<dq::GameObject>> locks;      ///< entry i covers level i + 1
  dq::Ref<dq::GameObject> loading;                 ///< the loading panel
  dq::Ref<dq::GameObject> content;  ///< holds the pages; its local x selects the one on show
  dq::Ref<dq::UiImage> inner;       ///< the loading panel's progress image
  std::vector<glm::vec2> pos;       ///< local x of content per page (y unused)
  /// The pages under content, by page index. The page off screen is also hidden, so keys and
  /// gamepads never move onto a button that cannot be seen.
  std::vector<dq::Ref<dq::GameObject>> pages;

  // ---- run-time ----
  bool pressed = false;  ///< a level has been chosen: the screen is committed
  bool isOk = false;     ///< the progress image is filling
  float filling = 0.0f;  ///< current fill amount
  int32_t counter = 0;   ///< page on show, 0 (levels 1-5) or 1 (levels 6-10)

  void start() override;   ///< first-run keys, normal time and sound, the locks, the page
  void update() override;  ///< fills the progress image while isOk

  // ---- buttons ----
  void OnClick(int n);   ///< chooses level n (from 1): ignored when committed or locked
  void LoadGamePlay();   ///< "GamePlay" in the background; called by name 5.7 s after a choice
  void GotoMenu();       ///< back to the vehicle selection
  void GotoSpinWheel();  ///< the reward wheel
  void NextPage();       ///< the page after the one on show (after the last, the first)
  void PreviousPage();   ///< the page before (before the first, the last)

  static void reflect(dq::ClassBuilder<LevelController>& c);

 private:
  void showPage(int32_t page);
  int levelLock() const;
};

}  // namespace game
