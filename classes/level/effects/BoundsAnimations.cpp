#include "classes/level/effects/BoundsAnimations.h"

#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/StretchableImage.h"

namespace {

// A part of the frame hanging from the frame's top-left corner; null when
// its picture is missing.
template <class T>
Ref<T> framePart(BaseElement* frame, int quad) {
  Ref<T> part = Image::createWithResIDQuad<T>(BoundsAnimations::RESOURCE, quad);
  if (part) {
    part->parentAnchor = LEFT | TOP;
    frame->addChild(part);
  }
  return part;
}

void mirror(BaseElement* part, bool inX, bool inY) {
  if (inX) part->scaleX = -part->scaleX;
  if (inY) part->scaleY = -part->scaleY;
}

void addCorners(BaseElement* frame, float w, float h) {
  const Vector o = getQuadOffset(BoundsAnimations::RESOURCE, BoundsAnimations::CORNER_QUAD);
  const Vector size = getQuadSize(BoundsAnimations::RESOURCE, BoundsAnimations::CORNER_QUAD);
  const float right = w - size.x - o.x;
  const float bottom = h - size.y - o.y;
  const struct {
    Vector at;
    bool mirrorX;
    bool mirrorY;
  } corners[] = {{{o.x, o.y}, false, false},
                 {{right, o.y}, true, false},
                 {{o.x, bottom}, false, true},
                 {{right, bottom}, true, true}};
  for (const auto& corner : corners) {
    Ref<Image> part = framePart<Image>(frame, BoundsAnimations::CORNER_QUAD);
    if (part) {
      part->setPosition(corner.at);
      mirror(part, corner.mirrorX, corner.mirrorY);
    }
  }
}

void addSides(BaseElement* frame, float w, float h, float cornerW, float cornerH) {
  const int vertical = BoundsAnimations::VERTICAL_EDGE_QUAD;
  const int horizontal = BoundsAnimations::HORIZONTAL_EDGE_QUAD;
  if (Ref<StretchableImage> left = framePart<StretchableImage>(frame, vertical)) {
    setElementPositionWithQuadOffset(left, BoundsAnimations::RESOURCE, vertical);
    left->height = h - 2 * cornerH;
  }
  if (Ref<StretchableImage> right = framePart<StretchableImage>(frame, vertical)) {
    right->rotationCenterX = -right->width / 2;
    setElementPositionWithQuadOffset(right, BoundsAnimations::RESOURCE, vertical);
    right->x = w - right->x;
    right->height = h - 2 * cornerH;
    mirror(right, true, false);
  }
  if (Ref<StretchableImage> top = framePart<StretchableImage>(frame, horizontal)) {
    setElementPositionWithQuadOffset(top, BoundsAnimations::RESOURCE, horizontal);
    top->width = w - 2 * cornerW;
  }
  if (Ref<StretchableImage> bottom = framePart<StretchableImage>(frame, horizontal)) {
    bottom->rotationCenterY = -bottom->height / 2;
    setElementPositionWithQuadOffset(bottom, BoundsAnimations::RESOURCE, horizontal);
    bottom->y = h - bottom->y;
    bottom->width = w - 2 * cornerW;
    mirror(bottom, false, true);
  }
}

}  // namespace

Ref<BaseElement> BoundsAnimations::createWithWidthHeight(int w, int h) {
  Ref<BaseElement> frame = create<BaseElement>();
  const auto fw = static_cast<float>(w);
  const auto fh = static_cast<float>(h);
  frame->setSize(Vector{fw, fh});
  addCorners(frame, fw, fh);
  const Vector o = getQuadOffset(RESOURCE, CORNER_QUAD);
  const Vector size = getQuadSize(RESOURCE, CORNER_QUAD);
  addSides(frame, fw, fh, size.x + o.x, size.y + o.y);
  return frame;
}
