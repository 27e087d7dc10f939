#include <benchmark/benchmark.h>

#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kGroups = 10;
constexpr int kLeavesPerGroup = 99;
constexpr int kElements = 1 + kGroups + kGroups * kLeavesPerGroup;  // 1001

// A replaying timeline that moves the element back and forth; `transformed`
// adds rotation and colour tracks, so the element pushes a matrix and tints.
Ref<Timeline> leafTimeline(bool transformed) {
  Ref<Timeline> t = Timeline::createWithMaxKeyFramesOnTrack(3);
  t->setTimelineLoopType(TIMELINE_REPLAY);
  t->addKeyFrame(KeyFrame::makePosition(0, 0, 0, FRAME_TRANSITION_LINEAR));
  t->addKeyFrame(KeyFrame::makePosition(0.7f, 40, 20, FRAME_TRANSITION_EASE_IN));
  t->addKeyFrame(KeyFrame::makePosition(0.6f, 0, 0, FRAME_TRANSITION_EASE_OUT));
  if (transformed) {
    t->addKeyFrame(KeyFrame::makeRotation(0, 0, FRAME_TRANSITION_LINEAR));
    t->addKeyFrame(KeyFrame::makeRotation(1.3f, 360, FRAME_TRANSITION_LINEAR));
    t->addKeyFrame(KeyFrame::makeColor(0, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
    t->addKeyFrame(
        KeyFrame::makeColor(1.3f, RGBAColor{0.5f, 0.5f, 0.5f, 1}, FRAME_TRANSITION_LINEAR));
  }
  return t;
}

// A root with kGroups groups of kLeavesPerGroup animated leaves; every
// `transformedEvery`-th leaf (0: none) is rotated and tinted.
Ref<BaseElement> buildTree(int transformedEvery) {
  Ref<BaseElement> root = create<BaseElement>();
  int leafIndex = 0;
  for (int g = 0; g < kGroups; ++g) {
    Ref<BaseElement> group = create<BaseElement>();
    group->setAnchorParentAnchor(LEFT | TOP, LEFT | TOP);
    group->setSize({300, 40});
    root->addChild(group);
    for (int i = 0; i < kLeavesPerGroup; ++i, ++leafIndex) {
      Ref<BaseElement> leaf = create<BaseElement>();
      leaf->setAnchorParentAnchor(CENTER, LEFT | TOP);
      leaf->setSize({8, 8});
      const bool transformed = transformedEvery > 0 && leafIndex % transformedEvery == 0;
      leaf->addTimeline(leafTimeline(transformed));
      leaf->playTimeline(0);
      group->addChild(leaf);
    }
  }
  return root;
}

// One frame of the element tree: update by 1/60 s, then draw, against the
// recorder (no GL work). The counter is time per element per frame.
void BM_ElementTreeFrame(benchmark::State& state) {
  GLRecorder recorder;
  ScopedGL scoped(recorder);
  Ref<BaseElement> root = buildTree(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    root->update(1.0f / 60);
    root->draw();
  }
  state.counters["per_element"] = benchmark::Counter(
      kElements, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// 0: only moving elements (no GL calls); 4: every fourth leaf rotated and tinted.
BENCHMARK(BM_ElementTreeFrame)->Arg(0)->Arg(4);

}  // namespace
