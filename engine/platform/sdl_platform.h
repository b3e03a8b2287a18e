#pragma once
// The window: an SDL2 window with an OpenGL 3.3 core context, its event loop, the frame's
// present and screenshots. It owns the RenderSystem that draws into it.
//
//   std::string error;
//   auto platform = dq::SdlPlatform::create(options, error);   // nullptr + reason on failure
//   platform->renderer().attach(world);                        // draws at step 11
//   platform->onFocusChanged = [&](bool focused) { ... };      // e.g. pause audio
//   platform->onInputEvent = [&](const SDL_Event& e) { ... };  // the input code
//   while (platform->pollEvents() && !world.quitRequested()) {
//     world.step(dt);
//     if (wantShot) platform->screenshot("shot.png", error);   // after step, before present
//     platform->present();
//   }
//
// Works with SDL_VIDEODRIVER=offscreen (EGL, no X server) and under Xvfb.

#include <SDL.h>

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/platform/frame_pacer.h"
#include "engine/render/image_io.h"
#include "engine/render/render_system.h"

namespace dq {

/// How the window opens.
struct WindowOptions {
  int width = 1280;  ///< window size in screen coordinates
  int height = 720;
  bool fullscreen = false;  ///< desktop fullscreen (F11 toggles at run time)
  bool vsync = true;        ///< wait for the display's refresh on present
  /// Where presenting does not wait for the display (vsync off, refused, or reported as 0),
  /// frames are paced to this many per second; 0: as fast as they come.
  double pacedFrameRate = 60.0;
  std::string title = "deepquad";
  Image icon;  ///< the window's icon (RGBA rows from the top); none when empty
};

/// Why create() failed.
enum class PlatformFailure {
  None,
  NoVideo,    ///< SDL could not start a video driver
  NoContext,  ///< no OpenGL window or no OpenGL 3.3 core (or ES 3.0) context could be had
  Renderer,   ///< the context works but the renderer's shaders or buffers failed (a bug)
};

class SdlPlatform {
 public:
  /// Opens the window, its GL context and the renderer. On failure returns nullptr and says what
  /// was missing in `error` (for example "OpenGL 3.3 core context not available: ..."), and
  /// which step failed in `failure` when given.
  static std::unique_ptr<SdlPlatform> create(const WindowOptions& options, std::string& error,
                                             PlatformFailure* failure = nullptr);
  /// The context this build asks for: "OpenGL 3.3 core", or "OpenGL ES 3.0" with DQ_GLES.
  static const char* contextName();
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;  // deleted on purpose: owns the window and context
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  /// Handles every pending event; false once the window was closed (and from then on).
  bool pollEvents();
  /// Shows the drawn frame (swaps buffers), then waits until the frame before it is finished, so
  /// at most one frame is in flight. Without vsync it first waits for the frame's slot at the
  /// paced rate.
  void present();
  /// Writes the drawn frame as a PNG: call after the frame is drawn and before present().
  bool screenshot(const std::string& pngPath, std::string& error);
  /// The drawn frame's pixels, RGBA rows from the top (before present()).
  Image readPixels();

  RenderSystem& renderer() { return *renderer_; }
  /// Size in pixels of what is drawn into (larger than the window on high-density screens).
  glm::ivec2 drawableSize() const;
  bool isFullscreen() const { return fullscreen_; }
  /// Switches desktop fullscreen on or off; failure is logged and ignored.
  void setFullscreen(bool on);
  bool hasFocus() const { return focused_; }
  /// Whether presenting waits for the display (vsync asked for, granted and reported in effect).
  bool vsyncActive() const { return vsync_; }
  /// Whether present() paces frames itself (no vsync in effect and a paced rate asked for).
  bool pacing() const { return pacer_.active(); }
  /// Seconds from the start of create() to the end of the first present(); negative before it.
  double firstFrameSeconds() const { return firstFrameSeconds_; }
  /// SDL's video driver ("offscreen", "x11", ...).
  std::string videoDriver() const;
  SDL_Window* window() const { return window_; }

  /// Called when the window gains (true) or loses (false) focus, and when the app goes to the
  /// back or comes to the front.
  std::function<void(bool focused)> onFocusChanged;
  /// Called for every mouse, touch, keyboard, text and gamepad event (F11 excepted).
  std::function<void(const SDL_Event& event)> onInputEvent;
  /// Called when the drawable size changed, with the new size in pixels.
  std::function<void(glm::ivec2 drawable)> onResized;

 private:
  SdlPlatform() = default;
  static constexpr int kVsyncCheckFrames = 30;
  void checkVsyncWaits();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<RenderSystem> renderer_;
  struct __GLsync* inFlight_ = nullptr;  // fence after the last frame presented
  FramePacer pacer_;                     // only without vsync
  double pacedFrameRate_ = 0.0;
  int vsyncChecked_ = 0;      // presents timed so far to see whether vsync really waits
  uint64_t vsyncCheckFrom_ = 0;
  uint64_t createdAt_ = 0;               // SDL performance counter
  double firstFrameSeconds_ = -1.0;
  bool videoInit_ = false;
  bool padsInit_ = false;
  bool open_ = true;
  bool fullscreen_ = false;
  bool focused_ = true;
  bool vsync_ = false;
};

}  // namespace dq
