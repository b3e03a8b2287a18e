/*
 * Draws a World with OpenGL. draw() resets the counters, renders the shadow map, takes each camera
 * through clear, opaque groups, sky, transparent groups and particles, then runs the overlays that
 * follow the scene; endFrame() runs those that follow the GUI. create() has to succeed first,
 * since the drawing code relies on the programs and buffers built there, and attach() chooses the
 * World. The passes share one instance buffer, refilled before each list is drawn, and `size_`,
 * which holds the reduced size while a low quality scene is drawn. They also hand GL state on to
 * each other, so their order and the resets at their ends matter.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/log.h"
#include "engine/geometry/mesh.h"
#include "engine/render/camera.h"
#include "engine/render/gl_painter2d.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_sources.h"
#include "engine/scene/game_object.h"

namespace dq {
namespace {

// With a buffer bound, GL reads the pointer arguments of attribute and index calls as byte offsets
// into that buffer, so the number is passed in a pointer's clothing and never dereferenced here.
const void* byteOffset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// Grows a stream buffer to at least `bytes` (doubling) and orphans its storage before the upload,
// so the driver need not wait for draws that still read the old contents.
void streamUpload(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  // The buffer stays bound to GL_ARRAY_BUFFER on return. Capacity only grows: from 1000 bytes, a
  // request for 1200 gives 2000 and a request for 5000 gives 5000.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

// A mirrored transform (negative scale) turns a mesh's clockwise front faces counter-clockwise
// on screen; the winding that counts as front turns with it, so culling still keeps the outside.
// `current` is what is set now (0 plain, 1 mirrored); engine meshes wind clockwise from the front.
void setMirrored(bool mirrored, int& current) {
  // `current` has to agree with the real GL state, or the early return skips a needed change.
  // Callers therefore set GL_CW themselves and start their tracker at 0.
  if (int(mirrored) == current) return;
  current = int(mirrored);
  glFrontFace(mirrored ? GL_CCW : GL_CW);
}

// Packs start, end and an on/off flag. With fog off the range is a harmless 0 to 1 and the flag 0.
// The end is pushed past the start, so start 10 with end 5 becomes 10 to 10.001 and the range does
// not turn round or collapse.
glm::vec4 fogParams(const RenderSettings* s) {
  if (!s || !s->fog) return {0, 1, 0, 0};
  return {s->fogStartDistance, std::max(s->fogEndDistance, s->fogStartDistance + 1e-3f), 1, 0};
}

}  // namespace

// Needs a current OpenGL context on the calling thread, because init() calls GL at once. If any
// step fails, the partly built renderer is destroyed here and the caller gets nullptr, with the
// reason in `error`.
std::unique_ptr<RenderSystem> RenderSystem::create(std::string& error) {
  std::unique_ptr<RenderSystem> r(new RenderSystem());
  if (!r->init(error)) return nullptr;
  return r;
}

// The order counts: the painter is given the GpuCache, so that is made before it. Each failing
// step returns at once and leaves the later members unbuilt.
bool RenderSystem::init(std::string& error) {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  driverInfo_ = std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
  gpu_ = std::make_unique<GpuCache>();
  // The variants with shadows and caustics are built too, so a driver that cannot take them
  // (a GLES one without some feature) fails here with its log instead of in the middle of a level.
  for (unsigned v = 0; v < kVariants; ++v)
    if (!surfaceProgram(v)) {
      error = buildError_;
      return false;
    }
  shadowProgram_ =
      GlProgram::build("shadow map", shaders::kShadowVertex, shaders::kShadowFragment, error);
  if (!shadowProgram_) return false;
  shadowViewProj_ = shadowProgram_.uniform("u_viewProj");
  sky_ = GlProgram::build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!sky_) return false;
  particle_ =
      GlProgram::build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error);
  if (!particle_) return false;
  painter_ = std::make_unique<GlPainter2D>(*gpu_, error);
  if (!painter_->valid()) return false;

  const GlProgram& k = sky_;
  // Filled by position, so the names here must stay in the same order as the fields of the struct;
  // a swap would compile and send values to the wrong uniform. The same holds for `pu_` below and
  // for the list in surfaceProgram().
  ku_ = {k.uniform("u_right"),       k.uniform("u_up"),      k.uniform("u_forward"),
         k.uniform("u_zenith"),      k.uniform("u_horizon"), k.uniform("u_ground"),
         k.uniform("u_usePanorama"), k.uniform("u_tint"),    k.uniform("u_panorama")};
  const GlProgram& p = particle_;
  pu_ = {p.uniform("u_viewProj"), p.uniform("u_camRight"), p.uniform("u_camUp"),
         p.uniform("u_tex"),      p.uniform("u_additive"), p.uniform("u_eye"),
         p.uniform("u_fog"),      p.uniform("u_fogColor")};

  emptyVao_ = GlVertexArray::create();
  instanceVbo_ = GlBuffer::create();

  // One quad, drawn once per particle with per-particle position/size and colour.
  particleVao_ = GlVertexArray::create();
  particleQuad_ = GlBuffer::create();
  particleIndices_ = GlBuffer::create();
  particleVbo_ = GlBuffer::create();
  // The corners lie half a unit either side of the centre, so the quad is one unit wide and a
  // particle's size scales it to its full width, not its radius.
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
  glBindVertexArray(particleVao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, particleQuad_.id());
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, byteOffset(0));
  // The index buffer binding is stored in the vertex array, so this has to happen while
  // particleVao_ is bound; drawParticles() then gets the indices by binding the vertex array
  // alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIndices_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_.id());
  // Attributes 1 and 2 advance once per particle instead of once per corner. Their pointers are
  // left to drawParticles(), because each particle system starts at a different place in the
  // buffer.
  for (GLuint a = 1; a <= 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  // GL errors are collected once for the whole set-up. Since the error flags outlive the call that
  // raised them, an error still pending from before init() makes it fail as well.
  checkErrors();
  if (lastError_) {
    error = "OpenGL error while setting up the renderer";
    return false;
  }
  return true;
}

// `variant` is a set of feature bits, and each combination has its own slot, compiled on first
// request and then reused. A failed build returns nullptr with the log in buildError_ and leaves
// the slot empty, so the next request compiles again. After a successful init() all slots are
// filled, which is why drawGroups() uses the result without a null check.
RenderSystem::SurfaceProgram* RenderSystem::surfaceProgram(unsigned variant) {
  SurfaceProgram& sp = surfaces_[variant % kVariants];
  if (sp.program) return &sp;
  std::string defines, name = "surface";
  if (variant & kCutout) defines += "#define ALPHA_CUTOUT 1\n", name += " (cut-out)";
  if (variant & kShadows) defines += "#define SHADOWS 1\n", name += " (shadows)";
  if (variant & kCaustics) defines += "#define CAUSTICS 1\n", name += " (caustics)";
  sp.program = GlProgram::build(name, shaders::kSurfaceVertex, shaders::kSurfaceFragment,
                                buildError_, defines);
  if (!sp.program) return nullptr;
  const GlProgram& s = sp.program;
  sp.u = {s.uniform("u_viewProj"),   s.uniform("u_mainST"),
          s.uniform("u_detailST"),   s.uniform("u_mainTex"),
          s.uniform("u_detailTex"),  s.uniform("u_color"),
          s.uniform("u_emission"),   s.uniform("u_lit"),
          s.uniform("u_detail"),     s.uniform("u_gloss"),
          s.uniform("u_metallic"),   s.uniform("u_cutoff"),
          s.uniform("u_lightDir"),   s.uniform("u_lightColor"),
          s.uniform("u_ambient"),    s.uniform("u_eye"),
          s.uniform("u_fog"),        s.uniform("u_fogColor"),
          s.uniform("u_shadowMatrix"), s.uniform("u_shadowNormalOffset"),
          s.uniform("u_shadowMap"),  s.uniform("u_shadowFade"),
          s.uniform("u_caustics")};
  return &sp;
}

// Frees what the other quality needs; nothing is allocated here. drawShadowMap() and
// bindSceneTarget() see the empty handles and build their targets again when they are next used,
// so switching back and forth costs a rebuild each time.
void RenderSystem::setQuality(RenderQuality quality) {
  quality_ = quality;
  if (quality_ == RenderQuality::Low) {  // the map's memory goes back to the driver
    shadowFramebuffer_.reset();
    shadowMap_.reset();
  } else {  // and the smaller scene's
    sceneFramebuffer_.reset();
    sceneColor_.reset();
    sceneDepth_.reset();
    // Forgets the old size along with the textures, so no stale measurement outlives the target it
    // described.
    sceneSize_ = {0, 0};
  }
}

// On success the smaller target is left bound and `screen` holds the framebuffer to go back to,
// which need not be 0. On failure the caller's framebuffer is bound again and the scene can be
// drawn straight into it.
bool RenderSystem::bindSceneTarget(glm::ivec2 pixels, GLint& screen) {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  if (sceneTargetFailed_) return false;
  // A change of window size changes `pixels` and rebuilds both textures and the framebuffer; at a
  // steady size the target is reused from frame to frame.
  if (!sceneFramebuffer_ || pixels != sceneSize_) {
    const auto texture = [&](GlTexture& t, GLint format, GLenum layout, GLenum type) {
      t = GlTexture::create();
      glBindTexture(GL_TEXTURE_2D, t.id());
      glTexImage2D(GL_TEXTURE_2D, 0, format, pixels.x, pixels.y, 0, layout, type, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    texture(sceneColor_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    texture(sceneDepth_, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    glBindTexture(GL_TEXTURE_2D, 0);
    sceneFramebuffer_ = GlFramebuffer::create();
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_.id(), 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sceneDepth_.id(), 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
    if (!complete) {
      Log::error("RenderSystem: the low quality's smaller scene cannot be drawn into; drawn at full size");
      // Remembered for the life of the renderer, so a driver that refuses the target is asked once
      // and logged once, not on every frame.
      sceneTargetFailed_ = true;
      sceneFramebuffer_.reset();
      sceneColor_.reset();
      sceneDepth_.reset();
      return false;
    }
    sceneSize_ = pixels;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_.id());
  return true;
}

RenderSystem::~RenderSystem() {
  // A World that already died has cleared world_ (worldGone), so only a living one is touched.
  detach();
}

// Attaching to the World already in use does nothing. Otherwise the old World is released first,
// so that it keeps no pointer to this renderer, and the new one is told the current screen size
// straight away instead of at the next resize.
void RenderSystem::attach(World& world) {
  if (world_ == &world) return;
  detach();
  world_ = &world;
  world_->addSubsystem(this);
  world_->provide(this);
  RenderScene::of(world).renderer = this;
  world_->setScreenSize(size_);
}

// Undoes the three registrations made by attach(). Clearing world_ makes a second call harmless,
// and draw() then skips the cameras but still runs the overlays.
void RenderSystem::detach() {
  if (world_) {
    world_->removeSubsystem(this);
    world_->withdraw(this);
    RenderScene::of(*world_).renderer = nullptr;
  }
  world_ = nullptr;
}

void RenderSystem::setViewportSize(glm::ivec2 pixels) {
  // A negative size counts as 0. With either side at 0, renderCameras() and runOverlays() return
  // early, which also keeps the aspect ratio from dividing by zero.
  size_ = glm::max(pixels, glm::ivec2(0));
  if (world_) world_->setScreenSize(size_);
}

Painter2D& RenderSystem::painter() {
  return *painter_;
}

// The returned number is the handle for removeOverlay(). Numbers count upwards and are not given
// back on removal, so an old handle does not hit a newer drawer. Drawers of one phase run in the
// order they were added.
int RenderSystem::addOverlay(OverlayDrawer drawer, OverlayPhase phase) {
  overlays_.push_back({nextOverlayId_, phase, std::move(drawer)});
  return nextOverlayId_++;
}

void RenderSystem::removeOverlay(int id) {
  std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

// The counters are cleared here and not in endFrame(), so the overlays drawn after the GUI still
// add to the same frame's figures, and the totals are complete once endFrame() is done.
void RenderSystem::draw() {
  stats_ = {};
  if (world_) renderCameras(*world_);
  runOverlays(OverlayPhase::AfterScene);
}

void RenderSystem::endFrame() {
  runOverlays(OverlayPhase::AfterGui);
  checkErrors();
}

void RenderSystem::runOverlays(OverlayPhase phase) {
  // A copy, so a drawer may add or remove drawers.
  std::vector<OverlayDrawer> drawers;
  // Because the pass works from this copy, a drawer removed by an earlier one still runs this
  // time, and one added during the pass waits for the next.
  for (const Overlay& o : overlays_)
    if (o.phase == phase) drawers.push_back(o.drawer);
  if (drawers.empty() || size_.x <= 0 || size_.y <= 0) return;
  painter_->begin(size_);
  for (auto& d : drawers) d(*painter_);
  painter_->end();
  stats_.interfaceDrawCalls += painter_->drawCalls();
  stats_.drawCalls += painter_->drawCalls();
  stats_.triangles += painter_->triangles();
}

void RenderSystem::renderCameras(const World& world) {
  if (size_.x <= 0 || size_.y <= 0) return;
  // Low quality draws the scene smaller and stretches it onto the window; the cameras and the
  // shadow code see the smaller size as the screen while it is drawn.
  const glm::ivec2 window = size_;
  // Filled in by bindSceneTarget(), which the && skips at other qualities; it is read further down
  // only when `scaled` is true. Adding 0.5 before the cut to integers rounds to nearest, and the
  // lower bound of 1 keeps a tiny window from asking for an empty texture.
  GLint screen = 0;
  const bool scaled = quality_ == RenderQuality::Low &&
                      bindSceneTarget(glm::max(glm::ivec2(glm::vec2(window) * kLowSceneScale + 0.5f),
                                               glm::ivec2(1)),
                                      screen);
  if (scaled) size_ = sceneSize_;
  stats_.scenePixels = size_;
  drawScene(world);
  if (!scaled) return;
  // Has to be restored before the overlays run, since they lay themselves out by `size_` and
  // belong at the window's full resolution.
  size_ = window;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(screen));
  // Only colour is copied: GL permits linear filtering in a blit for colour but not for depth. The
  // window's depth buffer therefore does not receive the scene's depth at low quality.
  glBlitFramebuffer(0, 0, sceneSize_.x, sceneSize_.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
  // drawScene() left the viewport at the smaller size; without this, whatever draws next would
  // fill only a corner of the window.
  glViewport(0, 0, size_.x, size_.y);
}

void RenderSystem::drawScene(const World& world) {
  const RenderScene& scene = RenderScene::of(world);
  const RenderSettings* settings = RenderSettings::active(world);
  const Light* light = Light::active(world);
  const std::vector<Camera*> cameras = camerasInDrawOrder(scene);
  // Comes before any camera because it also sets shadowFit_ and shadowDistance_, which
  // drawCamera() reads. One map, fitted to the main camera, serves all cameras of the frame.
  shadowsThisFrame_ = light && drawShadowMap(world, settings, *light);
  // Without the map the vehicles get their soft patches on the ground instead.
  contactQuads_.clear();
  if (!shadowsThisFrame_) {
    const glm::vec3 lightDir =
        light ? glm::normalize(light->transform().forward()) : glm::vec3(0, -1, 0);
    for (const ContactShadow* cs : scene.contactShadows) {
      // Placed once per frame and shared by all cameras. With no light the patches are placed as
      // if it shone straight down, and patches with no opacity are dropped before they reach the
      // draw list.
      const ContactShadowQuad q = cs->place(lightDir);
      if (q.alpha > 0.0f) contactQuads_.push_back(q);
    }
  }
  // Black where no camera draws; skipped when the first camera clears the whole screen anyway.
  const bool firstCovers =
      !cameras.empty() && cameras[0]->pixelRect(size_) == glm::ivec4(0, 0, size_.x, size_.y) &&
      (cameras[0]->clear == CameraClear::Sky || cameras[0]->clear == CameraClear::Color);
  // glClear obeys the scissor rectangle and the depth mask, either of which may be left over from
  // earlier drawing, so both are reset before the whole screen is cleared.
  if (!firstCovers) {
    glViewport(0, 0, size_.x, size_.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const Camera* cam : cameras) drawCamera(*cam, world, settings, light);
  // The last camera's rectangle must not stay in force: the scissor test also cuts the blit in
  // renderCameras(), which would then copy only that camera's part of the picture.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, size_.x, size_.y);
}

// Needs this frame's shadow result and contact quads from drawScene(). A camera whose rectangle is
// empty is skipped and not counted.
void RenderSystem::drawCamera(const Camera& cam, const World& world, const RenderSettings* settings,
                              const Light* light) {
  const glm::ivec4 px = cam.pixelRect(size_);
  if (px.z <= 0 || px.w <= 0) return;
  ++stats_.cameras;
  glViewport(px.x, px.y, px.z, px.w);
  // The viewport does not limit glClear, the scissor does. Without it, a small camera drawn over a
  // large one would wipe the whole screen.
  glEnable(GL_SCISSOR_TEST);
  glScissor(px.x, px.y, px.z, px.w);
  const float aspect = float(px.z) / float(px.w);

  const glm::vec4 bg = cam.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  // drawSky() turns depth writes off, and they stay off if no transparent group or particle
  // follows. The next camera's depth clear would then do nothing, so they are switched on again
  // here.
  glDepthMask(GL_TRUE);
  const Material* sky = settings && settings->skybox() ? settings->skybox().get() : nullptr;
  const bool drawsSky = cam.clear == CameraClear::Sky && sky;
  switch (cam.clear) {
    case CameraClear::Sky:
      // With a sky material the colour clear is saved, because the sky fills each pixel the opaque
      // geometry leaves free. Without one, the background colour has to be cleared in its place.
      glClear(sky ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
      break;
    case CameraClear::Color:
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }

  FrameLighting frame;
  frame.viewProj = cam.projectionMatrix(aspect) * cam.viewMatrix();
  frame.eye = cam.transform().position();
  frame.lightDir = light ? glm::normalize(light->transform().forward()) : glm::vec3(0, -1, 0);
  frame.lightColor =
      light ? glm::vec3(light->color) * std::max(light->intensity, 0.0f) : glm::vec3(0);
  frame.ambient = settings ? glm::vec3(settings->ambientLight) : glm::vec3(0.35f, 0.38f, 0.45f);
  frame.fog = glm::vec3(fogParams(settings));
  frame.fogColor = settings ? glm::vec3(settings->fogColor) : glm::vec3(0);
  if (shadowsThisFrame_) {
    // Clip space -1..1 to texture space 0..1.
    const glm::mat4 toTexture(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
    frame.shadows = true;
    frame.shadowMatrix = toTexture * shadowFit_.viewProj;
    // Start and end of the fade: with a shadow distance of 40 the shadows weaken from 32 and are
    // gone at 40, so the edge of the map does not show as a hard line.
    frame.shadowFade = {0.8f * shadowDistance_, shadowDistance_};
    frame.shadowNormalOffset = 1.5f * shadowFit_.texel;
  }
  // The time is wrapped each hour, 3605 seconds becoming 5, before it is cut down to a float; a
  // long session would otherwise lose the small steps between frames. When these conditions fail,
  // the strength stays out of `frame` and drawGroups() picks a program without caustics.
  if (quality_ == RenderQuality::High && light && settings && settings->causticStrength > 0.0f)
    frame.caustics = {settings->causticStrength, settings->causticScale,
                      float(std::fmod(world.time().time, 3600.0)),
                      std::max(settings->causticDistance, 1.0f)};

  drawList_.build(RenderScene::of(world), frame.viewProj, frame.eye, DrawPass::Camera,
                  contactQuads_.empty() ? nullptr : &contactQuads_);
  stats_.culled += int(drawList_.culled());
  stats_.contactShadows += int(drawList_.contactShadows());
  const auto& groups = drawList_.groups();
  if (!groups.empty()) {
    const auto& instances = drawList_.instances();
    // Replaces the shadow pass's or the previous camera's instances. Draws already issued keep the
    // old storage, thanks to the orphaning in streamUpload().
    streamUpload(instanceVbo_.id(), instanceCapacity_, instances.data(),
                 instances.size() * sizeof(InstanceData));
  }
  // Finds where the blended groups begin. This relies on the list putting all opaque groups ahead
  // of the transparent ones; an opaque group after the first transparent one would be drawn after
  // the sky.
  size_t opaque = 0;
  while (opaque < groups.size() && !groups[opaque].transparent) ++opaque;
  // Opaque geometry first, then the sky only where nothing was drawn (depth still at the far
  // plane), so the sky's pixels are not shaded twice; then what blends over both.
  drawGroups(0, opaque, frame);
  if (drawsSky) drawSky(cam, *sky, aspect);
  drawGroups(opaque, groups.size(), frame);
  drawParticles(world, cam, frame);
}

void RenderSystem::drawSky(const Camera& cam, const Material& sky, float aspect) {
  const Transform& t = cam.transform();
  // Half the view's height at distance 1. A field of view of 60 degrees gives tan 30 = 0.577, and
  // at 16:9 the half width is 1.026. The clamp keeps the angle below 180 degrees, where the
  // tangent has no usable value.
  const float tanHalf = std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const glm::vec3 right = t.right() * tanHalf * aspect, up = t.up() * tanHalf,
                  forward = t.forward();
  const glm::vec4 zenith = sky.color();
  // Missing colours fall back in a chain: the horizon takes the zenith colour, and the ground
  // takes half the horizon, so a material with just a main colour still gives a complete sky.
  const glm::vec4 horizon = sky.getColor("_HorizonColor", zenith);
  const glm::vec4 ground = sky.getColor("_GroundColor", horizon * 0.5f);
  const auto panorama = sky.mainTexture();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // the sky lies on the far plane: it shows where the depth is still clear
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.use();
  glUniform3fv(ku_.right, 1, glm::value_ptr(right));
  glUniform3fv(ku_.up, 1, glm::value_ptr(up));
  glUniform3fv(ku_.forward, 1, glm::value_ptr(forward));
  glUniform4fv(ku_.zenith, 1, glm::value_ptr(zenith));
  glUniform4fv(ku_.horizon, 1, glm::value_ptr(horizon));
  glUniform4fv(ku_.ground, 1, glm::value_ptr(ground));
  glUniform1i(ku_.usePanorama, panorama ? 1 : 0);
  const glm::vec4 tint = sky.getColor("_Tint", {1, 1, 1, 1});
  glUniform4fv(ku_.tint, 1, glm::value_ptr(tint));
  glUniform1i(ku_.panorama, 0);
  glActiveTexture(GL_TEXTURE0);
  // The sampler gets a valid texture even when the panorama is switched off, so unit 0 does not
  // keep one from an earlier draw.
  glBindTexture(GL_TEXTURE_2D, panorama ? gpu_->texture(*panorama) : gpu_->whiteTexture());
  glBindVertexArray(emptyVao_.id());
  // Three vertices with no attributes behind them: the vertex shader has to make their positions
  // from the vertex number. The empty vertex array is there because a core profile refuses to draw
  // with none bound.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
  ++stats_.triangles;
}

// Returns true only when the map holds this frame's casters; on false, drawScene() uses the
// contact patches instead. The early exits come before any GL call, so they leave the state and
// the bound framebuffer alone.
bool RenderSystem::drawShadowMap(const World& world, const RenderSettings* settings,
                                 const Light& light) {
  if (quality_ != RenderQuality::High || light.intensity <= 0.0f) return false;
  const Camera* cam = Camera::main(world);
  if (!cam) return false;
  const glm::ivec4 px = cam->pixelRect(size_);
  if (px.z <= 0 || px.w <= 0) return false;
  ShadowView view;
  view.eye = cam->transform().position();
  view.forward = cam->transform().forward();
  view.fieldOfView = cam->fieldOfView;
  view.aspect = float(px.z) / float(px.w);
  view.nearPlane = cam->nearClipPlane;
  // No further than the camera sees or the fog lets through.
  float distance = std::min(settings ? settings->shadowDistance : 50.0f, cam->farClipPlane);
  // The smallest limit wins: a shadow distance of 40, a far plane of 1000 and fog that closes at
  // 30 give 30. A shorter distance also spreads the same texels over less ground, so shadows get
  // finer.
  if (settings && settings->fog) distance = std::min(distance, settings->fogEndDistance);
  if (distance <= view.nearPlane) return false;
  view.distance = distance;
  const glm::vec3 lightDir = glm::normalize(light.transform().forward());
  shadowFit_ = fitShadow(view, lightDir, kShadowMapSize);
  shadowDistance_ = distance;
  // The viewpoint handed over lies on the light's side of the fitted volume, further back by
  // kShadowCasterReach, so objects between the light and the visible area can be taken in too.
  shadowList_.build(RenderScene::of(world), shadowFit_.viewProj,
                    shadowFit_.center - lightDir * (shadowFit_.radius + kShadowCasterReach),
                    DrawPass::ShadowCasters);
  if (shadowList_.groups().empty()) return false;

  if (!shadowMap_) {
    shadowMap_ = GlTexture::create();
    glBindTexture(GL_TEXTURE_2D, shadowMap_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear comparisons: each lookup blends the results of 2 × 2 texels (GLES 3.0 has this too).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    shadowFramebuffer_ = GlFramebuffer::create();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.id(), 0);
    // There is no colour attachment, so colour output and reading are turned off. This setting
    // belongs to the framebuffer object and needs making only once.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
      Log::error("RenderSystem: the shadow map cannot be drawn into; no shadows");
      // Dropping to low quality frees the unusable map and stops later frames from trying again;
      // the contact patches take over in this same frame.
      setQuality(RenderQuality::Low);
      return false;
    }
  }

  const auto& instances = shadowList_.instances();
  streamUpload(instanceVbo_.id(), instanceCapacity_, instances.data(),
               instances.size() * sizeof(InstanceData));
  GLint previous = 0;
  // The framebuffer in use is asked for, not assumed to be 0, since the host may have the window's
  // picture in one of its own.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.id());
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  drawShadowGroups();
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  glViewport(0, 0, size_.x, size_.y);
  stats_.shadowCasters = int(instances.size());
  return true;
}

// Expects the shadow map bound and the instances of shadowList_ uploaded. Front face, culled side
// and polygon offset are put back at the end, because a leftover offset would shift the depths of
// the camera's geometry.
void RenderSystem::drawShadowGroups() {
  shadowProgram_.use();
  glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, glm::value_ptr(shadowFit_.viewProj));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
  // The faces turned away from the light: a lit face then never shadows itself, and a floor seen
  // only from above (a plane, a height field) needs no depth at all. Double-sided surfaces draw
  // both faces, pushed back a little.
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes depths away from the light by 1.5 times the surface's slope plus 2 of the depth
  // buffer's smallest steps, so steep surfaces, where one texel spans more depth, move further.
  glPolygonOffset(1.5f, 2.0f);
  // -1 matches neither culling state, so the first group always sets it, whatever earlier drawing
  // left behind. `mirrored` may start at 0 because GL_CW was set above.
  int culling = -1, mirrored = 0;
  for (const DrawGroup& g : shadowList_.groups()) {
    setMirrored(g.mirrored, mirrored);
    const int cull = g.material ? 0 : 1;  // the list names the material only when double-sided
    if (cull != culling) {
      culling = cull;
      if (cull)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
    }
    drawInstanced(g);
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
}

void RenderSystem::drawInstanced(const DrawGroup& g) {
  bindInstances(g);
  const SubMesh& sub = g.mesh->submesh(g.submesh);
  // Index positions are turned into bytes: a submesh starting at index 300 begins at byte 1200.
  // With 36 indices and 10 instances the triangle counter grows by 36 / 3 * 10 = 120.
  glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT,
                          byteOffset(size_t(sub.firstIndex) * sizeof(uint32_t)), GLsizei(g.count));
  ++stats_.drawCalls;
  stats_.triangles += int(sub.indexCount / 3 * g.count);
}

void RenderSystem::bindInstances(const DrawGroup& g) {
  GpuMesh& gm = gpu_->mesh(*g.mesh);
  glBindVertexArray(gm.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_.id());
  // This draw call has no argument for a first instance, so the attribute pointers are moved to
  // the group's start instead. The mesh's vertex array remembers them, which is why they are set
  // anew for each group.
  const size_t base = size_t(g.first) * sizeof(InstanceData);
  // A matrix takes four attribute slots, 3 to 6, one per 16-byte column at offsets 0, 16, 32 and
  // 48. The matrix therefore has to stay the first member of InstanceData.
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          byteOffset(base + 16 * i));
    glVertexAttribDivisor(3 + i, 1);
  }
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        byteOffset(base + offsetof(InstanceData, color)));
  glVertexAttribDivisor(7, 1);
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        byteOffset(base + offsetof(InstanceData, uvRect)));
  glVertexAttribDivisor(8, 1);
}

// Draws groups [first, last) of drawList_, whose instances must already be in instanceVbo_. State
// is changed only where neighbouring groups differ, so the order of the list decides how many
// changes are made.
void RenderSystem::drawGroups(size_t first, size_t last, const FrameLighting& frame) {
  if (first >= last) return;
  const auto& groups = drawList_.groups();
  const unsigned features =
      (frame.shadows ? kShadows : 0u) | (frame.caustics.x > 0.0f ? kCaustics : 0u);
  SurfaceProgram* current = nullptr;
  // Uniforms belong to a program, so the whole frame's values are sent each time another variant
  // takes over. Shadow and caustic values go only to variants compiled with those features; the
  // shadow map sits on unit 2, clear of the main and detail textures on 0 and 1.
  auto use = [&](SurfaceProgram& sp) {
    current = &sp;
    const SurfaceUniforms& u = sp.u;
    sp.program.use();
    if (frame.shadows) {
      glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(frame.shadowMatrix));
      glUniform1f(u.shadowNormalOffset, frame.shadowNormalOffset);
      glUniform2fv(u.shadowFade, 1, glm::value_ptr(frame.shadowFade));
      glUniform1i(u.shadowMap, 2);
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, shadowMap_.id());
      glActiveTexture(GL_TEXTURE0);
    }
    if (frame.caustics.x > 0.0f) glUniform4fv(u.caustics, 1, glm::value_ptr(frame.caustics));
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniform3fv(u.lightDir, 1, glm::value_ptr(frame.lightDir));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(frame.lightColor));
    glUniform3fv(u.ambient, 1, glm::value_ptr(frame.ambient));
    glUniform3fv(u.eye, 1, glm::value_ptr(frame.eye));
    glUniform3fv(u.fog, 1, glm::value_ptr(frame.fog));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(frame.fogColor));
    glUniform1i(u.mainTex, 0);
    glUniform1i(u.detailTex, 1);
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // engine meshes wind clockwise seen from the front
  glCullFace(GL_BACK);
  // Alpha has its own factors so that the target stays opaque: alpha 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  const Material* lastMaterial = nullptr;
  const Texture* lastTexture = nullptr;
  int lastTransparent = -1, lastDoubleSided = -1, mirrored = 0;
  for (size_t gi = first; gi < last; ++gi) {
    const DrawGroup& g = groups[gi];
    setMirrored(g.mirrored, mirrored);
    const Material& m = *g.material;
    // A cutoff above 0 is what chooses the cut-out program; other materials avoid its per-pixel
    // discard test.
    const float cutoff = m.getFloat("_Cutoff", 0.0f);
    SurfaceProgram& sp = *surfaceProgram((cutoff > 0.0f ? kCutout : 0u) | features);
    if (current != &sp) {
      use(sp);
      lastMaterial = nullptr;  // material uniforms live in the program
    }
    const SurfaceUniforms& u = sp.u;
    // Blended surfaces test depth but do not write it, so one cannot hide another that is drawn
    // after it.
    if (int(g.transparent) != lastTransparent) {
      lastTransparent = int(g.transparent);
      if (g.transparent) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    if (int(m.doubleSided) != lastDoubleSided) {
      lastDoubleSided = int(m.doubleSided);
      if (m.doubleSided)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
    }
    // The texture is compared as well as the material, because a group may bring its own texture,
    // which then replaces the material's main one.
    if (&m != lastMaterial || g.texture != lastTexture) {
      lastMaterial = &m;
      lastTexture = g.texture;
      const glm::vec4 color = m.color();
      const glm::vec2 ms = m.mainTextureScale(), mo = m.mainTextureOffset();
      glUniform4fv(u.color, 1, glm::value_ptr(color));
      glUniform4f(u.mainST, ms.x, ms.y, mo.x, mo.y);
      const glm::vec3 emission(m.getColor("_EmissionColor", {0, 0, 0, 0}));
      glUniform3fv(u.emission, 1, glm::value_ptr(emission));
      glUniform1i(u.lit, m.shading == Shading::Lit ? 1 : 0);
      glUniform1f(u.gloss, std::clamp(m.getFloat("_Glossiness", 0.2f), 0.0f, 1.0f));
      glUniform1f(u.metallic, std::clamp(m.getFloat("_Metallic", 0.0f), 0.0f, 1.0f));
      glUniform1f(u.cutoff, cutoff);
      glActiveTexture(GL_TEXTURE0);
      const Texture* main = g.texture ? g.texture : m.mainTexture().get();
      glBindTexture(GL_TEXTURE_2D, gpu_->texture(main));
      const auto detail = m.getTexture("_DetailAlbedoMap");
      // Both the texture and the keyword are required, so a material can keep a detail map
      // assigned with the effect switched off.
      const bool useDetail = detail && m.isKeywordEnabled("_DETAIL_MULX2");
      glUniform1i(u.detail, useDetail ? 1 : 0);
      if (useDetail) {
        const glm::vec2 ds = m.getTextureScale("_DetailAlbedoMap"),
                        dofs = m.getTextureOffset("_DetailAlbedoMap");
        glUniform4f(u.detailST, ds.x, ds.y, dofs.x, dofs.y);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, gpu_->texture(*detail));
        glActiveTexture(GL_TEXTURE0);
      }
    }
    drawInstanced(g);
    ++stats_.groups;
    stats_.instances += int(g.count);
  }
  glBindVertexArray(0);
  // Undoes what a transparent group set, as later depth clears depend on the mask. Culling is left
  // as it was, since the sky, particle and group code each set it themselves.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
}

// Collects the particles of all systems into one buffer, remembers each system's stretch of it,
// uploads once and then makes one instanced draw per system. Systems are drawn in the order they
// were enabled; sorting happens only within a system.
void RenderSystem::drawParticles(const World& world, const Camera& cam, const FrameLighting& frame) {
  const auto& systems = RenderScene::of(world).particleSystems;
  particleScratch_.clear();
  particleRanges_.clear();
  const glm::vec3 eye = frame.eye;
  const glm::vec3 forward = cam.transform().forward();
  for (const ParticleSystem* ps : systems) {
    if (ps->particleCount() == 0) continue;
    const size_t first = particleScratch_.size();
    particleSort_.clear();
    for (const Particle& p : ps->particles()) {
      const float size = ps->sizeOf(p);
      if (size <= 0.0f) continue;
      // The sort key is the depth along the camera's forward axis, not the distance to the eye.
      // The stable sort keeps particles of equal depth in their own order, so they do not swap
      // places between frames.
      particleSort_.push_back(
          {glm::dot(p.position - eye, forward), {glm::vec4(p.position, size), ps->colorOf(p)}});
    }
    if (!ps->additive)  // alpha blending needs far to near; adding light does not care
      std::stable_sort(particleSort_.begin(), particleSort_.end(),
                       [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& s : particleSort_) particleScratch_.push_back(s.second);
    if (particleScratch_.size() > first)
      particleRanges_.push_back({ps, first, particleScratch_.size() - first});
  }
  if (particleRanges_.empty()) return;
  streamUpload(particleVbo_.id(), particleCapacity_, particleScratch_.data(),
               particleScratch_.size() * sizeof(ParticleInstance));

  particle_.use();
  glUniformMatrix4fv(pu_.viewProj, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
  const glm::vec3 right = cam.transform().right(), up = cam.transform().up();
  glUniform3fv(pu_.camRight, 1, glm::value_ptr(right));
  glUniform3fv(pu_.camUp, 1, glm::value_ptr(up));
  glUniform3fv(pu_.eye, 1, glm::value_ptr(eye));
  glUniform3fv(pu_.fog, 1, glm::value_ptr(frame.fog));
  glUniform3fv(pu_.fogColor, 1, glm::value_ptr(frame.fogColor));
  glUniform1i(pu_.tex, 0);
  glEnable(GL_DEPTH_TEST);
  // Particles are hidden by solid geometry in front of them but leave the depth alone, so
  // overlapping quads do not cut pieces out of each other.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(particleVao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_.id());
  for (const ParticleRange& r : particleRanges_) {
    const size_t base = r.first * sizeof(ParticleInstance);
    // Attribute 1 is position and size, attribute 2 the colour 16 bytes further on. Both start at
    // the system's own stretch, completing the set-up begun in init().
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), byteOffset(base));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          byteOffset(base + 16));
    // Adding light leaves the target's alpha as it is (factors 0 and 1); normal blending builds it
    // up as in drawGroups().
    if (r.system->additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(pu_.additive, r.system->additive ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, gpu_->texture(*r.system->drawTexture()));
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, byteOffset(0), GLsizei(r.count));
    ++stats_.drawCalls;
    stats_.particles += int(r.count);
    stats_.triangles += int(r.count * 2);
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Reads the first pending error and empties the rest, since GL may hold several flags. A code
// equal to the last one seen is not logged again, so a fault repeated on each frame gives one
// line; an error-free frame does not reset this memory.
void RenderSystem::checkErrors() {
  const GLenum e = glGetError();
  if (e == GL_NO_ERROR) return;
  while (glGetError() != GL_NO_ERROR) {
  }
  if (e != lastError_) {
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%04x", unsigned(e));
    Log::error(std::string("RenderSystem: OpenGL error ") + hex);
  }
  lastError_ = e;
}

}  // namespace dq
