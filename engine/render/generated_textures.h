#pragma once
// Textures made in code: the placeholder for files that could not be loaded, and simple patterns
// (checker, gradient, noise, soft dot) for content and particles that want them.

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace dq {

/// Magenta checker (16×16, nearest filtering) marked as a placeholder.
std::shared_ptr<Texture> makePlaceholderTexture(std::string name);
/// One colour, `size`×`size` pixels. Colours are 0..1.
std::shared_ptr<Texture> makeSolidTexture(std::string name, glm::vec4 color, int size = 4);
/// `cells`×`cells` squares alternating `a` and `b` over `size`×`size` pixels.
std::shared_ptr<Texture> makeCheckerTexture(std::string name, int size = 64, int cells = 8,
                                            glm::vec4 a = {1, 1, 1, 1},
                                            glm::vec4 b = {0.5f, 0.5f, 0.5f, 1});
/// Vertical gradient from `top` (first row) to `bottom` (last row); clamped at the edges.
std::shared_ptr<Texture> makeGradientTexture(std::string name, int width, int height, glm::vec4 top,
                                             glm::vec4 bottom);
/// Tileable value noise between `low` and `high`, `size`×`size`, features about `cell` pixels.
std::shared_ptr<Texture> makeNoiseTexture(std::string name, int size = 128, int cell = 16,
                                          uint32_t seed = 1, glm::vec4 low = {0.8f, 0.8f, 0.8f, 1},
                                          glm::vec4 high = {1, 1, 1, 1});
/// White disc whose alpha falls off smoothly to 0 at the edge: the default particle.
std::shared_ptr<Texture> makeSoftDotTexture(std::string name, int size = 64);
/// A ring (bright rim, faint inside) for bubbles.
std::shared_ptr<Texture> makeRingTexture(std::string name, int size = 64);

/// Built-in texture by name ("checker", "gradient", "noise", "white", "dot", "ring"), nullptr if
/// the name is not one of them. Each call makes a new texture.
std::shared_ptr<Texture> makeBuiltinTexture(const std::string& builtinName);

}  // namespace dq
