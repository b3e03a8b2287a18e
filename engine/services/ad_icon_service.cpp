/*
 * Shows rotating pictures on game objects and opens two configured addresses. readAdIconConfig
 * checks the JSON before a service is built from it. showMoreAppsIcon registers an object as a
 * holder with a placement, a list of sprite names; hideIconAd and showIconAd then change that
 * holder's state, and draw carries the state over to its UiImage. Both do nothing but log and
 * count for an object that isn't registered.
 */
#include "engine/services/ad_icon_service.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_image.h"

namespace dq {

namespace {

bool readText(const nlohmann::json& j, const char* key, std::string& out) {
  if (!j.contains(key) || !j[key].is_string()) return false;
  out = j[key].get<std::string>();
  return true;
}

}  // namespace

bool readAdIconConfig(const std::filesystem::path& file, AdIconConfig& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  // With exceptions turned off, malformed text gives a discarded value, which the next check
  // reports like any other non-object.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  // Filled separately and moved to out only at the end, so a failed read leaves the caller's
  // config unchanged.
  AdIconConfig c;
  if (j.is_discarded() || !j.is_object()) {
    error = file.string() + ": not a JSON object";
    return false;
  }
  if (!readText(j, "moreAppsAddress", c.moreAppsAddress) || !readText(j, "rateAddress", c.rateAddress)) {
    error = file.string() + ": needs the texts \"moreAppsAddress\" and \"rateAddress\"";
    return false;
  }
  for (const std::string* a : {&c.moreAppsAddress, &c.rateAddress})
    if (!UrlOpener::acceptable(*a)) {
      error = file.string() + ": '" + *a + "' is not an address we open";
      return false;
    }
  if (!j.contains("placements") || !j["placements"].is_array()) {
    error = file.string() + ": needs \"placements\": [[sprite, ...], ...]";
    return false;
  }
  for (const auto& p : j["placements"]) {
    std::vector<std::string> names;
    // draw takes the picture number modulo the list's length, so an empty list would divide by
    // zero. An empty outer "placements" array does pass; every scene index is then out of range.
    if (!p.is_array() || p.empty()) {
      error = file.string() + ": a placement is a non-empty list of sprite names";
      return false;
    }
    for (const auto& n : p) {
      if (!n.is_string()) {
        error = file.string() + ": sprite names are texts";
        return false;
      }
      names.push_back(n.get<std::string>());
    }
    c.placements.push_back(std::move(names));
  }
  out = std::move(c);
  return true;
}

AdIconService::AdIconService(AdIconConfig config, SpriteLookup sprites)
    : config_(std::move(config)), sprites_(std::move(sprites)) {}

AdIconService::~AdIconService() = default;

// A service that isn't ready counts as absent, so callers need just one null check.
AdIconService* AdIconService::liveIn(const World& world) {
  AdIconService* service = world.service<AdIconService>();
  return service && service->ready ? service : nullptr;
}

void AdIconService::record(const std::string& what, const GameObject* holder, int sceneIndex) {
  ++calls;
  std::string line = "AdIconService: " + what;
  if (holder) line += " " + holder->path();
  if (sceneIndex >= 0) line += " " + std::to_string(sceneIndex);
  Log::info(line);
}

// Also drops holders whose objects are gone. The returned pointer points into holders_ and is
// valid only until that vector next grows or has entries erased.
AdIconService::Holder* AdIconService::find(const GameObject& holder) {
  std::erase_if(holders_, [](const Holder& h) { return !h.object; });
  for (Holder& h : holders_)
    if (h.object.get() == &holder) return &h;
  return nullptr;
}

void AdIconService::draw(Holder& h) {
  GameObject* o = h.object.get();
  if (!o) return;
  auto* image = o->getComponent<UiImage>();
  if (!image) image = o->addComponent<UiImage>();
  // The index needs no check here because showMoreAppsIcon tests the range before it stores a
  // placement.
  const auto& pictures = config_.placements[size_t(h.placement)];
  // picture only counts up and wraps here: with 3 pictures, number 4 shows index 1.
  image->sprite = sprites_ ? sprites_(pictures[h.picture % pictures.size()]) : nullptr;
  image->setEnabled(!h.iconAdHidden);
}

void AdIconService::showMoreAppsIcon(GameObject& holder, int sceneIndex) {
  record("show more-apps icon", &holder, sceneIndex);
  if (sceneIndex < 0 || size_t(sceneIndex) >= config_.placements.size()) {
    Log::warning("AdIconService: no placement " + std::to_string(sceneIndex) + " in " + kConfigFile);
    return;
  }
  Holder* h = find(holder);
  if (!h) {
    holders_.push_back(Holder{Ref<GameObject>(&holder), sceneIndex});
    h = &holders_.back();
  }
  // Showing a registered holder again starts it over: it may change placement, returns to the
  // first picture and becomes visible.
  h->placement = sceneIndex;
  h->picture = 0;
  h->iconAdHidden = false;
  draw(*h);
}

void AdIconService::hideMoreAppsIcon(GameObject& holder, int sceneIndex) {
  record("hide more-apps icon", &holder, sceneIndex);
  // Forgets the holder entirely, unlike hideIconAd, which keeps its placement and picture.
  // sceneIndex serves only the log line.
  if (find(holder)) std::erase_if(holders_, [&](const Holder& x) { return x.object.get() == &holder; });
  // Runs for unregistered objects too, so an image that was enabled some other way is also turned
  // off.
  if (auto* image = holder.getComponent<UiImage>()) image->setEnabled(false);
}

void AdIconService::hideIconAd(GameObject& holder) {
  record("hide icon ad", &holder);
  if (Holder* h = find(holder)) {
    h->iconAdHidden = true;
    draw(*h);
  }
}

void AdIconService::showIconAd(GameObject& holder) {
  record("show icon ad", &holder);
  if (Holder* h = find(holder)) {
    h->iconAdHidden = false;
    // Each call moves on one picture, even if the icon wasn't hidden before. With 2 pictures,
    // showMoreAppsIcon gives index 0 and the following calls give 1, 0, 1.
    ++h->picture;
    draw(*h);
  }
}

void AdIconService::moreAppsAction(UrlOpener& opener) {
  record("more-apps action", nullptr);
  opener.open(config_.moreAppsAddress);
}

void AdIconService::rateAction(UrlOpener& opener) {
  record("rate action", nullptr);
  opener.open(config_.rateAddress);
}

// Reports the holder's own flag, not the image's state, so a holder whose sprite is null still
// counts as showing.
bool AdIconService::showsIcon(const GameObject& holder) const {
  for (const Holder& h : holders_)
    if (h.object.get() == &holder) return !h.iconAdHidden;
  return false;
}

void AdIconService::reflect(ClassBuilder<AdIconService>& c) {
  c.name("AdIconService").field("ready", &AdIconService::ready).field("calls", &AdIconService::calls);
}

}  // namespace dq
