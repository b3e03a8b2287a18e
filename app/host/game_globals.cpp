#include "app/host/game_globals.h"

#include "app/host/game_host.h"
#include "engine/content/asset_library.h"
#include "engine/content/prefab.h"
#include "engine/reflect/class_info.h"
#include "engine/services/ad_icon_service.h"
#include "game/core/game_manager1.h"
#include "game/core/manager.h"
#include "game/level/pt07_game_play.h"

namespace dq::host {

void registerGameGlobals(GameHost& host) {
  host.addGlobal("Manager", [] {
    return GlobalTarget{game::Manager::Instance(), &classOf<game::Manager>(), nullptr};
  });
  // Reading it creates the manager if there is none, exactly as game code reading Instance would.
  host.addGlobal("GameManager1.Instance", [&host] {
    game::GameManager1* m = game::GameManager1::Instance(host.world());
    return GlobalTarget{static_cast<Component*>(m), m ? &m->classInfo() : nullptr, m};
  });
  // The ad icon service the host installed (`set AdIconService.ready false`: as if the SDK had
  // not come up).
  host.addGlobal("AdIconService", [&host] {
    return GlobalTarget{host.world().service<AdIconService>(), &classOf<AdIconService>(), nullptr};
  });
  // The level controller of the running level, as other components reach it.
  host.addGlobal("PT07GamePlay.gamePlayScript", [] {
    game::PT07GamePlay* g = game::PT07GamePlay::gamePlayScript.get();
    return GlobalTarget{static_cast<Component*>(g), g ? &g->classInfo() : nullptr, g};
  });
}

void registerContentAssets(AssetLibrary& assets, const std::filesystem::path& contentDir) {
  addPrefabKind(assets, contentDir / "prefabs");
}

}  // namespace dq::host
