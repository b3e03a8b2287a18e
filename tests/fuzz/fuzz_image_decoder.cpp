// Feeds arbitrary bytes to the image decoder that every texture, sprite and heightmap goes
// through (PNG, and whatever else stb_image recognises). Besides "no crash, no leak, no hang", it
// checks that a refused image says why, and that an accepted one has as many pixels as it claims.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/image_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dq::Image image;
  std::string error;
  if (!dq::decodeImage(data, size, image, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
    __builtin_trap();
  return 0;
}
