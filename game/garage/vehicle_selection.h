#pragma once
// The garage screen: the player looks at the five quad bikes one at a time, waits for the next
// one to unlock (one per 24 hours of trusted time, counted from the first visit and restarted at
// each unlock), dresses the bike on show (paint, tyres, stickers) and selects one before the
// level loads.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/services/trusted_clock.h"

namespace dq {
class Material;
class Text;
}  // namespace dq

namespace game {

class VehicleData;

/// One per garage scene. Buttons call the public operations; every scene reference is optional
/// (a missing one skips the step that uses it). A bike index i is unlocked exactly when i is
/// below the stored "CarLock".
class VehicleSelection : public dq::Component {
 public:
  /// Bikes the garage shows and unlocks; browsing wraps over indices 0 to kCarCount - 1.
  static constexpr int kCarCount = 5;
  /// Hours of trusted time between two unlocks.
  static constexpr double kUnlockHours = 24.0;
  /// Seconds from a selection to the loading overlay, and from it to the level's load.
  static constexpr float kLoadSceneDelay = 4.2f;
  static constexpr float kLoadGamePlayDelay = 5.0f;
  /// Local y of an option panel slid out of view, and of the paint and the other panels in view.
  static constexpr float kPanelOutY = 682.0f;
  static constexpr float kPaintPanelInY = 245.0f;
  static constexpr float kPanelInY = 252.0f;
  /// Sticker sets under each bike's "Chassis/Body/Stickers".
  static constexpr int kStickerSets = 7;

  // ---- settings assigned in the scene: browsing, unlocks, the way out ----
  std::vector<dq::Ref<dq::GameObject>> cars;        ///< the bikes by index; one shown at a time
  std::vector<dq::Ref<dq::GameObject>> allButtons;  ///< hidden once a bike is selected
  dq::Ref<dq::GameObject> unlockBtn;                ///< hidden at entry when "CarLock" is exactly 5
  dq::Ref<dq::GameObject> loading;   ///< loading overlay, shown 4.2 s after a selection
  dq::Ref<dq::GameObject> carLock;   ///< lock overlay over a locked bike
  dq::Ref<dq::GameObject> Ind;       ///< panel that says when a locked bike unlocks
  dq::Ref<dq::GameObject> congrats;  ///< panel shown when a bike has just been unlocked
  dq::Ref<dq::Text> indText;         ///< the text of Ind

  // ---- settings assigned in the scene: customisation panels ----
  dq::Ref<dq::GameObject> paintData;     ///< the paint panel
  dq::Ref<dq::GameObject> tyresData;     ///< the tyres panel
  dq::Ref<dq::GameObject> stickersData;  ///< the stickers panel
  dq::Ref<dq::GameObject> freeLook;      ///< the camera rig, with the orbit camera FreeLookCam
  dq::Ref<dq::GameObject> pivot;         ///< the pivot of the camera rig
  std::vector<glm::vec3> freeLookPos;    ///< rig position of every view (entry 0 used)
  std::vector<glm::vec3> pivotPos;       ///< pivot position of every view (entry 0 used)
  /// Rig angles in degrees in x, y, z (w unused): entry 0 paint and stickers, entry 1 tyres.
  std::vector<glm::vec4> freeLookRot;
  std::vector<glm::vec4> pivotRot;  ///< pivot angles, as freeLookRot

  // ---- run-time ----
  dq::LocalDateTime currentTime;     ///< the last reading of the trusted clock
  dq::LocalDateTime lastTime;        ///< the moment read back from "TimeString"
  dq::Ref<VehicleData> vehicleData;  ///< the catalogue, found when the garage first runs
  int counter = 0;                   ///< index of the bike on show, 0 to 4

  void awake() override;  ///< hides the unlock button when every bike was unlocked at entry
  void start() override;  ///< first visit, the unlock check, the bike on show

  // ---- buttons: browsing and the way out ----
  void RightButton();    ///< shows the next bike (after the last, the first)
  void LeftButton();     ///< shows the previous bike (before the first, the last)
  void SelectButton();   ///< chooses the bike on show; on a locked one, the unlock check
  void GotoMenu();       ///< leaves for "LevelSelection"
  void UnlockAllCars();  ///< offers nothing yet: no effect

  // ---- buttons: customisation (n is the option index from 0; ignored on a locked bike) ----
  void PaintButton();          ///< paint panel in, camera to the body view
  void TyresButton();          ///< tyres panel in, camera to the wheel view
  void StickersButton();       ///< stickers panel in, camera to the body view
  void PaintCar(int n);        ///< body paint carColors[n], stored as "CarColor" + number
  void ChangeTyres(int n);     ///< tread tyreTextures[n], stored as "Tyre" + number
  void TyresColor(int n);      ///< tyre colour tyreColors[n], stored as "TyreColor" + number
  void ChangeStickers(int n);  ///< only sticker set n shown, stored as "CurrentSticker" + number
  void StickerColor(int n);    ///< stored as "StickerColor" + number; the stickers tint themselves

  /// The timed unlock: 24 hours since "TimeString" unlock the next bike and restart the count;
  /// otherwise Ind says how long the bike on show still waits.
  void CheckForUnlock();
  void LoadScene();     ///< the loading overlay, then LoadGamePlay 5 s later
  void LoadGamePlay();  ///< "GamePlay" in the background

  static void reflect(dq::ClassBuilder<VehicleSelection>& c);

 private:
  enum class Panel { Paint, Tyres, Stickers };
  void openPanel(Panel panel);
  void browseTo(int index);  ///< hides Ind and the bike on show, then shows bike `index`
  void showCar(int index);   ///< bike `index` shown, the lock overlay exactly when it is locked
  dq::GameObject* car(int index) const;
  int carLockValue() const;
  /// The catalogue and the index of the bike on show when an option may be applied to it (an
  /// unlocked bike, a catalogue at hand), else nullptr.
  VehicleData* optionTarget();
  /// Stores option n + 1 under `base` + the number of the bike on show.
  void storeOption(std::string_view base, int n);
  /// Colour n of `colours` into the material of the bike on show, then stored under `key`.
  void recolour(const std::vector<glm::vec4>& colours, const char* coloursName,
                const std::vector<std::shared_ptr<dq::Material>>& mats, const char* matsName,
                std::string_view key, int n);
};

}  // namespace game
