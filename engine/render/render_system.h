#pragma once
// The renderer: draws every active camera of a World (lowest depth first) with instanced draws
// grouped by mesh and material, one directional light plus ambient, distance fog, the sky and
// particles, then the interface through its Painter2D. At high quality the light throws shadows
// (one shadow map round the main camera's view, drawn before the cameras) and, where the scene's
// settings ask for them, caustics play on the floor. Runs at step 11 of the frame as a
// Subsystem. It needs a current OpenGL 3.3 core (or ES 3.0) context: the window makes one; the
// headless host has no RenderSystem at all.
//
// Interface drawing: drawers added with addOverlay() are called with a Painter2D whose pass is
// already begun (calling begin/end inside is allowed: pairs nest). AfterScene drawers run right
// after the 3D pass inside draw(); AfterGui drawers run in endFrame(), after the components'
// interface drawing step, for what that step recorded (immediate-mode labels).

#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/contact_shadow.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl_handles.h"
#include "engine/render/gl_program.h"
#include "engine/render/quality_governor.h"
#include "engine/render/shadow_fit.h"
#include "engine/scene/world.h"

namespace dq {

class Camera;
class GlPainter2D;
class GpuCache;
class Light;
class Painter2D;
class ParticleSystem;
class RenderSettings;

/// Figures of the last frame drawn.
struct RenderStats {
  int drawCalls = 0;           ///< every GL draw: sky, mesh groups, particles, interface batches
  int triangles = 0;           ///< triangles submitted, all draws
  int instances = 0;           ///< mesh and sprite instances drawn
  int groups = 0;              ///< instanced mesh/sprite draws
  int culled = 0;              ///< renderers outside their camera's view
  int cameras = 0;             ///< cameras drawn
  int particles = 0;           ///< particles drawn
  int interfaceDrawCalls = 0;  ///< of drawCalls, the interface's
  int shadowCasters = 0;       ///< instances drawn into the shadow map (0: no shadows this frame)
  int contactShadows = 0;      ///< ground patches drawn under vehicles (only without the map)
  glm::ivec2 scenePixels{0, 0};  ///< size the 3D scene was drawn at (smaller than the window at low)
};

/// Draws interface content with the painter it is given.
using OverlayDrawer = std::function<void(Painter2D&)>;
/// When an overlay drawer runs.
enum class OverlayPhase {
  AfterScene,  ///< in draw(), after the cameras (the interface)
  AfterGui,    ///< in endFrame(), after the components' interface drawing step
};

class RenderSystem final : public Subsystem {
 public:
  /// Builds shaders and buffers on the current context; nullptr with the reason in `error`.
  static std::unique_ptr<RenderSystem> create(std::string& error);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;  // deleted on purpose: owns GL objects of one context
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// Draws `world` from now on (adds itself as its subsystem; detaches from a previous one).
  void attach(World& world);
  /// Stops drawing and leaves the World's subsystem list. A World that goes first lets go of the
  /// renderer itself (worldGone), so detach is never needed for a dead World.
  void detach();
  /// Called by the World's render lists as the World is destroyed: forgets it without touching it.
  void worldGone() { world_ = nullptr; }
  World* world() const { return world_; }

  /// Size in pixels of what is drawn into (the window's drawable); also the World's screen size.
  void setViewportSize(glm::ivec2 pixels);
  glm::ivec2 viewportSize() const { return size_; }

  /// Step 11: clears, draws every active camera, then the AfterScene overlays.
  void draw() override;
  /// Step 12: the AfterGui overlays.
  void endFrame() override;
  /// Draws the cameras of `world` now, without overlays (tools that do not step a World).
  void renderCameras(const World& world);

  const RenderStats& stats() const { return stats_; }
  /// The GL interface painter (also usable directly between begin/end).
  Painter2D& painter();
  /// Adds an interface drawer; returns an id for removeOverlay.
  int addOverlay(OverlayDrawer drawer, OverlayPhase phase = OverlayPhase::AfterScene);
  void removeOverlay(int id);

  /// GPU copies of textures and meshes (shared with the painter).
  GpuCache& gpu() { return *gpu_; }
  /// "renderer / version" as the driver names them.
  const std::string& driverInfo() const { return driverInfo_; }

  /// High: shadows and caustics; Low: neither, but soft contact shadows under what has a
  /// ContactShadow (drawn whenever the shadow map is off), and the scene drawn smaller
  /// (kLowSceneScale). Takes effect with the next frame drawn.
  void setQuality(RenderQuality quality);
  RenderQuality quality() const { return quality_; }
  /// Texels a side of the shadow map at high quality.
  static constexpr int kShadowMapSize = 2048;
  /// At low quality the cameras draw the scene at this fraction of the window's width and height
  /// and it is stretched onto the window (the interface is drawn over it at full size): a software
  /// renderer or a weak GPU pays for pixels, and this shades a third of them. 0.75 was measured
  /// too little on two cores with llvmpipe (level 10: 32–40 fps; 0.6: 40–45).
  static constexpr float kLowSceneScale = 0.6f;

 private:
  RenderSystem() = default;
  bool init(std::string& error);
  void drawCamera(const Camera& cam, const World& world, const RenderSettings* settings,
                  const Light* light);
  /// Draws the casters into the shadow map; false when this frame has no shadows.
  bool drawShadowMap(const World& world, const RenderSettings* settings, const Light& light);
  void drawSky(const Camera& cam, const Material& sky, float aspect);
  struct FrameLighting {
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f}, lightDir{0, -1, 0}, lightColor{0.0f}, ambient{0.0f}, fog{0.0f},
        fogColor{0.0f};
    bool shadows = false;
    glm::mat4 shadowMatrix{1.0f};  ///< world to shadow-map texture space
    glm::vec2 shadowFade{0.0f};    ///< see u_shadowFade
    float shadowNormalOffset = 0.0f;
    glm::vec4 caustics{0.0f};      ///< see u_caustics; strength 0: none
  };
  void drawGroups(size_t first, size_t last, const FrameLighting& frame);
  void drawParticles(const World& world, const Camera& cam, const FrameLighting& frame);
  void runOverlays(OverlayPhase phase);
  void checkErrors();

  struct SurfaceUniforms {
    GLint viewProj, mainST, detailST, mainTex, detailTex, color, emission, lit, detail, gloss,
        metallic, cutoff, lightDir, lightColor, ambient, eye, fog, fogColor, shadowMatrix,
        shadowNormalOffset, shadowMap, shadowFade, caustics;
  };
  struct SurfaceProgram {
    GlProgram program;
    SurfaceUniforms u{};
  };
  // Surface program variants, by these bits (built on first use).
  enum SurfaceVariant : unsigned { kCutout = 1, kShadows = 2, kCaustics = 4, kVariants = 8 };
  SurfaceProgram* surfaceProgram(unsigned variant);
  void bindInstances(const DrawGroup& g);
  void drawInstanced(const DrawGroup& g);  // one submesh for every instance of the group, counted
  void drawShadowGroups();
  struct SkyUniforms {
    GLint right, up, forward, zenith, horizon, ground, usePanorama, tint, panorama;
  };
  struct ParticleUniforms {
    GLint viewProj, camRight, camUp, tex, additive, eye, fog, fogColor;
  };
  struct Overlay {
    int id;
    OverlayPhase phase;
    OverlayDrawer drawer;
  };
  struct ParticleInstance {
    glm::vec4 posSize;
    glm::vec4 color;
  };
  struct ParticleRange {  // one system's instances in particleScratch_
    const ParticleSystem* system;
    size_t first, count;
  };

  World* world_ = nullptr;
  glm::ivec2 size_{1280, 720};
  std::unique_ptr<GpuCache> gpu_;
  std::unique_ptr<GlPainter2D> painter_;
  SurfaceProgram surfaces_[kVariants];
  std::string buildError_;  // why a variant failed to build (logged once)
  RenderQuality quality_ = RenderQuality::High;
  GlProgram shadowProgram_;
  GLint shadowViewProj_ = -1;
  GlTexture shadowMap_;
  GlFramebuffer shadowFramebuffer_;
  DrawList shadowList_;
  ShadowFit shadowFit_;
  float shadowDistance_ = 0.0f;  // of this frame's map
  bool shadowsThisFrame_ = false;
  // The smaller target of the low quality's scene, made at first use and when the window resizes.
  bool bindSceneTarget(glm::ivec2 pixels, GLint& screen);
  void drawScene(const World& world);  // every camera, into whatever framebuffer is bound
  GlFramebuffer sceneFramebuffer_;
  GlTexture sceneColor_, sceneDepth_;
  glm::ivec2 sceneSize_{0, 0};
  bool sceneTargetFailed_ = false;
  GlProgram sky_, particle_;
  SkyUniforms ku_{};
  ParticleUniforms pu_{};
  GlVertexArray emptyVao_;
  GlBuffer instanceVbo_;
  size_t instanceCapacity_ = 0;
  GlVertexArray particleVao_;
  GlBuffer particleQuad_, particleIndices_, particleVbo_;
  size_t particleCapacity_ = 0;
  DrawList drawList_;
  std::vector<ContactShadowQuad> contactQuads_;  // this frame's, placed once for every camera
  std::vector<ParticleInstance> particleScratch_;
  std::vector<std::pair<float, ParticleInstance>> particleSort_;
  std::vector<ParticleRange> particleRanges_;
  std::vector<Overlay> overlays_;
  int nextOverlayId_ = 1;
  RenderStats stats_;
  std::string driverInfo_;
  unsigned lastError_ = 0;
};

}  // namespace dq
