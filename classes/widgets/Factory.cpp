/*
 * Assembles buttons, mirrored pictures and backgrounds from atlas quads. The plain button makers
 * pass through one function that sets pictures, touch zone and delegate, while the round button is
 * put together separately. Mirrored pictures share a helper that hangs flipped copies of one quad
 * on a parent's anchor point. Each call builds new elements and hands them to the caller, with no
 * state kept between calls.
 */
#include "classes/widgets/Factory.h"

#include "classes/widgets/MenuArt.h"
#include "classes/widgets/QuadPictures.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/TiledImage.h"

namespace {

constexpr float kTouchGrowth = 10;

// A copy of the quad at the parent's anchor point, mirrored on the axes asked.
Ref<BaseElement> mirroredCopy(int res, int quad, int parentAnchor, int anchor, bool mirrorX,
                              bool mirrorY) {
  Ref<BaseElement> copy = quadPicture(res, quad);
  copy->parentAnchor = static_cast<int8_t>(parentAnchor);
  copy->anchor = static_cast<int8_t>(anchor);
  // A negative scale flips the picture; the anchor still decides which corner or edge of its box
  // meets the parent's point.
  copy->scaleX = mirrorX ? -1 : 1;
  copy->scaleY = mirrorY ? -1 : 1;
  return copy;
}

}  // namespace

Ref<GenericButton> Factory::createBackButton() {
  constexpr int kUp = 24;
  constexpr int kDown = 25;
  Ref<GenericButton> button = createButtonWithResQuad1Quad2(MenuArt::GALLERY, kUp, kDown);
  setElementPositionWithQuadOffset(button.get(), MenuArt::GALLERY, kUp);
  // The shift is added after the quad offset has placed the button, since placing it later would
  // overwrite y.
  if (IS_TALL_SCREEN) button->y += 176;
  return button;
}

Ref<GenericButton> Factory::createButtonWithResQuad1Quad2(int res, int quad1, int quad2) {
  return createButtonWithImageQuad1Quad2ScaleIDDelegate(res, quad1, quad2, false, 0, nullptr);
}

// The pictures are centred on the button, not on its corner: the touch zone
// is the button's box, so a picture hanging off its corner could not be hit
// where it shows.
Ref<GenericButton> Factory::createButtonWithImageQuad1Quad2ScaleIDDelegate(
    int res, int quad1, int quad2, bool scale, int buttonID, ButtonDelegate* delegate) {
  Ref<BaseElement> up = quadPicture(res, quad1);
  Ref<BaseElement> down = quadPicture(res, quad2);
  // Only the pressed picture grows; the button's touch zone does not depend on this flag.
  if (scale) down->setScale(1.2f);
  Ref<GenericButton> button = create<GenericButton>(up.get(), down.get(), buttonID);
  up->setAnchors(CENTER);
  down->setAnchors(CENTER);
  button->setTouchIncreaseLeftRightTopBottom(kTouchGrowth, kTouchGrowth, kTouchGrowth,
                                             kTouchGrowth);
  button->setDelegate(delegate);
  return button;
}

Ref<GenericButton> Factory::createRoundPopupButtonWithResQuadIDDelegate(int res, int quad,
                                                                        int buttonID,
                                                                        ButtonDelegate* delegate) {
  // The icon's index fixes both backings: icon 10 takes backing 9 when up and 8 when down, so quad
  // must be at least 2. Unlike the image buttons, this one gets no added touch margin here.
  Ref<GenericButton> button =
      create<GenericButton>(quadPictureWithIcon(res, quad - 1, quad).get(),
                            quadPictureWithIcon(res, quad - 2, quad).get(), buttonID);
  button->setDelegate(delegate);
  return button;
}

Ref<BaseElement> Factory::createImageWithQuarterQuad(int res, int quad) {
  Ref<BaseElement> element = create<BaseElement>();
  // Each copy is anchored by the corner that touches the centre: the unflipped one hangs by its
  // bottom right and so fills the top left quarter. The other three are flipped towards it on one
  // axis or both.
  element->addChild(mirroredCopy(res, quad, CENTER, RIGHT | BOTTOM, false, false).get());
  element->addChild(mirroredCopy(res, quad, CENTER, LEFT | BOTTOM, true, false).get());
  element->addChild(mirroredCopy(res, quad, CENTER, RIGHT | TOP, false, true).get());
  element->addChild(mirroredCopy(res, quad, CENTER, LEFT | TOP, true, true).get());
  const Vector size = getQuadSize(res, quad);
  // The parent needs the full size for its centre to fall on the seam: a 50 x 40 quad gives 100 x
  // 80, whose centre (50, 40) leaves the first copy starting at (0, 0).
  element->setSize({2 * size.x, 2 * size.y});
  return element;
}

Ref<BaseElement> Factory::createImageWithLeftPartQuad(int res, int quad) {
  Ref<BaseElement> element = create<BaseElement>();
  // The two halves meet at the middle of the top edge, so only the width is doubled.
  element->addChild(mirroredCopy(res, quad, TOP | HCENTER, TOP | RIGHT, false, false).get());
  element->addChild(mirroredCopy(res, quad, TOP | HCENTER, TOP | LEFT, true, false).get());
  const Vector size = getQuadSize(res, quad);
  element->setSize({2 * size.x, size.y});
  return element;
}

Ref<BaseElement> Factory::createBackgroundWithResQuadPattern(int res, int quad, int pattern) {
  Ref<BaseElement> background = quadPicture(res, quad);
  // An empty element has no size, and dividing by it would give an infinite scale.
  if (background->width > 0 && background->height > 0) {
    background->scaleX = SCREEN_WIDTH / background->width;
    background->scaleY = SCREEN_HEIGHT / background->height;
  }
  // Stretched from its top-left corner, which stays at the screen's.
  background->rotationCenterX = -background->width / 2;
  // The pivot is counted from the element's centre, so minus half the size is the top-left corner:
  // a quad 160 wide on a screen of 320 gets scale 2 and pivot -80, and grows only to the right.
  background->rotationCenterY = -background->height / 2;
  background->setAnchors(TOP | LEFT);
  // The tiles added below already have the screen's size; with the scale passed on, they would be
  // stretched a second time.
  background->passTransformationsToChilds = false;
  if (pattern == -1) return background;
  Ref<TiledImage> tiles = Image::createWithResIDQuad<TiledImage>(res, pattern);
  // Without the pattern picture the plain background is still returned.
  if (!tiles) return background;
  tiles->setSize({SCREEN_WIDTH, SCREEN_HEIGHT});
  tiles->setAnchors(TOP | LEFT);
  tiles->color = RGBAColor{0.1f, 0.1f, 0.1f, 0.1f};
  background->addChild(tiles.get());
  return background;
}
