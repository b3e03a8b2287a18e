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
class RenderSystem;

class RenderScene {
 public:
  RenderScene() = default;
  ~RenderScene();
  RenderScene(const RenderScene&) = delete;  // deleted on purpose: components point into the lists
  RenderScene& operator=(const RenderScene&) = delete;

  /// The render lists of `world`: held in the World's service table (made on first use), so they
  /// go with the World and a later World starts from empty lists.
  static RenderScene& of(World& world);
  /// The same for reading; empty lists when nothing was ever enabled in `world`.
  static const RenderScene& of(const World& world);

  /// The renderer drawing this World (set by RenderSystem::attach); told when the World goes.
  RenderSystem* renderer = nullptr;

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
