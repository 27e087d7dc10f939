#pragma once

#include <array>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/visual/Image.h"

// The small mist clouds that dress a ghost's forms and the candy inside a
// ghost bubble. Every cloud breathes between two scales while it drifts one
// unit (times the device scale) either side of its place, on a looping
// timeline 0 of four steps.
class GhostClouds {
public:
  static constexpr int RESOURCE = 182;

  // One cloud: its quad, its place from the owner's point (base-phone units),
  // the scales a, b, c of the breath, the seconds of each step, the drift
  // direction (each +1 or -1) and whether the quad's trimmed margins are
  // restored.
  struct Row {
    int quad;
    Vector offset;
    float a, b, c;
    float step;
    Vector drift;
    bool restoreCut;
  };

  // The five clouds round a ghost bubble and round the candy it carries:
  // three behind (untrimmed), two in front; the last one is turned to 350.
  static const std::array<Row, 5>& bubbleRows();
  // Adds the five bubble clouds to `owner` round `origin` in their order and
  // answers the three back ones.
  static std::array<Ref<Image>, 3> addBubbleClouds(BaseElement* owner, Vector origin,
                                                   bool onParentCentre);

  // The cloud of `row` placed at `origin` plus the row's offset (times the
  // device scale), anchored at its centre, added to `owner` and bobbing.
  // With `onParentCentre` the place is taken from the owner's centre
  // (parent anchor CENTER) instead of the level. Null when the cloud
  // picture is missing.
  static Ref<Image> addCloud(BaseElement* owner, const Row& row, Vector origin,
                             bool onParentCentre = false);
  // The same cloud placed at `place` itself (the row's offset is not used).
  static Ref<Image> addCloudAt(BaseElement* owner, const Row& row, Vector place,
                               bool onParentCentre);
};
