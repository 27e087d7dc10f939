/*
 * Steps the cord once per frame and turns its stretch into movement of the parent. While the
 * handle is held, touches only record its wanted place in tailPos; update brings the head to the
 * parent, steps the rope, sets the dimming and then applies the pull. A shift of the parent
 * therefore reaches the rope's head in the next frame.
 */
#include "classes/level/objects/BungeeDrawer.h"

#include <algorithm>
#include <cmath>

#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/MenuArt.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Image.h"

namespace {

constexpr int kRopeTopQuad = 9;  // of the promo art: where the cord hangs from
constexpr float kFadeAlpha = 0.4f;

float cordStep() { return !IS_RETINA && !IS_IPAD ? 0.025f : 0.035f; }

float segment() { return IS_RETINA ? 60.0f : 30.0f; }

}  // namespace

float BungeeDrawer::closedParentY() {
  const float h = SCREEN_HEIGHT;
  // Negative, so the closed parent sits above y 0: a screen 480 high with none of the device flags
  // gives floor(-320 + 15) = -305.
  float closed = IS_IPAD ? std::floor(-h / 2 - (IS_RETINA ? 120 : 60))
                         : std::floor(-2 * h / 3 + (IS_RETINA ? 30 : 15));
  if (IS_TALL_SCREEN) closed += 176;
  return closed;
}

float BungeeDrawer::lowestParentY() { return byDevice(100, 200, 400); }

void BungeeDrawer::update(float dt) {
  BaseElement::update(dt);
  if (!bungee) return;
  followParent();
  stepCord();
  dimBehindParent();
  if (down) pullParent();
}

void BungeeDrawer::followParent() {
  if (parent == nullptr) return;
  // Placed now, not at the last draw: before its first draw the parent's
  // place is unknown, and a head jumping there would fold the cord.
  calculateTopLeft(parent);
  const Vector top = getQuadCenter(MenuArt::PROMO, kRopeTopQuad);
  const Vector anchor{parent->drawX + top.x, parent->drawY + top.y};
  bungee->bungeeAnchor->pos = anchor;
  bungee->bungeeAnchor->setPin(anchor);
}

void BungeeDrawer::stepCord() {
  ConstraintedPoint& handle = *bungee->tail;
  const float damping = byDevice(25, 50, 100);
  // The impulse works against the handle's velocity to calm its swing. The rope does not integrate
  // its tail, so that is done here, after the relaxation.
  handle.applyImpulseDelta(Vector{-handle.v.x / damping, -handle.v.y / damping}, cordStep());
  bungee->update(cordStep());
  handle.update(cordStep());
}

void BungeeDrawer::dimBehindParent() {
  if (!fadeElement || parent == nullptr) return;
  const float closed = closedParentY();
  // Alpha is 0 at the closed offset, 0.4 at y 0 and more below: with closed at -305, y 100 gives
  // about 0.53. The exact comparison holds because pullParent clamps to this same value.
  fadeElement->color.a = (1 - parent->y / closed) * kFadeAlpha;
  fadeElement->setEnabled(parent->y != closed);
}

// While held and stretched: a tug near the head's height presses the cord;
// otherwise the parent follows the stretch.
void BungeeDrawer::pullParent() {
  ConstraintedPoint& handle = *bungee->tail;
  handle.pos = tailPos;
  if (bungee->relaxed == 0 || bungee->parts.size() < 2 || parent == nullptr) return;
  const Vector head = bungee->parts[0]->pos;
  const Vector next = bungee->parts[1]->pos;
  const float d = std::hypot(next.x - head.x, next.y - head.y);
  const float h = std::fabs(handle.pos.y - head.y);
  if (h <= byDevice(20, 40, 80)) {
    // With a segment of 30 the tug needs a first segment longer than 45. Clearing down before
    // press keeps the later lift of the finger from reporting a second press.
    if (d > 1.5f * segment()) {
      down = false;
      press();
    }
    return;
  }
  // Only the excess over the rest length counts: 42 against 30 moves the parent 12 down with the
  // handle below the head, 12 up otherwise.
  const float move = handle.pos.y > head.y ? d - segment() : segment() - d;
  parent->y = std::clamp(parent->y + move, closedParentY(), lowestParentY());
}

void BungeeDrawer::press() { ButtonDelegate::reportPress(delegate.get(), bid); }

void BungeeDrawer::draw() {
  preDraw();
  if (bungee) {
    gl().disable(GL_TEXTURE_2D);
    gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    bungee->draw();
    gl().color4f(1, 1, 1, 1);
    gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl().enable(GL_TEXTURE_2D);
  }
  postDraw();
}

bool BungeeDrawer::onTouchDownXY(float touchX, float touchY) {
  const bool handled = BaseElement::onTouchDownXY(touchX, touchY);
  if (!bungee) return handled;
  const float k = byDevice(1, 2, 4);
  const Vector tail = bungee->tail->pos;
  const float left = tail.x - 35 * k;
  const float top = tail.y - 15 * k;
  const bool onHandle =
      touchX >= left && touchX < left + 70 * k && touchY >= top && touchY < top + 70 * k;
  if (!onHandle) return handled;
  down = true;
  if (fadeElement) fadeElement->setEnabled(true);
  dragStart = Vector{touchX, touchY};
  tailStart = tail;
  // Sets tailPos to the handle's present place; otherwise the next update would put it where the
  // last drag ended.
  onTouchMoveXY(touchX, touchY);
  return true;
}

bool BungeeDrawer::onTouchMoveXY(float touchX, float touchY) {
  const bool handled = BaseElement::onTouchMoveXY(touchX, touchY);
  if (!down) return handled;
  // Below the middle of the screen the handle follows at two thirds.
  const float f = touchY <= SCREEN_HEIGHT / 2 ? 1.0f : 0.6666667f;
  tailPos =
      Vector{tailStart.x + f * (touchX - dragStart.x), tailStart.y + f * (touchY - dragStart.y)};
  // The start points advance with each event, so a new factor applies only to new travel and the
  // handle does not jump at the middle.
  dragStart = Vector{touchX, touchY};
  tailStart = tailPos;
  return handled;
}

bool BungeeDrawer::onTouchUpXY(float touchX, float touchY) {
  const bool handled = BaseElement::onTouchUpXY(touchX, touchY);
  if (!down) return handled;
  down = false;
  press();
  return true;
}
