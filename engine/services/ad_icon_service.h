#pragma once
// The ad icon service: our own stand-in for an advertising mediation SDK, with no network. It
// draws promotion icons (pictures from content) into the interface objects it is handed, takes an
// icon away and brings the next one for the icon-ad refresh, and opens the two store pages held in
// its configuration file through the URL opener.
//
//   if (dq::AdIconService* ads = dq::AdIconService::liveIn(world())) ads->showMoreAppsIcon(holder, 0);
//
// The host provides the service to its World. Game code fetches it anew before every call: it is
// none while no service is live.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"

namespace dq {

class GameObject;
class Sprite;
class UrlOpener;
class World;

/// content/ads/ad_icons.json:
///   {"moreAppsAddress": "https://...", "rateAddress": "https://...",
///    "placements": [["promo_icon1", "promo_icon2"], ...]}
/// A placement (the game's scene index) lists the sprites its icon cycles through.
struct AdIconConfig {
  std::string moreAppsAddress;  ///< the maker's store page
  std::string rateAddress;      ///< this game's store page
  std::vector<std::vector<std::string>> placements;
};

/// Reads the configuration; false with a message naming the file and what is wrong.
bool readAdIconConfig(const std::filesystem::path& file, AdIconConfig& out, std::string& error);

class AdIconService {
 public:
  using SpriteLookup = std::function<std::shared_ptr<Sprite>(const std::string& name)>;
  /// The file name inside content/.
  static constexpr const char* kConfigFile = "ads/ad_icons.json";

  AdIconService(AdIconConfig config, SpriteLookup sprites);
  ~AdIconService();
  AdIconService(const AdIconService&) = delete;  // deleted on purpose: provided by address
  AdIconService& operator=(const AdIconService&) = delete;

  /// The live service of `world`, or nullptr: none provided, or the one provided not ready.
  static AdIconService* liveIn(const World& world);

  /// False: the service is there but answers as absent (an SDK that has not come up).
  bool ready = true;
  /// Calls the game made on it (every operation below counts one).
  int calls = 0;

  /// Draws the first icon of placement `sceneIndex` into `holder`'s image (one is added if it has
  /// none) and shows it.
  void showMoreAppsIcon(GameObject& holder, int sceneIndex);
  /// Takes the more-apps icon of `holder` away; the holder forgets it.
  void hideMoreAppsIcon(GameObject& holder, int sceneIndex);
  /// Takes the icon of `holder` away for a refresh.
  void hideIconAd(GameObject& holder);
  /// Brings the icon of `holder` back with the placement's next picture.
  void showIconAd(GameObject& holder);
  /// Opens the maker's store page through `opener`.
  void moreAppsAction(UrlOpener& opener);
  /// Opens this game's store page through `opener`.
  void rateAction(UrlOpener& opener);

  const AdIconConfig& config() const { return config_; }
  /// True when `holder` shows an icon now.
  bool showsIcon(const GameObject& holder) const;

  static void reflect(ClassBuilder<AdIconService>& c);

 private:
  struct Holder {
    Ref<GameObject> object;
    int placement = 0;
    size_t picture = 0;  // index into the placement's sprites
    bool iconAdHidden = false;
  };
  Holder* find(const GameObject& holder);
  void draw(Holder& h);
  void record(const std::string& what, const GameObject* holder, int sceneIndex = -1);

  AdIconConfig config_;
  SpriteLookup sprites_;
  std::vector<Holder> holders_;
};

}  // namespace dq
