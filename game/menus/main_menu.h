#pragma once
// The home screen's controller: play, the exit confirmation that grows in and shrinks away, rate,
// more apps, privacy and the garage. The promotion icon stays up while the menu is on screen and
// goes as soon as the player leaves through one of the buttons.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class GameObject;
}

namespace game {

/// On the menu's controller object; its buttons call the operations below by name, and the exit
/// panel's tweens call ShowAd and FalseExitPanel back on this object.
class MainMenu : public dq::Component {
 public:
  dq::Ref<dq::GameObject> exitPanel;      ///< exit confirmation with its yes and no buttons
  dq::Ref<dq::GameObject> moreappspanel;  ///< the more-apps confirmation panel
  dq::Ref<dq::GameObject> promoIcon;      ///< the promotion icon of the menu

  /// A paused level may have left time and sound stopped: both are released, then the icon shows.
  void start() override;

  void Play();            ///< "Play " and on to the vehicle selection
  void Exit();            ///< "Exit " and the exit panel grows in over 1 s
  void Yes();             ///< "Exit_Yes" and the game quits
  void No();              ///< "Exit_No" and the exit panel shrinks away over 1 s
  void RateUs();          ///< "Rate "; the rating panel is opened by the button's wiring
  void MoreApps();        ///< shows the more-apps panel, "More "
  void PrivacyButton();   ///< the privacy text is opened by the button's wiring
  void Garage();          ///< on to the garage
  void ShowAd();          ///< end of the exit panel's opening tween: nothing to do
  void FalseExitPanel();  ///< end of the closing tween: hides the exit panel

  static void reflect(dq::ClassBuilder<MainMenu>& c);
};

/// Shows or hides an optional object (a missing reference skips the step).
void setShown(const dq::Ref<dq::GameObject>& object, bool shown);

}  // namespace game
