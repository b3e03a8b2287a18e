// Physics step cost against the number of bodies: 1 m boxes on a plane, three in four resting
// (asleep after their first seconds) and one in four hopping (thrown up every second, so it is
// always in the air or landing). Build in Release; each iteration is one World frame of 0.02 s,
// which runs exactly one physics step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace {

constexpr double kStep = 0.02;       // seconds per frame and per physics step
constexpr int kHopEvery = 50;        // steps between throws: one second
constexpr float kHopSpeed = 4.905f;  // m/s up: one second in the air

benchmark::Counter perItem(const benchmark::State& state, int64_t items) {
  return benchmark::Counter(double(state.iterations()) * double(items),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Yard {
  dq::World world;
  dq::PhysicsWorld physics{world};
  std::vector<dq::Rigidbody*> hoppers;
  std::vector<dq::Rigidbody*> all;
  int64_t steps = 0;

  // N boxes on a grid 2 m apart; every fourth one hops (`hopping` false: all of them rest).
  Yard(int64_t n, bool hopping) {
    dq::GameObject& ground = world.createGameObject("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<dq::BoxCollider>()->setSize({400.0f, 1.0f, 400.0f});
    const int64_t side = int64_t(std::ceil(std::sqrt(double(n))));
    for (int64_t i = 0; i < n; ++i) {
      dq::GameObject& o = world.createGameObject("Box");
      const bool hops = hopping && i % 4 == 0;
      o.transform().setPosition({float(i % side) * 2.0f - float(side), hops ? 3.0f : 0.5f,
                                 float(i / side) * 2.0f - float(side)});
      o.addComponent<dq::BoxCollider>();
      auto* rb = o.addComponent<dq::Rigidbody>();
      all.push_back(rb);
      if (hops) hoppers.push_back(rb);
    }
    for (int i = 0; i < 150; ++i) step();  // the resting ones fall asleep
  }

  double asleep() const {
    int64_t n = 0;
    for (dq::Rigidbody* rb : all) n += rb->isSleeping() ? 1 : 0;
    return double(n) / double(all.size());
  }

  void step() {
    if (steps++ % kHopEvery == 0)
      for (dq::Rigidbody* rb : hoppers) rb->setVelocity({0.0f, kHopSpeed, 0.0f});
    world.step(kStep);
  }
};

// One step of a yard of `state.range(0)` boxes; with `hopping`, one box in four is thrown up
// every second, so it is always in the air or landing.
void runYard(benchmark::State& state, bool hopping) {
  const int64_t n = state.range(0);
  Yard yard(n, hopping);
  for (auto _ : state) yard.step();
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["per_body"] = perItem(state, n);
  state.counters["asleep"] = yard.asleep();
}

// Three boxes in four at rest, one in four in the air.
void BM_PhysicsStep(benchmark::State& state) { runYard(state, true); }
// Every box at rest and asleep: what a settled level costs.
void BM_PhysicsStepSettled(benchmark::State& state) { runYard(state, false); }

BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PhysicsStepSettled)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
