#pragma once
// Laying out a real scene's interface headless and checking it the way a player's eye would: what
// draws where on the screen, grouped (a panel, the HUD's corner, a row of buttons), and whether
// two groups cross. The level's and the garage's layout tests share it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "tests/app/game_host/test_data_dir.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace dq::host {

/// A headless game on a screen of `screen` pixels with a fresh data folder of its own (`dir`,
/// named after `what`, the running test and the screen, so tests run side by side by ctest keep
/// apart; the caller removes it).
inline std::unique_ptr<GameHost> layoutHost(glm::ivec2 screen, const std::string& what, std::filesystem::path& dir) {
  dir = freshTestDataDir("layout-" + what + "-" + std::to_string(screen.x) + "x" + std::to_string(screen.y));
  HostOptions options;
  options.dataDir = dir.string();
  options.contentDir = DQ_CONTENT_DIR;
  options.quiet = true;
  options.screen = screen;
  auto host = std::make_unique<GameHost>(options);
  std::string error;
  EXPECT_TRUE(host->init(error)) << error;
  return host;
}

/// A test of one screen at each of its screen sizes: the host, its data folder, frames and a
/// player's click.
class ScreenLayoutTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  /// The host for this screen size, with `scene` (if any) loaded and `settle` frames run.
  void open(const std::string& what, const char* scene = nullptr, int settle = 5) {
    host_ = layoutHost(GetParam(), what, dir_);
    if (!scene) return;
    std::string error;
    ASSERT_TRUE(host_->loadFirstScene(scene, error)) << error;
    frames(settle);
  }
  void TearDown() override {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) host_->step();
  }
  /// Presses the button at `path` as a tap does, then runs `settle` frames.
  void click(const std::string& path, int settle = 1) {
    GameObject* button = host_->world().findByPath(path);
    ASSERT_NE(button, nullptr) << path;
    std::string error;
    ASSERT_TRUE(host_->click(*button, error)) << path << ": " << error;
    frames(settle);
  }

  std::filesystem::path dir_;
  std::unique_ptr<GameHost> host_;
};

/// One element that draws something, as a rectangle of screen pixels.
struct Box {
  std::string path;
  std::string group;
  glm::vec2 min{0.0f}, max{0.0f};
};

inline std::string pathOf(const GameObject& o) {
  std::string path;
  for (const GameObject* at = &o; at; at = at->parent()) path = "/" + at->name() + path;
  return path;
}

/// The child of the root "Canvas" that `o` sits in (or is), or "".
inline std::string canvasChildOf(const GameObject& o) {
  for (const GameObject* at = &o; at; at = at->parent())
    if (at->parent() && !at->parent()->parent() && at->parent()->name() == "Canvas") return at->name();
  return "";
}

template <class Names>
bool isOneOf(const std::string& group, const Names& names) {
  return std::find(std::begin(names), std::end(names), group) != std::end(names);
}

/// Every element the interface draws now (a graphic that is enabled and not faded out), grouped
/// by `groupOf`; the full-screen holders that only hold others draw nothing and are left out.
inline std::vector<Box> drawnBoxes(GameHost& host, const std::function<std::string(const GameObject&)>& groupOf) {
  std::vector<Box> out;
  for (const UiNode& n : host.ui().layout()) {
    if (n.frame.degenerate() || n.alpha <= 0.0f) continue;
    const auto graphics = n.object->getComponents<Graphic>();
    if (std::none_of(graphics.begin(), graphics.end(), [](const Graphic* g) { return g->enabled(); })) continue;
    Box b{pathOf(*n.object), groupOf(*n.object)};
    b.min = glm::vec2(1e9f);
    b.max = glm::vec2(-1e9f);
    for (glm::vec2 corner : {n.frame.rectMin, n.frame.rectMax, glm::vec2(n.frame.rectMin.x, n.frame.rectMax.y),
                             glm::vec2(n.frame.rectMax.x, n.frame.rectMin.y)}) {
      const glm::vec2 px = n.frame.toScreenPoint(corner);
      b.min = glm::min(b.min, px);
      b.max = glm::max(b.max, px);
    }
    if (b.max.x - b.min.x >= 1.0f && b.max.y - b.min.y >= 1.0f) out.push_back(b);
  }
  return out;
}

/// Each group of `expect` has something on screen, and no element of one group crosses an
/// element of another (of the groups `checked` accepts).
inline void expectApart(const std::vector<Box>& all, const std::vector<std::string>& expect,
                        const std::function<bool(const std::string&)>& checked) {
  for (const std::string& g : expect)
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Box& b) { return b.group == g; }))
        << g << " is not on screen";
  for (size_t i = 0; i < all.size(); ++i) {
    const Box& a = all[i];
    for (size_t j = i + 1; j < all.size(); ++j) {
      const Box& b = all[j];
      if (b.group == a.group || !checked(a.group) || !checked(b.group)) continue;
      const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
      EXPECT_FALSE(hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f)
          << a.path << " (" << a.min.x << "," << a.min.y << ")-(" << a.max.x << "," << a.max.y << ") and "
          << b.path << " (" << b.min.x << "," << b.min.y << ")-(" << b.max.x << "," << b.max.y << ") cross";
    }
  }
}

}  // namespace dq::host
