/*
 * Keeps one listed object active by index: start() brings the index into range, SwitchCameras()
 * steps it round, and both pass it to showOnly(), which skips empty entries.
 */
#include "toolkit/camera_switcher.h"

#include "engine/scene/game_object.h"

namespace dq::kit {

void CameraSwitcher::showOnly(int shown) {
  for (size_t i = 0; i < cameras.size(); ++i)
    if (GameObject* cam = cameras[i].get()) cam->setActive(int(i) == shown);
}

void CameraSwitcher::start() {
  if (cameras.empty()) return;
  if (index < 0 || index >= int(cameras.size())) index = 0;
  showOnly(index);
}

void CameraSwitcher::SwitchCameras() {
  if (cameras.empty()) return;
  index = (index + 1) % int(cameras.size());
  // A negative index set from outside can leave a negative remainder, as -4 % 3 gives -1.
  if (index < 0) index = 0;
  showOnly(index);
}

void CameraSwitcher::reflect(ClassBuilder<CameraSwitcher>& c) {
  c.name("CameraSwitcher")
      .base<Component>()
      .field("cameras", &CameraSwitcher::cameras)
      .field("index", &CameraSwitcher::index)
      .method("SwitchCameras", &CameraSwitcher::SwitchCameras);
}

}  // namespace dq::kit
