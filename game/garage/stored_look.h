#pragma once
// The steps the look appliers share: turning a stored choice into a catalogue entry, showing a
// sticker set, putting a tread on a tyre material. A stored value is the catalogue index + 1;
// values edited by hand can be anything, so every lookup is checked and a value beyond its list
// selects nothing (with one warning naming the key and the object) instead of reading outside it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/garage/vehicle_data.h"

namespace dq {
class GameObject;
class MeshRenderer;
class SpriteRenderer;
class PrefStore;
}  // namespace dq

namespace game {

/// The int under `key` (absent, or no store: 0).
int readStored(const dq::PrefStore* prefs, std::string_view key);

/// The one warning for a stored value that selects nothing: "CarColor2 = 9 on /Bike2 is beyond
/// the 4 entries of carColors; left unchanged".
void warnBeyond(std::string_view key, int value, const dq::GameObject& owner, std::string_view list,
                size_t size);

/// Entry `value - 1` of `list`; nullptr for 0 (nothing chosen, quietly) and for a value beyond
/// the list (with the warning above).
template <class T>
const T* storedEntry(const std::vector<T>& list, int value, std::string_view key,
                     const dq::GameObject& owner, std::string_view listName) {
  if (value == 0) return nullptr;
  if (value < 1 || size_t(value) > list.size()) {
    warnBeyond(key, value, owner, listName, list.size());
    return nullptr;
  }
  return &list[size_t(value - 1)];
}

/// Material `id - 1` of `list`, or nullptr (with a warning) when the list has no such entry or
/// it is empty: the scene gave the component an id its catalogue does not cover.
dq::Material* materialFor(const std::vector<std::shared_ptr<dq::Material>>& list, int id,
                          const dq::GameObject& owner, std::string_view listName);

/// The catalogue, or nullptr with a warning naming the look component that needs it.
VehicleData* catalogueFor(const dq::GameObject& owner, std::string_view who);

/// Activates sticker child `value - 1` below "Chassis/Body/Stickers" of `owner`; 0 shows none.
/// A value beyond the sticker sets, or a vehicle without the node, shows none and warns.
void showSticker(dq::GameObject& owner, int value, std::string_view key);

/// Tints a sticker image: its sprite when it has one, else its decal mesh's own material (the
/// shared sticker material stays as it is for the other bikes). Both may be nullptr.
void tintSticker(dq::SpriteRenderer* sprite, dq::MeshRenderer* decal, glm::vec4 tint);

/// Activates child (`key`'s value - 1) of `owner`; 0 shows none, a value beyond its children warns.
void showStoredChild(dq::GameObject& owner, std::string_view key);

/// The stored tread `value` on `tyre`: main texture and "_DetailAlbedoMap", both the same entry.
void applyTread(dq::Material* tyre, const VehicleData& data, int value, std::string_view key,
                const dq::GameObject& owner);

/// The colour of `material` to entry `value - 1` of `colors`.
void applyColor(dq::Material* material, const std::vector<glm::vec4>& colors, int value,
                std::string_view key, const dq::GameObject& owner, std::string_view listName);

/// The five keys of one display set ("ColorModel1", "TyreModel1", ...).
struct DisplaySetKeys {
  std::string_view color, tyre, tyreColor, sticker, stickerColor;
};
/// Display set 1 and display set 2.
const DisplaySetKeys& displaySet(int set);

/// Which pair of catalogue material lists a look goes on.
enum class LookMaterials {
  Vehicle,   ///< carMats, tyreMats: the garage and level vehicles
  Display,   ///< carMats2, tyreMats2
  Display3,  ///< carMats3, tyreMats3
};

/// Body and tyre material `id - 1` of those lists; either may be nullptr (warned by materialFor).
struct LookTargets {
  dq::Material* body = nullptr;
  dq::Material* tyre = nullptr;
};
LookTargets lookTargets(const VehicleData& data, LookMaterials lists, int id,
                        const dq::GameObject& owner);

/// What a display model does when it first runs: the look of display set `keys` on entry
/// `id - 1` of `lists`, its sticker set, and the sticker tint handed to the GetStickerColor on
/// `owner`. Writes no defaults: 0 selects nothing. Without a catalogue only the sticker set shows.
void applyDisplayLook(dq::GameObject& owner, VehicleData* data, int id, LookMaterials lists,
                      const DisplaySetKeys& keys);

}  // namespace game
