#include "app/host/game_host.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/asset_library.h"
#include "engine/content/scene_loader.h"
#include "engine/core/data_dir.h"
#include "engine/diagnostics/diagnostic_components.h"
#include "engine/prefs/pref_store.h"
#include "engine/services/analytics_service.h"
#include "app/host/game_globals.h"
#include "game/game_components.h"

namespace dq::host {

LogTally::LogTally() {
  id_ = Log::addListener([this](LogLevel, std::string_view text) {
    auto it = counts_.find(text);
    if (it == counts_.end()) counts_.emplace(std::string(text), 1);
    else ++it->second;
    last_.assign(text);
  });
}

LogTally::~LogTally() { Log::removeListener(id_); }

int LogTally::count(const std::string& text) const {
  auto it = counts_.find(text);
  return it == counts_.end() ? 0 : it->second;
}

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {}

GameHost::~GameHost() { shutdown(); }

bool GameHost::init(std::string& error) {
  Log::setEchoToStderr(!options_.quiet);
  dataDir_ = resolveDataDir(options_.dataDir);
  if (!ensureDataDir(dataDir_, &error)) {
    error = "data folder " + dataDir_.string() + " cannot be used: " + error;
    return false;
  }
  if (!Log::openFile((dataDir_ / "log.txt").string()))
    Log::warning("cannot write the log file " + (dataDir_ / "log.txt").string());
  AnalyticsService::instance().open(dataDir_ / AnalyticsService::kFileName);
  prefs_ = PrefStore::open(dataDir_ / "prefs.db");

  world_ = std::make_unique<World>();
  world_->setPrefs(prefs_.get());
  assets_ = std::make_unique<AssetLibrary>();
  registerDiagnosticComponents();
  game::registerGameComponents();
  registerGameGlobals(*this);
  registerContentAssets(*assets_, options_.contentDir);

  // The scene list: position 0 is where the game starts.
  const auto listFile = options_.contentDir / "scenes" / "scenes.json";
  std::ifstream in(listFile);
  if (!in) {
    error = "cannot read the scene list " + listFile.string();
    return false;
  }
  nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  if (list.is_discarded() || !list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
    error = listFile.string() + ": expected {\"scenes\": [\"Name\", ...]}";
    return false;
  }
  for (auto& name : list["scenes"]) {
    if (!name.is_string()) {
      error = listFile.string() + ": scene names are texts";
      return false;
    }
    const std::string n = name.get<std::string>();
    world_->addScene(n, sceneFileBuilder((options_.contentDir / "scenes" / (n + ".json")).string(), *assets_));
  }
  return true;
}

bool GameHost::loadFirstScene(const std::string& scene, std::string& error) {
  if (world_->sceneNames().empty()) {
    error = "the scene list is empty";
    return false;
  }
  return world_->loadSceneNow(scene.empty() ? world_->sceneNames().front() : scene, error);
}

void GameHost::step() { world_->step(options_.dt); }
void GameHost::step(double dt) { world_->step(dt); }

std::optional<GlobalTarget> GameHost::global(const std::string& name) const {
  auto it = globals_.find(name);
  if (it == globals_.end()) return std::nullopt;
  return it->second();
}

void GameHost::shutdown() {
  if (shutDown_ || !world_) return;
  shutDown_ = true;
  world_->shutdown();
  world_.reset();
  assets_.reset();
  if (prefs_) prefs_->commitPending();
  prefs_.reset();
  AnalyticsService::instance().close();
  Log::closeFile();
}

}  // namespace dq::host
