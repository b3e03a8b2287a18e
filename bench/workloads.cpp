// Fixed workloads through a real World at 1/60 s per frame, with no sleeping. Each prints one line
// on stdout and exits 1 (with a message on stderr) if the engine computed something wrong.
//
//   workloads update N F   N objects move a little each frame; F measured frames after 10 warm-up frames
//   workloads timers N F   N routines fire together every 0.5 s of game time
//   workloads build N      frame 1 creates N moving objects one by one under one parent

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/world.h"
#include "engine/script/routine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;  // seconds per frame
constexpr int kWarmupFrames = 10;      // frames run before the clock starts
constexpr float kSpeed = 0.001f;       // units per second along +X of each mover

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Moves along +X through the Transform API, as game code does.
class Mover : public dq::Component {
 public:
  void update() override {
    transform().setPosition(transform().position() + glm::vec3(kSpeed, 0, 0) * time().deltaTime);
  }
};

// Counts a firing every 0.5 s of game time, for as long as it lives.
class Pulse : public dq::Component {
 public:
  static constexpr double kInterval = 0.5;  // game seconds between firings
  int64_t fires = 0;
  double startedAt = 0;  // game time when the routine began its first wait
  void start() override {
    startedAt = time().time;
    startRoutine(pulse());
  }

 private:
  dq::Routine pulse() {
    for (;;) {
      co_await dq::WaitForSeconds(kInterval);
      ++fires;
    }
  }
};

// Creates the build workload's objects in its first frame step and times that alone.
class Builder : public dq::Component {
 public:
  int64_t count = 0;
  double milliseconds = -1;
  void update() override {
    if (milliseconds >= 0) return;
    const auto start = Clock::now();
    dq::GameObject& parent = world().createGameObject("Movers");
    for (int64_t i = 0; i < count; ++i) world().createGameObject("Mover", &parent).addComponent<Mover>();
    milliseconds = microsecondsSince(start) / 1000.0;
  }
};

int fail(const std::string& message) {
  std::fprintf(stderr, "workloads: %s\n", message.c_str());
  return 1;
}

// Runs frames [from, to] (frame numbers start at 1).
void runFrames(dq::World& world, int64_t from, int64_t to) {
  for (int64_t f = from; f <= to; ++f) world.step(kFrame);
}

int runUpdate(int64_t n, int64_t frames) {
  dq::World world;
  dq::GameObject* first = nullptr;
  for (int64_t i = 0; i < n; ++i) {
    dq::GameObject& o = world.createGameObject("Mover");
    o.addComponent<Mover>();
    if (!first) first = &o;
  }
  runFrames(world, 1, kWarmupFrames);
  const auto start = Clock::now();
  runFrames(world, kWarmupFrames + 1, kWarmupFrames + frames);
  const double us = microsecondsSince(start);

  // Every frame of the run moved the object, the first one included (start runs before update).
  const int64_t moves = kWarmupFrames + frames;
  const double expected = double(moves) * double(kSpeed) * kFrame;
  // Each float addition rounds by at most half an ulp of the sum; the step itself is a float.
  const float ulp = std::nextafter(float(expected), std::numeric_limits<float>::infinity()) - float(expected);
  const double tolerance = double(moves) * double(ulp) + expected * 1e-6;
  const double x = first->transform().position().x;
  if (std::fabs(x - expected) > tolerance)
    return fail("update: object 0 is at x = " + std::to_string(x) + ", expected " + std::to_string(expected) +
                " (tolerance " + std::to_string(tolerance) + ")");

  const double perFrame = us / double(frames);
  std::printf("update N=%lld frames=%lld us_per_frame=%.2f ns_per_object=%.3f\n", static_cast<long long>(n),
              static_cast<long long>(frames), perFrame, perFrame * 1000.0 / double(n));
  return 0;
}

int runTimers(int64_t n, int64_t frames) {
  dq::World world;
  std::vector<Pulse*> pulses;
  pulses.reserve(size_t(n));
  for (int64_t i = 0; i < n; ++i) pulses.push_back(world.createGameObject("Pulse").addComponent<Pulse>());
  runFrames(world, 1, kWarmupFrames);
  const auto start = Clock::now();
  runFrames(world, kWarmupFrames + 1, kWarmupFrames + frames);
  const double us = microsecondsSince(start);

  const int64_t fires = pulses.front()->fires;
  for (size_t i = 0; i < pulses.size(); ++i)
    if (pulses[i]->fires != fires)
      return fail("timers: routine " + std::to_string(i) + " fired " + std::to_string(pulses[i]->fires) +
                  " times, routine 0 fired " + std::to_string(fires));
  // A wait ends on the first frame at or past its due time, and the next wait starts there; one
  // interval is a whole number of frames, so the firings follow game time exactly.
  const double elapsed = world.time().time - pulses.front()->startedAt;
  const auto expected = int64_t(std::floor(elapsed / Pulse::kInterval + 1e-6));
  if (fires != expected)
    return fail("timers: each routine fired " + std::to_string(fires) + " times in " + std::to_string(elapsed) +
                " s of game time, expected " + std::to_string(expected));

  std::printf("timers N=%lld frames=%lld us_per_frame=%.2f fires=%lld\n", static_cast<long long>(n),
              static_cast<long long>(frames), us / double(frames), static_cast<long long>(fires));
  return 0;
}

int runBuild(int64_t n) {
  dq::World world;
  auto* builder = world.createGameObject("Builder").addComponent<Builder>();
  builder->count = n;
  world.step(kFrame);
  if (builder->milliseconds < 0) return fail("build: the builder did not run in frame 1");
  if (world.objectCount() != size_t(n) + 2)
    return fail("build: " + std::to_string(world.objectCount()) + " objects, expected " + std::to_string(n + 2));
  std::printf("build N=%lld ms=%.3f\n", static_cast<long long>(n), builder->milliseconds);
  return 0;
}

bool parseCount(const char* text, int64_t& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v <= 0) return false;
  out = v;
  return true;
}

int usage() {
  std::fprintf(stderr,
               "usage: workloads update N F | workloads timers N F | workloads build N\n"
               "  N objects (> 0), F measured frames (> 0) after %d warm-up frames at 1/60 s\n",
               kWarmupFrames);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string_view workload = argv[1];
  int64_t n = 0, frames = 0;
  if (!parseCount(argv[2], n)) return usage();
  if (workload == "build") return argc == 3 ? runBuild(n) : usage();
  if (argc != 4 || !parseCount(argv[3], frames)) return usage();
  if (workload == "update") return runUpdate(n, frames);
  if (workload == "timers") return runTimers(n, frames);
  return usage();
}
