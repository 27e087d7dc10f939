/*
 * Assembles a frame from three quads by mirroring and stretching them, so one corner and two edge
 * pictures serve all four corners and sides. createWithWidthHeight sizes a plain element, places
 * the corners, then hands their reach to addSides, which fills the gaps between them. The parts
 * become children of that element, so they follow it when it is moved, faded or scaled.
 */
#include "classes/level/effects/BoundsAnimations.h"

#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/StretchableImage.h"

namespace {

// A part of the frame hanging from the frame's top-left corner; null when
// its picture is missing.
template <class T>
Ref<T> framePart(BaseElement* frame, int quad) {
  // A missing picture leaves out this part alone; callers must test the result before placing it.
  Ref<T> part = Image::createWithResIDQuad<T>(BoundsAnimations::RESOURCE, quad);
  if (part) {
    part->parentAnchor = LEFT | TOP;
    frame->addChild(part);
  }
  return part;
}

// Flips the sign instead of writing -1, so a part keeps whatever size its scale already gave it.
void mirror(BaseElement* part, bool inX, bool inY) {
  if (inX) part->scaleX = -part->scaleX;
  if (inY) part->scaleY = -part->scaleY;
}

void addCorners(BaseElement* frame, float w, float h) {
  const Vector o = getQuadOffset(BoundsAnimations::RESOURCE, BoundsAnimations::CORNER_QUAD);
  const Vector size = getQuadSize(BoundsAnimations::RESOURCE, BoundsAnimations::CORNER_QUAD);
  // The offset is taken off again so that the far margin equals the near one: with w 100, a corner
  // 20 wide and an offset of 5, it starts at 75 and ends at 95.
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

// The edges between the corners: left, right (quad 5, running down), top,
// bottom (quad 4, running across); the far ones mirrored about their own
// inner side.
void addSides(BaseElement* frame, float w, float h, float cornerW, float cornerH) {
  const struct {
    bool vertical;
    bool far;
  } sides[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  for (const auto& side : sides) {
    const int quad = side.vertical ? BoundsAnimations::VERTICAL_EDGE_QUAD
                                   : BoundsAnimations::HORIZONTAL_EDGE_QUAD;
    Ref<StretchableImage> edge = framePart<StretchableImage>(frame, quad);
    if (!edge) {
      continue;
    }
    // The pivot moves from the part's centre to its left or top side, so mirroring swings the
    // picture over that line and back into the frame.
    if (side.far) {
      (side.vertical ? edge->rotationCenterX : edge->rotationCenterY) =
          -(side.vertical ? edge->width : edge->height) / 2;
    }
    setElementPositionWithQuadOffset(edge, BoundsAnimations::RESOURCE, quad);
    if (side.vertical) {
      // The near offset is measured from the far side instead. With w 100, an offset of 3 and an
      // edge 10 wide, x becomes 97, and the mirrored picture covers 87 to 97.
      if (side.far) edge->x = w - edge->x;
      // Only the length along the side is stretched; the thickness stays that of the quad. A
      // height of 200 with corners reaching 25 leaves 150.
      edge->height = h - 2 * cornerH;
    } else {
      if (side.far) edge->y = h - edge->y;
      edge->width = w - 2 * cornerW;
    }
    if (side.far) {
      mirror(edge, side.vertical, !side.vertical);
    }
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
  // A corner's reach is its offset plus its size, the distance from the frame's border to where
  // the edge may begin.
  addSides(frame, fw, fh, size.x + o.x, size.y + o.y);
  return frame;
}
