/*
 * Builds a record-like disc from mirrored copies of a few pictures, sizes and places them, and
 * draws them in layers. The label and handles are children and turn with the element, while the
 * body quarters, sheen and centre cap are drawn by draw() itself at absolute positions. setSize
 * sets the scales and the pixel radius, then calls updateChildPositions, which reads both; after a
 * change of x or y alone, updateChildPositions has to be called again. Discs reach one another
 * through circlesArray, whose order is the pile order, and compare their contained lists to decide
 * which covered rims show through.
 */
#include "classes/level/mechanisms/RotatedCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/support/GLDrawer.h"

namespace {

constexpr int kQuarter = 0;
constexpr int kHighlight = 1;
constexpr int kLabel = 2;
constexpr int kCentre = 3;
constexpr int kLitHandle = 4;
constexpr int kHandle = 5;
constexpr float kLeastLabelScale = 0.4f;
constexpr float kLeastHandleScale = 0.75f;
constexpr RGBAColor kFaintRim{1, 1, 1, 0.2f};

float scale() { return static_cast<float>(deviceScale()); }
int rimVertices() { return deviceScale() == 1 ? 51 : 81; }

// Takes null because part() gives null for a missing picture; callers can then test one picture of
// a group and pass the others unchecked.
void placeAt(Image* image, float atX, float atY) {
  if (image == nullptr) return;
  image->x = atX;
  image->y = atY;
}

}  // namespace

RotatedCircle::RotatedCircle() {
  // The disc's colour must not spread to the children by itself: draw() copies it by hand to
  // chosen parts, which leaves the label and the lit handles with their own colours.
  passColorToChilds = false;
  vinilStickerL = part(kLabel, RIGHT | VCENTER, 1, 1);
  vinilStickerR = part(kLabel, RIGHT | VCENTER, -1, 1);
  for (Image* label : {vinilStickerL.get(), vinilStickerR.get()}) {
    if (label == nullptr) continue;
    // Anchored to the middle of its parent, the label follows the disc without a position of its
    // own, so updateChildPositions leaves it out.
    label->parentAnchor = CENTER;
    label->rotationCenterX = label->width / 2;  // turns about the disc's centre
  }
  vinilActiveControllerL = part(kLitHandle, CENTER, 1, 1);
  vinilActiveControllerR = part(kLitHandle, CENTER, 1, 1);
  vinilControllerL = part(kHandle, CENTER, 1, 1);
  vinilControllerR = part(kHandle, CENTER, 1, 1);
  // One handle picture serves both sides, turned a quarter circle one way for the left and the
  // other way for the right.
  for (Image* left : {vinilActiveControllerL.get(), vinilControllerL.get()}) {
    if (left != nullptr) left->rotation = 90;
  }
  for (Image* right : {vinilActiveControllerR.get(), vinilControllerR.get()}) {
    if (right != nullptr) right->rotation = -90;
  }
  // These six become children, so they inherit the disc's rotation when BaseElement::draw runs.
  for (Image* child :
       {vinilStickerL.get(), vinilStickerR.get(), vinilActiveControllerL.get(),
        vinilActiveControllerR.get(), vinilControllerL.get(), vinilControllerR.get()}) {
    if (child != nullptr) addChild(child);
  }
  setIsLeftControllerActive(false);
  setIsRightControllerActive(false);
  // The parts from here on are not added as children. They stay unturned, and they appear only
  // because draw() names them.
  vinilCenter = part(kCentre, CENTER, 1, 1);
  vinilHighlightL = part(kHighlight, RIGHT | TOP, 1, 1);
  vinilHighlightR = part(kHighlight, LEFT | TOP, -1, 1);
  vinilBL = part(kQuarter, RIGHT | TOP, 1, 1);
  vinilBR = part(kQuarter, LEFT | TOP, -1, 1);
  vinilTL = part(kQuarter, RIGHT | BOTTOM, 1, -1);
  vinilTR = part(kQuarter, LEFT | BOTTOM, -1, -1);
}

// A part of the record; a mirrored part keeps its mirroring through every
// later scaling.
Ref<Image> RotatedCircle::part(int quad, int anchorFlags, float mirrorX, float mirrorY) {
  Ref<Image> image = Image::createWithResIDQuad(RESOURCE, quad);
  if (!image) return nullptr;
  image->anchor = static_cast<int8_t>(anchorFlags);
  image->scaleX = mirrorX;
  image->scaleY = mirrorY;
  return image;
}

// The scales have to be set before updateChildPositions runs, since its offsets are worked out
// from them and from sizeInPixels.
void RotatedCircle::setSize(float newSize) {
  size = newSize;
  const float k = size / PICTURE_SIZE;
  // A mirrored part is stored as a negative scale, so only the magnitude may change: scaling -1 by
  // 0.5 gives -0.5, where a plain assignment would flip the part back.
  auto scaleKeepingMirror = [](Image* image, float by) {
    if (image == nullptr) return;
    image->scaleX = std::copysign(by, image->scaleX);
    image->scaleY = std::copysign(by, image->scaleY);
  };
  for (Image* image : {vinilHighlightL.get(), vinilHighlightR.get(), vinilTL.get(), vinilTR.get(),
                       vinilBL.get(), vinilBR.get()}) {
    scaleKeepingMirror(image, k);
  }
  // Small discs keep a readable label and handles that can be grabbed: size 40 gives k = 0.25, but
  // the label stays at 0.4 and the handles at 0.75.
  const float label = std::max(k, kLeastLabelScale);
  scaleKeepingMirror(vinilStickerL.get(), label);
  scaleKeepingMirror(vinilStickerR.get(), label);
  for (Image* handle : {vinilControllerL.get(), vinilControllerR.get(),
                        vinilActiveControllerL.get(), vinilActiveControllerR.get()}) {
    scaleKeepingMirror(handle, std::max(k, kLeastHandleScale));
  }
  // The cap follows the label at half the rate: a label scale of 0.5 gives a cap scale of 0.75,
  // and 0.4 gives 0.7.
  if (vinilCenter) vinilCenter->setScale((1 + label) / 2);
  // Without its pictures the disc still turns what lies on it.
  sizeInPixels = vinilHighlightL ? vinilHighlightL->width * k : size * scale();
  updateChildPositions();
}

void RotatedCircle::updateChildPositions() {
  placeAt(vinilCenter.get(), x, y);
  if (vinilHighlightL) {
    // Scaling works about a picture's own middle, which pulls its inner edge away from the disc's
    // centre. The shift closes that gap: 200 wide at scale 0.5 needs 200 / 2 * 0.5 = 50. The left
    // sheen is measured because its scales are positive; a mirrored one would give 1 + 0.5 instead
    // of 1 - 0.5.
    const float hx = vinilHighlightL->width / 2 * (1 - vinilHighlightL->scaleX);
    const float hy = vinilHighlightL->height / 2 * (1 - vinilHighlightL->scaleY);
    placeAt(vinilHighlightL.get(), x + hx, y - hy);
    placeAt(vinilHighlightR.get(), x - hx, y - hy);
  }
  if (vinilBL) {
    // The same correction for the four quarters, measured on the bottom left one because it is
    // mirrored on neither axis. The signs move each quarter towards the centre.
    const float qx = vinilBL->width / 2 * (1 - vinilBL->scaleX);
    const float qy = vinilBL->height / 2 * (1 - vinilBL->scaleY);
    placeAt(vinilBL.get(), x + qx, y - qy);
    placeAt(vinilTL.get(), x + qx, y + qy);
    placeAt(vinilBR.get(), x - qx, y - qy);
    placeAt(vinilTR.get(), x - qx, y + qy);
  }
  if (vinilControllerL) {
    // Distance of the handles from the centre: the rim less an inset that shrinks as the disc
    // grows (19.5 at size 100, 17.7 at size 160, times the device scale), plus a share of the
    // handle's width that makes up for its being scaled below 1.
    const float e = sizeInPixels - (22.5f - 0.03f * size) * scale() +
                    (1 - handleScale()) * vinilControllerL->width / 2;
    placeAt(vinilControllerL.get(), x - e, y);
    placeAt(vinilControllerR.get(), x + e, y);
    placeAt(vinilActiveControllerL.get(), x - e, y);
    placeAt(vinilActiveControllerR.get(), x + e, y);
  }
}

float RotatedCircle::handleScale() const {
  return vinilControllerL ? std::fabs(vinilControllerL->scaleX) : 1;
}

float RotatedCircle::highlightScale() const {
  return vinilHighlightL ? std::fabs(vinilHighlightL->scaleX) : 1;
}

void RotatedCircle::setHasOneHandle(bool one) {
  // The left handle's visibility is the sole record of this setting, so hiding that handle for
  // another reason also makes hasOneHandle answer true. Without the picture the answer is false.
  if (vinilControllerL) vinilControllerL->visible = !one;
}

bool RotatedCircle::hasOneHandle() const { return vinilControllerL && !vinilControllerL->visible; }

void RotatedCircle::setIsLeftControllerActive(bool active) {
  if (vinilActiveControllerL) vinilActiveControllerL->visible = active;
}

void RotatedCircle::setIsRightControllerActive(bool active) {
  if (vinilActiveControllerR) vinilActiveControllerR->visible = active;
}

bool RotatedCircle::isLeftControllerActive() const {
  return vinilActiveControllerL && vinilActiveControllerL->visible;
}

bool RotatedCircle::isRightControllerActive() const {
  return vinilActiveControllerR && vinilActiveControllerR->visible;
}

// --- Overlaps --------------------------------------------------------------------------------

bool RotatedCircle::containsSameObjectWithCircle(const RotatedCircle& other) const {
  // Place and size are compared, not just identity, because a copy from copyForFront shares the
  // contained list and would otherwise match on everything in it.
  if (other.x == x && other.y == y && other.size == size) return false;
  for (Object* object : *containedObjects) {
    if (object != nullptr && other.containedObjects->getObjectIndex(object) != -1) return true;
  }
  return false;
}

bool RotatedCircle::containsSameObjectWithAnotherCircle() const {
  if (circlesArray == nullptr) return false;
  for (Object* object : *circlesArray) {
    auto* other = dynamic_cast<RotatedCircle*>(object);
    // The cast gives null for an empty slot or another kind of object, and such entries are passed
    // over.
    if (other != nullptr && other != this && containsSameObjectWithCircle(*other)) return true;
  }
  return false;
}

Ref<RotatedCircle> RotatedCircle::copyForFront() const {
  Ref<RotatedCircle> copy = create();
  copy->anchor = anchor;
  copy->x = x;
  copy->y = y;
  copy->rotation = rotation;
  copy->circlesArray = circlesArray;
  // Both discs now hold the same list object, so what is added to or removed from one is seen by
  // the other.
  copy->containedObjects = containedObjects;
  // The handle points are first taken level with the centre and then turned with the disc. For
  // size 100 at (200, 200) on device scale 1 they start as (100, 200) and (300, 200).
  const float reach = size * scale();
  const double turn = rotation * std::numbers::pi / 180.0;
  const Vector centre{x, y};
  copy->handle1 = vectRotateAround(Vector{x - reach, y}, turn, centre);
  copy->handle2 = vectRotateAround(Vector{x + reach, y}, turn, centre);
  // Comes after x and y, because setSize also places the parts round the current position.
  copy->setSize(size);
  copy->setHasOneHandle(hasOneHandle());
  for (Image* handle : {copy->vinilControllerL.get(), copy->vinilControllerR.get()}) {
    if (handle != nullptr) handle->visible = false;
  }
  return copy;
}

// --- Drawing ---------------------------------------------------------------------------------

void RotatedCircle::draw() {
  // The ring goes first so that the body covers its inner edge.
  if (isLeftControllerActive() || isRightControllerActive()) drawHeldRing();
  // The non-child parts and the plain handles take the disc's colour here on every draw, so a fade
  // of the disc reaches them.
  for (Image* image :
       {vinilHighlightL.get(), vinilHighlightR.get(), vinilControllerL.get(),
        vinilControllerR.get(), vinilTL.get(), vinilTR.get(), vinilBL.get(), vinilBR.get()}) {
    if (image != nullptr) image->color = color;
  }
  for (Image* quarter : {vinilTL.get(), vinilTR.get(), vinilBL.get(), vinilBR.get()}) {
    if (quarter != nullptr) quarter->draw();
  }
  drawLowerRims();
  // drawLowerRims can leave texturing off and another blend mode set; the sheen and the children
  // need both put back.
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
  for (Image* highlight : {vinilHighlightL.get(), vinilHighlightR.get()}) {
    if (highlight != nullptr) highlight->draw();
  }
  BaseElement::draw();
  if (vinilCenter) vinilCenter->draw();
}

// A white ring round the rim while a handle is held, behind the body.
void RotatedCircle::drawHeldRing() {
  // The ring follows the handles' scale: on device scale 1 with handles at 0.75 it lies 1.5
  // outside the rim.
  const float k = handleScale();
  gl().disable(GL_TEXTURE_2D);
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawAntialiasedCurve2(x, y, sizeInPixels + 2 * scale() * k, 0,
                        2 * static_cast<float>(std::numbers::pi), rimVertices(), 3 * scale() * k,
                        RGBAColor{1, 1, 1, color.a});
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
}

// The rims of the discs below this one that share an object with another
// disc show faintly where this disc covers them.
void RotatedCircle::drawLowerRims() {
  if (circlesArray == nullptr) return;
  // Discs before this one in the array lie below it. A disc that is not in the array gets index
  // -1, and the loop then does nothing.
  const int own = circlesArray->getObjectIndex(this);
  gl().disable(GL_TEXTURE_2D);
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (int i = 0; i < own; ++i) {
    // Each lower disc is checked against the whole array on every draw, so the cost grows with the
    // number of discs and of the objects on them.
    auto* lower = circlesArray->objectAs<RotatedCircle>(i);
    if (lower == nullptr || lower == this || !lower->containsSameObjectWithAnotherCircle())
      continue;
    drawCircleIntersection(x, y, sizeInPixels, lower->x, lower->y, lower->sizeInPixels,
                           3.5f * scale() * lower->highlightScale(), rimVertices(), kFaintRim);
  }
}
