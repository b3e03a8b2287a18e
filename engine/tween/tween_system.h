#pragma once
// The tweening facility: moves, rotates or scales a scene object to a target over time.
//
//   world().tweens().scale(panel, {1, 1, 1}, 1.0f)
//       .setDelay(2.0f).setEase(Ease::OutBack).setOnComplete(controller, "FailAndCompleteAd");

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/tween/easing.h"

namespace dq {

class GameObject;
class World;

enum class TweenKind { Move, Rotate, Scale };
enum class TweenSpace { Local, World };

/// One running tween; settings are changed through the builder returned by TweenSystem.
struct Tween {
  uint64_t id = 0;
  Ref<GameObject> target;
  TweenKind kind = TweenKind::Move;
  TweenSpace space = TweenSpace::Local;
  glm::vec3 to{0.0f};
  glm::vec3 from{0.0f};     // taken when the delay has passed
  float duration = 1.0f;    // seconds of game time for one way
  float delay = 0.0f;       // seconds of game time before it starts
  float elapsed = 0.0f;     // seconds since it was requested
  Ease curve = Ease::Linear;
  bool pingPong = false;    // back and forth without end; never completes
  bool begun = false;
  bool cancelled = false;
  Ref<GameObject> completeTarget;  // object whose components get the completion call
  std::string completeMethod;
};

class TweenSystem {
 public:
  /// Builder for the settings of a just-requested tween.
  class Builder {
   public:
    Builder(TweenSystem& s, uint64_t id) : system_(s), id_(id) {}
    Builder& setDelay(float seconds);
    Builder& setEase(Ease curve);
    Builder& setLoopPingPong();
    Builder& setSpace(TweenSpace space);
    /// Calls `method` on the components of `object` that have it when the tween ends.
    Builder& setOnComplete(GameObject* object, std::string method);
    uint64_t id() const { return id_; }

   private:
    Tween* get();
    TweenSystem& system_;
    uint64_t id_;
  };

  TweenSystem(World& world, const Time& time) : world_(world), time_(time) {}

  Builder move(GameObject& target, glm::vec3 to, float duration);
  Builder rotate(GameObject& target, glm::vec3 eulerDegrees, float duration);
  Builder scale(GameObject& target, glm::vec3 to, float duration);
  /// Stops every tween on `target` where it stands; no completion calls.
  void cancel(const GameObject& target);
  bool isTweening(const GameObject& target) const;
  size_t activeCount() const;
  /// Frame step 9: advances every tween by the frame's game-time delta.
  void update();

 private:
  Builder add(GameObject& target, TweenKind kind, glm::vec3 to, float duration);
  void apply(Tween& t, float fraction);
  glm::vec3 current(const Tween& t) const;

  World& world_;
  const Time& time_;
  std::vector<Tween> tweens_;
  uint64_t nextId_ = 1;
};

}  // namespace dq
