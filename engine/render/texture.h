#pragma once
// Textures and sprites: pixel data kept on the CPU side; the renderer uploads them when drawn.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace dq {

/// RGBA8 pixels, rows from the top. Shared by every material or image that uses it.
class Texture : public Asset {
 public:
  Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
      : Asset(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}
  const char* kind() const override { return "texture"; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  /// Replaces the pixels; the renderer uploads them again before the next draw.
  void setPixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
  }
  uint32_t version() const { return version_; }
  /// True for the magenta stand-in of a file that could not be loaded.
  bool isPlaceholder() const { return placeholder_; }
  void markPlaceholder() { placeholder_ = true; }
  bool repeat = true;   ///< wrap (true) or clamp at the edges
  bool smooth = true;   ///< linear (true) or nearest filtering

  /// GPU copy, owned by the renderer that made it (nullptr when never drawn or headless).
  mutable std::shared_ptr<void> gpu;
  mutable uint32_t gpuVersion = 0;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 1;
  bool placeholder_ = false;
};

/// A rectangle of a texture, for images of the interface and sprite renderers.
class Sprite : public Asset {
 public:
  Sprite(std::string name, std::shared_ptr<Texture> tex, glm::vec4 uv = {0, 0, 1, 1})
      : Asset(std::move(name)), texture(std::move(tex)), uvRect(uv) {}
  const char* kind() const override { return "sprite"; }

  std::shared_ptr<Texture> texture;
  glm::vec4 uvRect;  ///< (u0, v0, u1, v1), v from the top
  /// Size in pixels of the rectangle.
  glm::vec2 pixelSize() const {
    if (!texture) return {0, 0};
    return {(uvRect.z - uvRect.x) * float(texture->width()), (uvRect.w - uvRect.y) * float(texture->height())};
  }
};

}  // namespace dq
