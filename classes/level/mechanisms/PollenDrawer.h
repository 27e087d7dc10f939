#pragma once

#include <GLES/gl.h>

#include <vector>

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ImageMultiDrawer.h"

class Grab;

// The trail of softly pulsing pollen dots that marks the paths of the
// level's moving hooks. All dots of a level are one batch of quads, drawn
// with additive blending in one call; their colours go to one GL buffer.
class PollenDrawer : public BaseElement {
public:
  static constexpr int RESOURCE = 283;

  // One dot: where it was placed from and where it is, and its scale and
  // alpha, each moving towards a target and turning back at it.
  struct Pollen {
    int parentIndex = 0;  // the path point it was placed from
    float x = 0, y = 0;
    float scaleX = 0, scaleY = 0;
    float otherScaleX = 0, otherScaleY = 0;
    float targetScaleX = 0, targetScaleY = 0;
    float alpha = 0;
    float otherAlpha = 0;
    float targetAlpha = 0;
  };

  PollenDrawer();
  ~PollenDrawer() override;

  // Dots 13 (times the device scale) apart along the straight segment
  // between two points of the hook's path, each jittered by up to 2; no
  // more dots than one batch holds.
  void fillWithPolenFromPathIndexToPathIndexGrab(int from, int to, Grab* grab);
  // One dot at (x, y) of a random size, at a random phase of its pulse.
  void addPollenAtParentIndex(float x, float y, int parentIndex);

  // Pulses every dot between its low and high scales and alphas.
  void update(float delta) override;
  // Every dot in one draw call; nothing without dots.
  void draw() override;

  Ref<ImageMultiDrawer> drawer;  // null without the pollen picture
  int pollenCount = 0;
  std::vector<Pollen> pollens;
  std::vector<RGBAColor> colors;  // four per dot
  float qw = 0, qh = 0;           // a dot's quad size at scale 1
  GLuint colorsID = 0;

private:
  void writeQuad(int index, float width, float height);
};
