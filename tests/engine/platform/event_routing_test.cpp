// The window's event table, and what create() says when there is no OpenGL to be had.
#include "engine/platform/event_routing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/sdl_platform.h"

namespace dq {
namespace {

// Window events share one SDL type, so the kind in `window.event` must be set too; the other
// fields stay zero.
SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// `repeat` is 0 for a fresh press; SDL sets it when the system repeats a key that is held down.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

SDL_Event plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST(EventRoutingTest, EveryEventHasItsAction) {
  struct Case {
    SDL_Event event;
    EventAction action;
    const char* what;
  };
  // Several rows differ in one field only. F11 toggles on a fresh press alone: if repeats counted,
  // holding it would flip the window back and forth. Its release is no input either, while the
  // release of another key is.
  const Case cases[] = {
      {plain(SDL_QUIT), EventAction::Close, "quit"},
      {windowEvent(SDL_WINDOWEVENT_CLOSE), EventAction::Close, "window closed"},
      {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), EventAction::FocusLost, "focus lost"},
      {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), EventAction::FocusGained, "focus gained"},
      {plain(SDL_APP_WILLENTERBACKGROUND), EventAction::FocusLost, "app to the back"},
      {plain(SDL_APP_DIDENTERFOREGROUND), EventAction::FocusGained, "app to the front"},
      {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), EventAction::Resized, "resized"},
      {windowEvent(SDL_WINDOWEVENT_MOVED), EventAction::None, "moved"},
      {key(SDL_KEYDOWN, SDLK_F11), EventAction::ToggleFullscreen, "F11"},
      {key(SDL_KEYDOWN, SDLK_F11, 1), EventAction::None, "F11 held down"},
      {key(SDL_KEYUP, SDLK_F11), EventAction::None, "F11 released"},
      {key(SDL_KEYDOWN, SDLK_SPACE), EventAction::Input, "space"},
      {key(SDL_KEYUP, SDLK_a), EventAction::Input, "key up"},
      {plain(SDL_MOUSEBUTTONDOWN), EventAction::Input, "mouse"},
      {plain(SDL_MOUSEMOTION), EventAction::Input, "mouse motion"},
      {plain(SDL_FINGERDOWN), EventAction::Input, "touch"},
      {plain(SDL_FINGERMOTION), EventAction::Input, "touch motion"},
      {plain(SDL_CONTROLLERAXISMOTION), EventAction::Input, "gamepad stick"},
      {plain(SDL_CONTROLLERDEVICEADDED), EventAction::Input, "gamepad plugged in"},
      {plain(SDL_TEXTINPUT), EventAction::Input, "text"},
      {plain(SDL_CLIPBOARDUPDATE), EventAction::None, "clipboard"},
  };
  for (const Case& c : cases) EXPECT_EQ(classifyEvent(c.event), c.action) << c.what;
}

TEST(SdlPlatformTest, WithoutOpenGlCreateSaysWhatWasMissing) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  // Copied before setenv(), which may make the pointer from getenv() invalid. `before` is
  // afterwards used only to tell a variable that was unset from one that was set but empty.
  const std::string saved = before ? before : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // SDL's dummy driver has no OpenGL at all
  std::string error;
  PlatformFailure failure = PlatformFailure::None;
  // The driver must be chosen before this call, because SDL reads the variable when its video part
  // starts.
  auto platform = SdlPlatform::create({}, error, &failure);
  // Put back before the checks, so later tests in this process get the driver they were started
  // with, whatever the outcome here.
  if (before)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(platform, nullptr);
  EXPECT_EQ(failure, PlatformFailure::NoContext);
  // Looks for parts of the message only, so the wording around them may change, but it must name
  // the needed version and a driver to try.
  EXPECT_NE(error.find("OpenGL 3.3 core"), std::string::npos) << error;
  EXPECT_NE(error.find("try SDL_VIDEODRIVER=offscreen"), std::string::npos) << error;
}

}  // namespace
}  // namespace dq
