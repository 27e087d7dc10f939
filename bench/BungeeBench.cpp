// The rope as the level runs it, against the bare physics of the same rope
// in the same run: a step is the cut fade check, the integration of every
// part but the tail, 30 relaxation passes and the sampling of the drawn
// curve; the bare physics is only the integration and the passes. Drawing
// goes to the GL recorder, so it counts the rope's own work (the strip's
// vertices and colours) and not the driver's.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <span>

#include "bench/support/PairedTiming.h"
#include "classes/level/objects/Bungee.h"
#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

constexpr int ROPE_POINTS = 40;
constexpr float SEGMENT = 30;  // the segment length of a non-retina rope
constexpr float STEP = 0.016f;
constexpr double FRAME_SECONDS = 1.0 / 60;
// Steps after which a scene starts its swing again, so that it never comes
// to rest however long the benchmark runs.
constexpr int STEPS_PER_SWING = 600;

// Candies hanging on ropes of 40 parts from pinned anchors around them, the
// ropes slack so that the candy falls and swings. The scene integrates the
// candy, as the level does; the ropes integrate the rest.
class RopeScene {
public:
  explicit RopeScene(int ropes) : ropes_(ropes) { restart(); }
  ~RopeScene() { globalGravity = Vector{}; }

  // One step of the level: the candy, then each rope's own step.
  void step() {
    advance();
    for (const Ref<Bungee>& rope : ropes_) rope->update(STEP);
  }
  // The same positions but only the ropes' physics: no drawn curve.
  void stepBarePhysics() {
    advance();
    for (const Ref<Bungee>& rope : ropes_) {
      const std::span<const Ref<ConstraintedPoint>> all(rope->parts);
      integratePoints(all.first(all.size() - 1), STEP);
      relaxPoints(all, rope->relaxationTimes);
    }
  }
  void draw() {
    for (const Ref<Bungee>& rope : ropes_) rope->draw();
  }
  bool ready() const { return ropes_.front()->parts.size() == ROPE_POINTS; }

private:
  void advance() {
    if (++steps_ == STEPS_PER_SWING) restart();
    integratePointVerlet(*candy_, STEP);
  }

  void restart() {
    IS_RETINA = false;
    globalGravity = vect(0, 784);
    steps_ = 0;
    const Vector centre = vect(600, 600);
    candy_ = create<ConstraintedPoint>();
    candy_->pos = centre;
    const int count = static_cast<int>(ropes_.size());
    for (int r = 0; r < count; ++r) {
      // Anchors spread over the upper half, far less than a rope's length away.
      const float angle = 3.1415927f * (static_cast<float>(r) + 0.5f) / static_cast<float>(count);
      const float reach = SEGMENT * ROPE_POINTS * 0.6f;
      const Vector anchor =
          vect(centre.x - reach * std::cos(angle), centre.y - reach * std::sin(angle));
      ropes_[static_cast<size_t>(r)] = create<Bungee>(nullptr, anchor.x, anchor.y, candy_, centre.x,
                                                      centre.y, (ROPE_POINTS - 2) * SEGMENT);
      ropes_[static_cast<size_t>(r)]->bungeeAnchor->setPin(anchor);
    }
  }

  std::vector<Ref<Bungee>> ropes_;
  Ref<ConstraintedPoint> candy_;
  int steps_ = 0;
};

// One rope's step against the bare physics of a twin rope.
void BM_BungeeStepOverBarePhysics(benchmark::State& state) {
  RopeScene scene(1);
  RopeScene twin(1);
  if (!scene.ready()) {
    state.SkipWithError("the rope does not have the expected number of parts");
    return;
  }
  timeAgainstReference(
      state, [&] { scene.step(); }, [&] { twin.stepBarePhysics(); });
}
BENCHMARK(BM_BungeeStepOverBarePhysics)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One rope's step and drawing against the bare physics of a twin rope.
void BM_BungeeStepAndDrawOverBarePhysics(benchmark::State& state) {
  GLRecorder recorder;
  ScopedGL scoped(recorder);
  RopeScene scene(1);
  RopeScene twin(1);
  timeAgainstReference(
      state,
      [&] {
        scene.step();
        scene.draw();
      },
      [&] { twin.stepBarePhysics(); });
}
BENCHMARK(BM_BungeeStepAndDrawOverBarePhysics)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A busy level: six ropes on one candy, stepped and drawn. "frame_percent" is
// the median share of a 60 Hz frame this takes; "ratio" compares it with the
// six ropes' bare physics.
void BM_SixRopesSteppedAndDrawn(benchmark::State& state) {
  GLRecorder recorder;
  ScopedGL scoped(recorder);
  RopeScene scene(6);
  RopeScene twin(6);
  timeAgainstReference(
      state,
      [&] {
        scene.step();
        scene.draw();
      },
      [&] { twin.stepBarePhysics(); });
  state.counters["frame_percent"] = state.counters["subject_s"] / FRAME_SECONDS * 100;
}
BENCHMARK(BM_SixRopesSteppedAndDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
