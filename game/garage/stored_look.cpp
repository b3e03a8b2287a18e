/*
 * Turns stored choices into changes on materials, sticker children and tint holders.
 * applyDisplayLook drives the sequence: it reads each key with readStored, gets its materials from
 * lookTargets, and passes value and target to helpers that check the range and skip a null
 * material. A value of 0 or one out of range leaves that part as it was, and the remaining parts
 * are still applied.
 */
#include "game/garage/stored_look.h"

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/pref_keys.h"
#include "game/garage/get_sticker_color.h"

namespace game {

int readStored(const dq::PrefStore* prefs, std::string_view key) {
  return prefs ? prefs->getInt(key, 0) : 0;
}

void warnBeyond(std::string_view key, int value, const dq::GameObject& owner, std::string_view list,
                size_t size) {
  dq::Log::warning(std::string(key) + " = " + std::to_string(value) + " on " + owner.path() +
                   " is beyond the " + std::to_string(size) + " entries of " + std::string(list) +
                   "; left unchanged");
}

dq::Material* materialFor(const std::vector<std::shared_ptr<dq::Material>>& list, int id,
                          const dq::GameObject& owner, std::string_view listName) {
  // The range is tested before the slot is read, so id 0 never indexes the list; with 3 entries,
  // ids 1 to 3 pass unless their slot is empty.
  if (id < 1 || size_t(id) > list.size() || !list[size_t(id - 1)]) {
    dq::Log::warning(owner.path() + ": id " + std::to_string(id) + " has no material in " +
                     std::string(listName) + " (" + std::to_string(list.size()) +
                     " entries); its look is not applied there");
    return nullptr;
  }
  // Ownership stays with the shared pointers, so the caller must not delete the result or keep it
  // beyond the material's life.
  return list[size_t(id - 1)].get();
}

VehicleData* catalogueFor(const dq::GameObject& owner, std::string_view who) {
  VehicleData* data = VehicleData::find(owner.world());
  if (!data)
    dq::Log::warning(std::string(who) + " on " + owner.path() +
                     ": no VehicleData in the loaded scenes; the stored look is not applied");
  return data;
}

void showSticker(dq::GameObject& owner, int value, std::string_view key) {
  if (value == 0) return;
  dq::GameObject* stickers = owner.find("Chassis/Body/Stickers");
  // A missing node counts as 0 sets, so any non-zero value takes the warning branch and stickers
  // is not dereferenced as null below.
  const size_t sets = stickers ? stickers->childCount() : 0;
  if (value < 1 || size_t(value) > sets) {
    warnBeyond(key, value, owner, "the sticker sets under Chassis/Body/Stickers", sets);
    return;
  }
  // Only switches a set on; another set that is already active stays visible beside it.
  stickers->child(size_t(value - 1))->setActive(true);
}

// A decal without its own material is written even if the colour already matches; once it has one,
// only a differing colour is written, which spares StickerColor's per-frame calls repeated writes.
void tintSticker(dq::SpriteRenderer* sprite, dq::MeshRenderer* decal, glm::vec4 tint) {
  if (sprite) {
    sprite->color = tint;
  } else if (decal && (!decal->hasOwnMaterial() || decal->material()->color() != tint)) {
    decal->material()->setColor(tint);
  }
}

void showStoredChild(dq::GameObject& owner, std::string_view key) {
  const int value = readStored(owner.world().prefs(), key);
  // Returns before the range check, which would otherwise report an unset key as a bad value.
  if (value == 0) return;
  if (value < 1 || size_t(value) > owner.childCount()) {
    warnBeyond(key, value, owner, "its children", owner.childCount());
    return;
  }
  owner.child(size_t(value - 1))->setActive(true);
}

void applyTread(dq::Material* tyre, const VehicleData& data, int value, std::string_view key,
                const dq::GameObject& owner) {
  // Tested before the lookup, so a material that materialFor already warned about does not cause a
  // second warning for the value.
  if (!tyre) return;
  if (const auto* tread = storedEntry(data.tyreTextures, value, key, owner, "tyreTextures")) {
    // Both slots take the same texture, so the detail layer does not keep showing the previous
    // tread.
    tyre->setMainTexture(*tread);
    tyre->setTexture("_DetailAlbedoMap", *tread);
  }
}

void applyColor(dq::Material* material, const std::vector<glm::vec4>& colors, int value,
                std::string_view key, const dq::GameObject& owner, std::string_view listName) {
  if (!material) return;
  // A stored 2 sets colors[1]; 0 or a value past the end keeps the material's current colour.
  if (const glm::vec4* c = storedEntry(colors, value, key, owner, listName)) material->setColor(*c);
}

const DisplaySetKeys& displaySet(int set) {
  static const DisplaySetKeys kSet1{kColorModel1, kTyreModel1, kTyreColorModel1, kStickerModel1,
                                    kStickerColorModel1};
  static const DisplaySetKeys kSet2{kColorModel2, kTyreModel2, kTyreColorModel2, kStickerModel2,
                                    kStickerColorModel2};
  // Any number other than 1 gives set 2, without a warning. Both sets are static, so the returned
  // reference stays valid after the call.
  return set == 1 ? kSet1 : kSet2;
}

LookTargets lookTargets(const VehicleData& data, LookMaterials lists, int id,
                        const dq::GameObject& owner) {
  switch (lists) {
    case LookMaterials::Vehicle:
      return {materialFor(data.carMats, id, owner, "carMats"),
              materialFor(data.tyreMats, id, owner, "tyreMats")};
    case LookMaterials::Display:
      return {materialFor(data.carMats2, id, owner, "carMats2"),
              materialFor(data.tyreMats2, id, owner, "tyreMats2")};
    case LookMaterials::Display3:
      return {materialFor(data.carMats3, id, owner, "carMats3"),
              materialFor(data.tyreMats3, id, owner, "tyreMats3")};
  }
  // Reached only by a value outside the enum; both targets are then null and the helpers skip
  // them.
  return {};
}

void applyDisplayLook(dq::GameObject& owner, VehicleData* data, int id, LookMaterials lists,
                      const DisplaySetKeys& keys) {
  const dq::PrefStore* prefs = owner.world().prefs();
  if (!data) {
    // The sticker set is a child of owner, not a catalogue entry, so it can be shown here.
    showSticker(owner, readStored(prefs, keys.sticker), keys.sticker);
    return;
  }
  const LookTargets mats = lookTargets(*data, lists, id, owner);
  if (mats.tyre) mats.tyre->enableKeyword("_DetailAlbedoMap");
  showSticker(owner, readStored(prefs, keys.sticker), keys.sticker);
  applyColor(mats.body, data->carColors, readStored(prefs, keys.color), keys.color, owner,
             "carColors");
  applyTread(mats.tyre, *data, readStored(prefs, keys.tyre), keys.tyre, owner);
  applyColor(mats.tyre, data->tyreColors, readStored(prefs, keys.tyreColor), keys.tyreColor, owner,
             "tyreColors");
  // The tint is only left in the holder; no sticker is coloured here. Without a holder the stored
  // tint is not read, so a bad value there gives no warning.
  if (GetStickerColor* holder = owner.getComponent<GetStickerColor>())
    if (const glm::vec4* tint =
            storedEntry(data->stickerColors, readStored(prefs, keys.stickerColor),
                        keys.stickerColor, owner, "stickerColors"))
      holder->stickerColor = *tint;
}

}  // namespace game
