#pragma once
// Keeps one sticker image tinted with its bike's stored sticker colour, read every frame, so a
// colour picked in the garage (which only stores the choice) shows on the next frame. The image
// is a sprite or, on the bike models, a decal mesh: then the mesh's own copy of its material is
// tinted, so the other bikes' stickers of the same set keep their own colour.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "game/garage/car_specs.h"
#include "game/garage/vehicle_data.h"

namespace game {

class StickerColor : public dq::Component {
 public:
  dq::Ref<dq::SpriteRenderer> render;  ///< its own sprite, found when it first runs
  dq::Ref<VehicleData> vehicleData;    ///< the catalogue, found when it first runs
  dq::Ref<CarSpecs> carSpecs;  ///< the nearest CarSpecs on this object or above: whose key it reads
  dq::Ref<dq::MeshRenderer> decal;  ///< its own decal mesh when it has no sprite

  void start() override;
  void update() override;
  static void reflect(dq::ClassBuilder<StickerColor>& c);

 private:
  int warned_ =
      0;  // the bad stored value last warned about, so a bad value warns once, not per frame
};

}  // namespace game
