// Opens a window (SDL_VIDEODRIVER=offscreen in the test) and checks the soft patch a vehicle
// leaves on the ground when the sun's shadow map is off: a box with a ContactShadow hovers over a
// floor found through the physics. At low quality, and at high with the sun switched off, the
// floor under it is darker than beside it; at high quality the patch is not drawn at all (the map
// shadows instead), and a box higher than the patch's reach leaves none. A mirrored box beside
// still shows its lit top, not the inside of its bottom.
// Exit codes: 0 pass, 1 fail, 77 skipped because no OpenGL context can be had at all.
//
//   render_contact_shadow [--out-prefix PATH]   (writes PATH-low.png, PATH-high.png ...)

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "tests/engine/platform/render_test_support.h"

namespace {

using namespace dq;
using namespace dq::render_test;


}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string prefix = "render_contact_shadow";
  for (int i = 1; i + 1 < argc; i += 2)
    if (!std::strcmp(argv[i], "--out-prefix")) prefix = argv[i + 1];

  registerPhysicsComponents();  // installs the ground probe
  World world;
  PhysicsWorld physics(world);
  int exitCode = 0;
  auto platform = openWindow("render contact shadow", 640, 360, exitCode);
  if (!platform) return exitCode;
  RenderSystem& renderer = platform->renderer();
  renderer.attach(world);

  const Stage stage = overheadSunStage(world);
  Light* sun = stage.sun;
  Camera* cam = stage.camera;
  std::string error;

  auto plane = std::make_shared<Mesh>("plane", MeshBuilder::plane());
  auto box = std::make_shared<Mesh>("box", MeshBuilder::box());
  GameObject& floor = addMesh(world, "Floor", plane, lit("Sand", {0.8f, 0.8f, 0.8f, 1}),
                              {0, 0, 0}, {0, 0, 0}, {3, 1, 3});
  floor.addComponent<BoxCollider>()->setSize({10, 0.01f, 10});  // the plane's 10 m, thin
  // A small vehicle-like box, its underside 1.2 m up: the camera sees the floor under it. Its own
  // collider must not count as the ground.
  GameObject& car = addMesh(world, "Car", box, lit("Red", {0.8f, 0.1f, 0.1f, 1}), {0, 1.5f, 0},
                            {0, 0, 0}, {1.2f, 0.6f, 1.2f});
  car.addComponent<BoxCollider>();
  auto* patch = car.addComponent<ContactShadow>();
  patch->size = {2, 2};
  patch->maxHeight = 6;
  patch->opacity = 1;
  // Mirrored in X, lying on the floor off to the side: its top must face the camera.
  addMesh(world, "Mirrored", box, lit("Red", {0.8f, 0.1f, 0.1f, 1}), {6, 1, 3}, {0, 0, 0},
          {-2, 2, 2});
  addMesh(world, "Plain", box, lit("Red", {0.8f, 0.1f, 0.1f, 1}), {-6, 1, 3}, {0, 0, 0},
          {2, 2, 2});

  const glm::ivec2 screen = platform->drawableSize();
  const glm::vec3 under = cam->worldToScreenPoint({0, 0, 0}, screen);
  const glm::vec3 beside = cam->worldToScreenPoint({-3, 0, -2}, screen);
  const glm::vec3 mirroredTop = cam->worldToScreenPoint({6, 2, 3}, screen);
  const glm::vec3 plainTop = cam->worldToScreenPoint({-6, 2, 3}, screen);

  struct Case {
    const char* name;
    RenderQuality quality;
    float sun;         // intensity
    float carHeight;   // of its middle
    bool patchUnder;   // a darker floor under the car from the patch
    int patches;       // drawn, by the renderer's count
  };
  const Case cases[] = {
      {"low", RenderQuality::Low, 1, 1.5f, true, 1},
      {"high", RenderQuality::High, 1, 1.5f, false, 0},
      {"high-sunless", RenderQuality::High, 0, 1.5f, true, 1},
      {"low-flying", RenderQuality::Low, 1, 7.0f, false, 0},
  };
  int highDrawCalls = -1;
  for (const Case& c : cases) {
    renderer.setQuality(c.quality);
    sun->intensity = c.sun;
    car.transform().setPosition({0, c.carHeight, 0});
    for (int f = 0; f < 3; ++f) {
      platform->pollEvents();
      world.step(1.0 / 60.0);
      if (f < 2) platform->present();
    }
    const RenderStats stats = renderer.stats();
    const std::string file = prefix + "-" + c.name + ".png";
    Image img;
    if (!platform->screenshot(file, error) || !readImageFile(file, img, error)) {
      std::printf("FAIL: screenshot %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
    platform->present();
    const glm::vec3 u = around(img, {under.x, under.y}), b = around(img, {beside.x, beside.y}),
                    m = around(img, {mirroredTop.x, mirroredTop.y}),
                    p = around(img, {plainTop.x, plainTop.y});
    const std::string seen = std::string(c.name) + ": under " + str(u) + ", beside " + str(b) +
                             ", mirrored top " + str(m) + ", plain top " + str(p);
    if (c.patchUnder) {
      check(u.g < 0.8f * b.g, seen + ": the floor under the car is darkened by its patch");
      check(u.g > 0.1f * b.g, seen + ": the patch is soft, not a black hole");
    } else if (c.quality == RenderQuality::Low) {
      check(std::abs(u.g - b.g) < 0.05f, seen + ": the floor under the car is as beside it");
    }
    check(stats.contactShadows == c.patches,
          std::string(c.name) + ": " + std::to_string(stats.contactShadows) + " patches drawn");
    if (c.sun > 0)
      check(std::abs(m.r - p.r) < 0.05f && m.r > 0.3f,
            seen + ": the mirrored box shows its lit top like the plain one");
    if (c.quality == RenderQuality::High && c.sun > 0) {
      // Without the component the same frame takes as many draws: the patch adds nothing.
      patch->setEnabled(false);
      world.step(1.0 / 60.0);
      highDrawCalls = renderer.stats().drawCalls;
      platform->present();
      patch->setEnabled(true);
      check(stats.drawCalls == highDrawCalls,
            std::string(c.name) + ": " + std::to_string(stats.drawCalls) + " draws, " +
                std::to_string(highDrawCalls) + " without the contact shadow");
    }
  }
  std::printf("%s: %d failed check(s); pictures in %s-*.png\n", gFailures ? "FAIL" : "PASS",
              gFailures, prefix.c_str());
  platform.reset();
  return gFailures ? 1 : 0;
}
