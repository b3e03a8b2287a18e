/*
 * Opens the SDL window with its GL context and renderer, feeds events to callbacks and presents
 * frames. create() builds everything in order, and the destructor takes it down in reverse, also
 * after a create() that stopped halfway. In each loop pass, pollEvents() hands out the events and
 * present() paces, swaps and waits for the earlier frame. Vsync and the pacer take turns: the
 * pacer gets its rate only where vsync is not in effect, at the start or after checkVsyncWaits()
 * finds that it does not wait.
 */
#include "engine/platform/sdl_platform.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/event_routing.h"

namespace dq {
namespace {

#if defined(DQ_GLES)
constexpr int kGlMajor = 3, kGlMinor = 0, kGlProfile = SDL_GL_CONTEXT_PROFILE_ES;
constexpr const char* kGlName = "OpenGL ES 3.0";
#else
constexpr int kGlMajor = 3, kGlMinor = 3, kGlProfile = SDL_GL_CONTEXT_PROFILE_CORE;
constexpr const char* kGlName = "OpenGL 3.3 core";
#endif

// Gives the messages a readable ending even when SDL has left no error text.
std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "no reason given";
}

}  // namespace

const char* SdlPlatform::contextName() { return kGlName; }

// The failure reason is set before the stage it belongs to, so each early return reports the right
// one without setting it again. Returning nullptr destroys p, whose destructor undoes just the
// steps that its flags and pointers show as done.
std::unique_ptr<SdlPlatform> SdlPlatform::create(const WindowOptions& options, std::string& error,
                                                 PlatformFailure* failure) {
  PlatformFailure unused;
  PlatformFailure& why = failure ? *failure : unused;
  why = PlatformFailure::NoVideo;
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  // Taken before SDL starts, so firstFrameSeconds() includes the whole startup.
  p->createdAt_ = SDL_GetPerformanceCounter();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = "cannot start SDL video: " + sdlError() + "; try SDL_VIDEODRIVER=offscreen or x11";
    return nullptr;
  }
  p->videoInit_ = true;
  // Gamepads are optional: their events reach the input code only if this works.
  p->padsInit_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

  // SDL reads these attributes when it makes the window and context, so they must be set before
  // both.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlProfile);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  why = PlatformFailure::NoContext;  // an OpenGL window is the first half of the context
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A width or height below 1 is raised to 1.
  p->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!p->window_) {
    error = std::string(kGlName) + " window not available: " + sdlError() +
            "; try SDL_VIDEODRIVER=offscreen or a newer driver";
    return nullptr;
  }
  p->fullscreen_ = options.fullscreen;
  if (!options.icon.rgba.empty()) {
    // The surface only borrows the pixels, with rows of width × 4 bytes, so they must stay valid
    // until it is freed below. The const_cast is there because SDL takes a non-const pointer.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(options.icon.rgba.data()), options.icon.width, options.icon.height, 32,
        options.icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
      SDL_SetWindowIcon(p->window_, icon);  // SDL keeps a copy
      SDL_FreeSurface(icon);
    }
  }
  p->context_ = SDL_GL_CreateContext(p->window_);
  if (!p->context_) {
    error = std::string(kGlName) + " context not available: " + sdlError() +
            "; try SDL_VIDEODRIVER=offscreen or a newer driver";
    return nullptr;
  }
  SDL_GL_MakeCurrent(p->window_, p->context_);
#if !defined(DQ_GLES)
  // epoxy gives the version as major × 10 + minor, so 33 means 3.3. The check looks at what the
  // driver delivered, not at what was asked for.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    error = std::string(kGlName) + " context not available: the driver gave version " +
            std::to_string(epoxy_gl_version()) +
            "; try SDL_VIDEODRIVER=offscreen or a newer driver";
    return nullptr;
  }
#endif
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0) {
    // A driver may accept the interval and still not wait: believe what it reports.
    p->vsync_ = options.vsync && SDL_GL_GetSwapInterval() != 0;
  } else {
    // Not fatal: some drivers cannot change it (Xvfb reports failure although it is already 0).
    Log::info(std::string("SdlPlatform: cannot set the swap interval: ") + sdlError());
    p->vsync_ = false;
  }
  p->pacedFrameRate_ = options.pacedFrameRate;
  if (!p->vsync_) p->pacer_.setRate(options.pacedFrameRate);
  why = PlatformFailure::Renderer;
  std::string rendererError;
  p->renderer_ = RenderSystem::create(rendererError);
  if (!p->renderer_) {
    error = "renderer cannot start: " + rendererError;
    return nullptr;
  }
  why = PlatformFailure::None;
  p->renderer_->setViewportSize(p->drawableSize());
  Log::info("SdlPlatform: " + p->videoDriver() + ", " + p->renderer_->driverInfo() +
            (p->vsync_ ? ", vsync" : p->pacer_.active() ? ", paced without vsync" : ", unpaced"));
  return p;
}

SdlPlatform::~SdlPlatform() {
  // The order matters: the fence and the renderer's objects need the context, the context goes
  // before its window, and the subsystems go last. The fence is first made in present(), so it is
  // null if create() failed.
  if (inFlight_) glDeleteSync(inFlight_);
  renderer_.reset();  // its GL objects go while the context is current
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (padsInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlPlatform::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

std::string SdlPlatform::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "none";
}

// The flag changes only on success, so a refused switch leaves the next F11 trying the same
// direction. The new size is reported at once; a resize event that arrives later with the same
// size is then filtered out in pollEvents().
void SdlPlatform::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warning(std::string("SdlPlatform: cannot ") + (on ? "enter" : "leave") +
                 " fullscreen: " + sdlError());
    return;
  }
  fullscreen_ = on;
  const glm::ivec2 size = drawableSize();
  renderer_->setViewportSize(size);
  if (onResized) onResized(size);
}

// Empties the queue even after a close event, so the events behind it still reach their callbacks.
// Nothing sets open_ back to true.
bool SdlPlatform::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    const EventAction action = classifyEvent(e);
    switch (action) {
      case EventAction::Close:
        open_ = false;
        break;
      case EventAction::ToggleFullscreen:
        setFullscreen(!fullscreen_);
        break;
      case EventAction::FocusGained:
      case EventAction::FocusLost: {
        const bool focused = action == EventAction::FocusGained;
        // A window event and an app event can tell of the same change; comparing with the last
        // state reports it once.
        if (focused != focused_) {
          focused_ = focused;
          if (onFocusChanged) onFocusChanged(focused);
        }
        break;
      }
      case EventAction::Resized: {
        const glm::ivec2 size = drawableSize();
        if (size != renderer_->viewportSize()) {
          renderer_->setViewportSize(size);
          if (onResized) onResized(size);
        }
        break;
      }
      case EventAction::Input:
        if (onInputEvent) onInputEvent(e);
        break;
      case EventAction::None:
        break;
    }
  }
  return open_;
}

void SdlPlatform::present() {
  // Sleeping before the swap holds the finished frame back until its slot.
  if (pacer_.active()) {
    const double now = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    if (const double wait = pacer_.waitBefore(now); wait > 0.0)
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  SDL_GL_SwapWindow(window_);
  // At most one frame in flight: a software driver would otherwise queue frames without bound
  // (and a fast loop would measure only how fast it can queue them).
  if (inFlight_) {
    // Waits for the fence set after the previous swap, not for the frame just swapped, so the CPU
    // can work one frame ahead. The flush bit makes sure the fence reaches the GPU, and the limit
    // of 2 seconds, given in nanoseconds, keeps a stuck driver from blocking the loop forever.
    glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(2'000'000'000));
    glDeleteSync(inFlight_);
  }
  inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (vsync_ && vsyncChecked_ <= kVsyncCheckFrames) checkVsyncWaits();
  if (firstFrameSeconds_ < 0.0)
    firstFrameSeconds_ =
        double(SDL_GetPerformanceCounter() - createdAt_) / double(SDL_GetPerformanceFrequency());
}

void SdlPlatform::checkVsyncWaits() {
  // Some drivers take and report a swap interval of 1 without waiting for anything (offscreen
  // EGL): if frames come clearly faster than the display refreshes, pace them instead.
  const uint64_t now = SDL_GetPerformanceCounter();
  // The first call only notes the start time. The next 29 just count, and the one after them
  // raises the counter to 31 and goes on to measure, so 31 presents span 30 frame intervals.
  // present() then stops calling, as 31 is above kVsyncCheckFrames.
  if (vsyncChecked_++ == 0) {
    vsyncCheckFrom_ = now;
    return;
  }
  if (vsyncChecked_ <= kVsyncCheckFrames) return;
  SDL_DisplayMode mode{};
  // Falls back to 60 Hz when SDL cannot tell the refresh rate or gives 0.
  const int refresh = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  const double seconds = double(now - vsyncCheckFrom_) / double(SDL_GetPerformanceFrequency());
  // At 60 Hz, 30 frames should take 0.5 s; under 0.4 s, which is above 75 fps, vsync counts as not
  // waiting. The margin keeps ordinary timing jitter from switching it off.
  if (seconds < 0.8 * kVsyncCheckFrames / refresh) {
    vsync_ = false;
    // A paced rate of 0 leaves the pacer inactive, so frames then run unpaced.
    pacer_.setRate(pacedFrameRate_);
    Log::info("SdlPlatform: vsync does not wait here (" + std::to_string(int(kVsyncCheckFrames / seconds)) +
              " fps at " + std::to_string(refresh) + " Hz)" + (pacer_.active() ? ", pacing frames" : ""));
  }
}

Image SdlPlatform::readPixels() {
  Image img;
  const glm::ivec2 size = drawableSize();
  // An empty drawable gives an image without pixels, which screenshot() takes as its sign of
  // failure.
  if (size.x <= 0 || size.y <= 0) return img;
  img.width = size.x;
  img.height = size.y;
  std::vector<uint8_t> bottomUp(size_t(size.x) * size_t(size.y) * 4);
  // Reads the window's back buffer, whose content is undefined after a swap; hence the call before
  // present().
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  img.rgba.resize(bottomUp.size());
  const size_t row = size_t(size.x) * 4;
  // GL delivers the bottom row first, so rows are copied in reverse: with a height of 3, output
  // row 0 comes from row 2.
  for (int y = 0; y < size.y; ++y)
    std::copy_n(&bottomUp[size_t(size.y - 1 - y) * row], row, &img.rgba[size_t(y) * row]);
  return img;
}

bool SdlPlatform::screenshot(const std::string& pngPath, std::string& error) {
  const Image img = readPixels();
  if (img.rgba.empty()) {
    error = "nothing to capture: the drawable is empty";
    return false;
  }
  return writePngFile(pngPath, img.width, img.height, img.rgba, false, error);
}

}  // namespace dq
