/*
 * Scrolls a column of number cells by one value, offsetY, which is zero with cell 0 in the middle
 * and falls by a cell height for each cell after it. A finger's moves change the offset directly,
 * and its release may leave a speed. update() turns that speed into movement and settles the
 * wheel; draw() places the cells and getIndex() reads the number from the same offset.
 */
#include "classes/widgets/Rollbar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "classes/widgets/MenuArt.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kFrame = 0;
constexpr int kClip = 1;
constexpr int kCentralCell = 3;
constexpr int kGlass = 4;
constexpr int kRunLength = 100;  // 99 numbers and a blank
constexpr int kLeadingBlanks = 2;

// The number a cell shows; 0 for a blank.
int cellNumber(int cell) {
  // After the two blanks, cell 2 shows 99 and cell 100 shows 1; cell 101 is blank and cell 102
  // starts again at 99.
  if (cell < kLeadingBlanks) return 0;
  const int inRun = (cell - kLeadingBlanks) % kRunLength;
  return inRun < kRunLength - 1 ? kRunLength - 1 - inRun : 0;
}

Ref<Text> makeCell(int number) {
  Ref<Text> cell =
      Text::createWithFontAndString(MenuArt::BIG_FONT, number > 0 ? std::to_string(number) : " ");
  cell->setAnchors(CENTER);
  cell->parentAnchor = CENTER;
  // Kept out of the ordinary drawing of children: draw() draws the few cells near the middle
  // itself, inside the clip window.
  cell->visible = false;
  return cell;
}

}  // namespace

Rollbar::Rollbar() {
  const int art = MenuArt::AGE_POPUP;
  const Vector frame = getQuadSize(art, kFrame);
  Ref<Image> left = Image::createWithResIDQuad(art, kFrame);
  Ref<Image> right = Image::createWithResIDQuad(art, kFrame);
  Ref<Image> glass = Image::createWithResIDQuad(art, kGlass);
  if (!left || !right || !glass) return;  // reported; the wheel stays empty
  left->parentAnchor = TOP | LEFT;
  right->setAnchors(TOP | RIGHT);
  right->parentAnchor = TOP | RIGHT;
  right->scaleX = -1;
  addChild(left.get());
  addChild(right.get());
  width = 2 * frame.x;
  height = frame.y;

  const Vector origin = getQuadOffset(art, kFrame);
  const Vector glassOffset = vectSub(getQuadOffset(art, kGlass), origin);
  glass->setPosition(glassOffset);
  glass->parentAnchor = TOP | LEFT;
  glass->visible = false;
  addChild(glass.get());
  scrollTop = glass.get();

  elements.reserve(CELLS_COUNT);
  for (int i = 0; i < CELLS_COUNT; ++i) {
    Ref<Text> cell = makeCell(cellNumber(i));
    addChild(cell.get());
    elements.push_back(cell.get());
  }
  // At least one pixel, because offsets are divided by it.
  centralCellHeight = std::max(1.0f, getQuadSize(art, kCentralCell).y);
  halfVisibleCount =
      static_cast<int>(std::ceil(getQuadSize(art, kGlass).y * 0.5f / centralCellHeight));
  offsetY = offsetForCell(MIDDLE_BLANK_CELL, centralCellHeight);
  oldOffsetY = offsetY;
  lastTouchY = -SCREEN_HEIGHT;
  clipOffset = vectSub(getQuadOffset(art, kClip), origin);
  clipSize = getQuadSize(art, kClip);
}

bool Rollbar::followsFinger() const { return lastTouchY > -SCREEN_HEIGHT; }

// The wheel is hit where it is drawn: its position fields are relative to
// its parent, touches come in screen coordinates.
bool Rollbar::onTouchDownXY(float touchX, float touchY) {
  if (touchX < drawX || touchX > drawX + width || touchY < drawY || touchY > drawY + height) {
    return false;
  }
  lastTouchY = touchY;
  preLastTouchY = touchY;
  lastMoveSpeed = 0;
  speedY = 0;
  manualMode = true;
  return true;
}

bool Rollbar::onTouchMoveXY(float /*touchX*/, float touchY) {
  // The speed is divided by the last frame's time, so a move before any update is refused;
  // lastTouchY stays, and the next move takes in its distance.
  if (!followsFinger() || lastTimeDelta <= 0) return false;
  preLastTouchY = lastTouchY;
  const double d = static_cast<float>(touchY - lastTouchY);
  lastTouchY = touchY;
  oldOffsetY = offsetY;
  offsetY += d;
  lastMoveSpeed = d / lastTimeDelta;
  speedY = 0;
  return true;
}

bool Rollbar::onTouchUpXY(float /*touchX*/, float /*touchY*/) {
  manualMode = false;
  if (!followsFinger()) return false;
  // Equal after a tap, or when the last move kept the same height: the wheel is then released
  // without a fling.
  if (preLastTouchY != lastTouchY) {
    speedY = 2 * lastMoveSpeed;
  } else {
    lastMoveSpeed = 0;
    speedY = 0;
  }
  lastTouchY = -SCREEN_HEIGHT;
  return true;
}

void Rollbar::update(float dt) {
  BaseElement::update(dt);
  lastTimeDelta = dt;
  oldOffsetY = offsetY;
  offsetY += speedY * dt;
  const double ch = centralCellHeight;
  // The distance past the nearest cell, within half a cell either way. With cells 40 high and an
  // offset of -1010, the remainder 30 becomes -10, so the speed grows toward -1000, cell 25.
  double r = offsetY - ch * std::floor(offsetY / ch);
  if (r > ch / 2) r -= ch;
  if (!manualMode) speedY -= r / cellBounceSpeed;
  speedY *= std::max(static_cast<double>(minFriction), 1.0 - friction * dt);
  const int index = getIndex();
  // Young ages pass a little faster, so a flick does not stop on them by chance.
  if (index >= 1 && index <= 19) speedY *= 1.06;
  if (manualMode) return;
  const double top = offsetY + halfVisibleCount * ch;
  // Nearer the start than halfVisibleCount cells, the offset is pulled back in proportion to the
  // excess.
  if (top > 0) offsetY -= top * boundReturnSpeed * dt;
  const double bottom = -(CELLS_COUNT - halfVisibleCount + 1) * ch - offsetY;
  if (bottom > 0) offsetY += bottom * boundReturnSpeed * dt;
}

void Rollbar::draw() {
  BaseElement::draw();
  gl().enable(GL_SCISSOR_TEST);
  setScissorRectangle(drawX + clipOffset.x, drawY + clipOffset.y, clipSize.x, clipSize.y);
  const double ch = centralCellHeight;
  const int k = static_cast<int>(offsetY / ch);
  for (int j = -1 - halfVisibleCount; j <= halfVisibleCount; ++j) {
    // Dividing drops the fraction toward zero: at -1001.25 cell heights k is -1001, so j = 0 draws
    // cell 1001 a quarter cell above the middle.
    const int cell = j - k;
    if (cell < 0 || cell >= static_cast<int>(elements.size())) continue;
    elements[cell]->y = static_cast<float>(j * ch + (offsetY - k * ch));
    elements[cell]->draw();
  }
  gl().disable(GL_SCISSOR_TEST);
  if (scrollTop != nullptr) scrollTop->draw();
}

// The cell in the middle of the wheel is the one the offset has scrolled to.
int Rollbar::getIndex() const {
  const int middle = static_cast<int>(std::lround(-offsetY / centralCellHeight));
  return wrapIndex(kRunLength - middle);
}

int Rollbar::wrapIndex(int n) {
  // Cells past 2000 count as blank. Otherwise whole runs are added: the middle cell 1001 gives
  // -901, which becomes -1, no choice.
  if (n < -(CELLS_COUNT - kLeadingBlanks) + kRunLength) return -1;
  while (n < -1) n += kRunLength;
  return n;
}
