#pragma once
// What a World has to draw: the enabled, active render components, kept in the order they were
// enabled. Components add themselves in onEnable and leave in onDisable, so the renderer never
// walks the whole hierarchy.

#include <algorithm>
#include <vector>

namespace dq {

class World;
class MeshRenderer;
class SpriteRenderer;
class Camera;
class Light;
class RenderSettings;
class ParticleSystem;
class ContactShadow;

class RenderScene {
 public:
  /// The render lists of `world` (made on first use; lives as long as the process).
  static RenderScene& of(const World& world);

  std::vector<MeshRenderer*> meshRenderers;
  std::vector<SpriteRenderer*> spriteRenderers;
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<RenderSettings*> settings;
  std::vector<ParticleSystem*> particleSystems;
  std::vector<ContactShadow*> contactShadows;

  template <class T>
  static void add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void remove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);  // keeps the order: draw order stays stable
  }
};

}  // namespace dq
