/*
 * Generates small RGBA textures in memory, so built-in looks need no image files. Each maker
 * limits its sizes, fills a byte buffer texel by texel through put and moves it into a new
 * Texture. Round shapes share makeRadialTexture and supply just a shading function, while
 * makeBuiltinTexture picks a maker by name. The results depend on the arguments alone, noise
 * included, because its randomness comes from a seeded hash.
 */
#include "engine/render/generated_textures.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <vector>

namespace dq {
namespace {

// `i` counts texels, not bytes, and px must already have room for it. The clamp matters because a
// value outside 0..1 would not fit a byte; rounding takes 0.5 to 128 where truncation would give
// 127.
void put(std::vector<uint8_t>& px, size_t i, glm::vec4 c) {
  c = glm::clamp(c, 0.0f, 1.0f);
  px[i * 4 + 0] = uint8_t(std::lround(c.r * 255.0f));
  px[i * 4 + 1] = uint8_t(std::lround(c.g * 255.0f));
  px[i * 4 + 2] = uint8_t(std::lround(c.b * 255.0f));
  px[i * 4 + 3] = uint8_t(std::lround(c.a * 255.0f));
}

// Mixes lattice coordinates and seed into repeatable bits; the unsigned arithmetic wraps by
// definition, so overflow is harmless.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

}  // namespace

std::shared_ptr<Texture> makePlaceholderTexture(std::string name) {
  const int size = 16;
  std::vector<uint8_t> px(size * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      put(px, size_t(y * size + x),
          ((x / 4 + y / 4) % 2) ? glm::vec4(1, 0, 1, 1) : glm::vec4(0.6f, 0, 0.6f, 1));
  auto t = std::make_shared<Texture>(std::move(name), size, size, std::move(px));
  t->smooth = false;
  t->markPlaceholder();
  return t;
}

std::shared_ptr<Texture> makeSolidTexture(std::string name, glm::vec4 color, int size) {
  size = std::max(size, 1);
  std::vector<uint8_t> px(size_t(size * size) * 4);
  for (size_t i = 0; i < size_t(size * size); ++i) put(px, i, color);
  return std::make_shared<Texture>(std::move(name), size, size, std::move(px));
}

std::shared_ptr<Texture> makeCheckerTexture(std::string name, int size, int cells, glm::vec4 a,
                                            glm::vec4 b) {
  size = std::max(size, 2);
  // Whole texels per square: size 64 with 8 cells gives 8. Asking for more cells than texels falls
  // back to squares of one texel.
  const int cell = std::max(size / std::max(cells, 1), 1);
  std::vector<uint8_t> px(size_t(size * size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      put(px, size_t(y * size + x), ((x / cell + y / cell) % 2) ? b : a);
  auto t = std::make_shared<Texture>(std::move(name), size, size, std::move(px));
  t->smooth = false;
  return t;
}

std::shared_ptr<Texture> makeGradientTexture(std::string name, int width, int height, glm::vec4 top,
                                             glm::vec4 bottom) {
  width = std::max(width, 1);
  // Two rows at least, since the blend below divides by height - 1. Row 0 is exactly `top` and the
  // last row exactly `bottom`.
  height = std::max(height, 2);
  std::vector<uint8_t> px(size_t(width * height) * 4);
  for (int y = 0; y < height; ++y) {
    const glm::vec4 c = glm::mix(top, bottom, float(y) / float(height - 1));
    for (int x = 0; x < width; ++x) put(px, size_t(y * width + x), c);
  }
  auto t = std::make_shared<Texture>(std::move(name), width, height, std::move(px));
  t->repeat = false;
  return t;
}

std::shared_ptr<Texture> makeNoiseTexture(std::string name, int size, int cell, uint32_t seed,
                                          glm::vec4 low, glm::vec4 high) {
  size = std::max(size, 2);
  cell = std::clamp(cell, 1, size);
  const int grid = std::max(size / cell, 1);  // lattice points per side; wraps, so it tiles
  auto lattice = [&](int gx, int gy) {
    // Column `grid` wraps to column 0, so the right edge blends into the left; rows do the same.
    // The low 16 bits scaled by 65535 give 0..1 with both ends included.
    return float(hash(uint32_t((gx % grid + grid) % grid), uint32_t((gy % grid + grid) % grid),
                      seed) &
                 0xffff) /
           65535.0f;
  };
  // Flattens the slope at lattice points, which hides the creases plain linear blending would
  // show.
  auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
  std::vector<uint8_t> px(size_t(size * size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Scaling by grid / size, not 1 / cell, fits whole lattice cells into the texture even when
      // cell does not divide size: size 10 with cell 4 gives 2 cells of 5 texels.
      const float fx = float(x) * float(grid) / float(size);
      const float fy = float(y) * float(grid) / float(size);
      const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
      const float tx = smooth(fx - float(x0)), ty = smooth(fy - float(y0));
      // Blends the four surrounding lattice values, first along x and then along y.
      const float v =
          glm::mix(glm::mix(lattice(x0, y0), lattice(x0 + 1, y0), tx),
                   glm::mix(lattice(x0, y0 + 1), lattice(x0 + 1, y0 + 1), tx), ty);
      put(px, size_t(y * size + x), glm::mix(low, high, v));
    }
  }
  return std::make_shared<Texture>(std::move(name), size, size, std::move(px));
}

namespace {
// A clamped size × size texture whose texels come from `shade(dx, dy)`, with dx and dy running
// from -1 to 1 across it: round interface shapes.
template <class Shade>
std::shared_ptr<Texture> makeRadialTexture(std::string name, int size, Shade shade) {
  size = std::max(size, 2);
  std::vector<uint8_t> px(size_t(size * size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples texel centres, which keeps the shape symmetric: at size 64, dx runs from -0.984 to
      // 0.984.
      const float dx = (float(x) + 0.5f) / float(size) * 2.0f - 1.0f;
      const float dy = (float(y) + 0.5f) / float(size) * 2.0f - 1.0f;
      put(px, size_t(y * size + x), shade(dx, dy));
    }
  }
  auto t = std::make_shared<Texture>(std::move(name), size, size, std::move(px));
  t->repeat = false;
  return t;
}
}  // namespace

std::shared_ptr<Texture> makeSoftDotTexture(std::string name, int size) {
  return makeRadialTexture(std::move(name), size, [](float dx, float dy) {
    // Opaque in the middle, half at radius 0.5 and fully clear from radius 1, so the corners are
    // empty. White texels let a material colour tint the dot.
    const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
    return glm::vec4(1, 1, 1, a * a * (3.0f - 2.0f * a));
  });
}

std::shared_ptr<Texture> makeRingTexture(std::string name, int size) {
  return makeRadialTexture(std::move(name), size, [](float dx, float dy) {
    const float r = std::sqrt(dx * dx + dy * dy);
    // The rim peaks at radius 0.82 and fades out at 0.68 and 0.96, short of the texture's edge.
    const float rim = std::clamp(1.0f - std::abs(r - 0.82f) / 0.14f, 0.0f, 1.0f);
    const float inside = r < 0.82f ? 0.18f : 0.0f;
    const float highlight = std::clamp(1.0f - std::hypot(dx + 0.35f, dy + 0.35f) / 0.2f, 0.0f, 1.0f);
    // The strongest layer wins; adding them could exceed full alpha where they overlap.
    return glm::vec4(1, 1, 1, std::max({rim, inside, highlight}));
  });
}

// Names must match exactly, and an unknown one returns null. Each call builds a new texture, so
// callers should keep the result, as contactShadowMaterial does.
std::shared_ptr<Texture> makeBuiltinTexture(const std::string& n) {
  if (n == "checker") return makeCheckerTexture(n);
  if (n == "gradient") return makeGradientTexture(n, 4, 64, {1, 1, 1, 1}, {0, 0, 0, 1});
  if (n == "noise") return makeNoiseTexture(n);
  if (n == "white") return makeSolidTexture(n, {1, 1, 1, 1});
  if (n == "dot") return makeSoftDotTexture(n);
  if (n == "ring") return makeRingTexture(n);
  return nullptr;
}

}  // namespace dq
