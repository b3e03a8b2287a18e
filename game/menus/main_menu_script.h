#pragma once
// The two small dialogs of the home screen: the star rating (only four stars or more are sent on
// to the store page) and the more-apps confirmation.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class GameObject;
}

namespace game {

class MainMenuScript : public dq::Component {
 public:
  dq::Ref<dq::GameObject> MoreAppsPanel;          ///< the same panel as the menu's moreappspanel
  std::vector<dq::Ref<dq::GameObject>> EmptyStars;   ///< one per star, in order
  std::vector<dq::Ref<dq::GameObject>> FilledStars;  ///< one per star, in order
  dq::Ref<dq::GameObject> submitButton;  ///< sends a high rating to the store
  dq::Ref<dq::GameObject> ThanksText;    ///< shown for a low rating
  dq::Ref<dq::GameObject> promoIcon;     ///< the same icon as the menu's
  /// This game's store page and the maker's store page, from the scene (never typed in by a player).
  std::string gameStorePage;
  std::string makerStorePage;

  /// Star button i (from 0) fills stars 0..i; four or more offer the submit button, fewer the
  /// thank-you text.
  void ActivateStars(int i);
  /// Opens this game's store page, "RateUs_Submit", then OnReset.
  void OnSubmit();
  /// Empties the stars, hides submit and thanks, "OnCancel_Rate ".
  void OnReset();
  /// Confirms the more-apps panel: the maker's store page, "More ", the panel goes.
  void MoreApps();
  /// Cancels the more-apps panel: "On_cancel_More ".
  void oncancel();

  static void reflect(dq::ClassBuilder<MainMenuScript>& c);
};

}  // namespace game
