#pragma once
// The appearance catalogue of the quad bikes: the shared paint and tyre materials of every bike
// and display model, and the colours and tyre treads the garage offers. Data only: the garage
// and the look appliers find it by type, read its lists and do the work.

#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/reflect/class_info.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace game {

class VehicleData : public dq::Component {
 public:
  using Materials = std::vector<std::shared_ptr<dq::Material>>;

  // Shared materials: recolouring one recolours every renderer that draws it, in every scene.
  Materials carMats;    ///< paint of vehicle n (garage and level) at n - 1
  Materials carMats2;   ///< paint of the display models with DummyModels/DummyModels2, at id - 1
  Materials carMats3;   ///< paint of the display models with DummyModels3, at id - 1
  Materials tyreMats;   ///< tyres of vehicle n at n - 1
  Materials tyreMats2;  ///< as carMats2, the tyres
  Materials tyreMats3;  ///< as carMats3, the tyres
  // What the garage offers, by option index from 0 (a stored choice v is entry v - 1).
  std::vector<glm::vec4> carColors;
  std::vector<glm::vec4> tyreColors;
  std::vector<glm::vec4> stickerColors;
  std::vector<std::shared_ptr<dq::Texture>> tyreTextures;

  /// The catalogue of the first scene that held one lives on through every later scene; a later
  /// scene's own catalogue (the same assets) removes itself.
  void awake() override;

  /// The catalogue in the loaded scenes, or nullptr.
  static VehicleData* find(dq::World& world);

  static void reflect(dq::ClassBuilder<VehicleData>& c);
};

}  // namespace game
