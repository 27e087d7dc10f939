/*
 * Ties a draggable knob to a scroll container in both directions. Each frame the container's
 * scroll places the knob, and the knob's place then picks the active scroll point; a drag goes the
 * other way, from the knob through percentXY into the container's scroll. The knob's places and
 * the borders between them are kept in tables that are rebuilt when the number of points changes.
 * Without a container or a knob the tables and the knob's place are left as they are.
 */
#include "classes/widgets/HLiftScrollbar.h"

#include <algorithm>
#include <string>
#include <utility>

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/ScrollableContainer.h"

namespace {

// The knob's travel per scroll point at device scale 1.
constexpr float kUnit = 20;

float unit() { return kUnit * static_cast<float>(deviceScale()); }

// A container that cannot scroll along an axis has a maximum of 0 there; the fraction is then 0
// instead of a division by zero.
float fractionOf(float value, float whole) { return whole != 0 ? value / whole : 0; }

}  // namespace

HLiftScrollbar::~HLiftScrollbar() {
  // The knob may be retained elsewhere and outlive the bar, so its pointer back to the bar is
  // cleared first.
  if (lift != nullptr) lift->liftDelegate = nullptr;
  container = nullptr;
  delegate = nullptr;
}

void HLiftScrollbar::createLift(int res, int quad, int pressedQuad) {
  Ref<Image> up = Image::createWithResIDQuad(res, quad);
  Ref<Image> down = Image::createWithResIDQuad(res, pressedQuad);
  // With either picture missing the bar keeps the knob it had, or none.
  if (!up || !down) return;
  setElementPositionWithRelativeQuadOffset(down.get(), res, quad, pressedQuad);
  Ref<Lift> knob = ::create<Lift>(up.get(), down.get(), 0);
  knob->parentAnchor = LEFT | VCENTER;
  knob->anchor = CENTER;
  knob->minX = static_cast<float>(deviceScale());
  // The range is symmetric: a bar 202 wide at scale 1 lets the knob's centre move from 1 to 201.
  knob->maxX = width - knob->minX;
  knob->liftDelegate = this;
  // The zone reaches a unit beyond each side and starts below the knob's top.
  knob->setTouchIncreaseLeftRightTopBottom(unit(), unit(),
                                           -5.0f * static_cast<float>(deviceScale()), 0);
  if (lift != nullptr) removeChild(lift);
  lift = knob.get();
  addChild(knob.get());
}

void HLiftScrollbar::setContainer(ScrollableContainer* newContainer) {
  container = newContainer;
  // A null container stops the following; the tables and the knob's place stay as they were.
  if (container == nullptr) return;
  calcScrollPoints();
  updateLift();
}

HLiftScrollbar::Track HLiftScrollbar::track(int points) const {
  const float w = lift != nullptr ? lift->maxX - lift->minX : 0;
  const float wanted = unit() * static_cast<float>(points);
  // For 5 points at scale 1 the track wants 100. With a knob range of 200 it gets travel 100 and
  // margin 50; with a range of 80 it gets all 80 and no margin.
  if (wanted < w) return Track{wanted, (w - wanted) / 2};
  return Track{w, 0};
}

void HLiftScrollbar::calcScrollPoints() {
  if (container == nullptr || lift == nullptr) return;
  const int n = std::max(container->getTotalScrollPoints(), 0);
  const Vector maxScroll = container->getMaxScroll();
  const Track t = track(n);
  spointsNum = n;
  // Both tables are sized before the loop, which writes them by index.
  spoints.assign(static_cast<size_t>(n), Vector{});
  limitPoints.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    const Vector p = container->getScrollPoint(i);
    // Scroll points carry the opposite sign to the scroll, hence the minus. A point at -300 with a
    // maximum scroll of 600 gives 0.5, which on a track of travel 100, margin 50 and minX 1 puts
    // the knob at 101.
    const float fx = fractionOf(-p.x, maxScroll.x);
    const float fy = fractionOf(-p.y, maxScroll.y);
    spoints[static_cast<size_t>(i)] = {fx * t.travel + lift->minX + t.margin,
                                       lift->minY + fy * (lift->maxY - lift->minY)};
    limitPoints[static_cast<size_t>(i)] = i;
  }
  spointsLimits = spoints;
  // An exchange sort by x that keeps the order of equal places.
  for (size_t i = 0; i < spointsLimits.size(); ++i) {
    for (size_t j = i + 1; j < spointsLimits.size(); ++j) {
      if (spointsLimits[j].x < spointsLimits[i].x) {
        std::swap(spointsLimits[i], spointsLimits[j]);
        // The point numbers move with their places, so that limitPoints[i] still names the point
        // that spointsLimits[i] came from.
        std::swap(limitPoints[i], limitPoints[j]);
      }
    }
  }
  // Going forward, each entry reads a neighbour that has not been changed yet. Places 51, 101 and
  // 151 become borders 76, 126 and 151; the last has no neighbour and keeps its own place.
  for (size_t i = 0; i + 1 < spointsLimits.size(); ++i) {
    spointsLimits[i].x = (spointsLimits[i].x + spointsLimits[i + 1].x) / 2;
  }
}

void HLiftScrollbar::updateLift() {
  if (container == nullptr || lift == nullptr) return;
  const Vector scroll = container->getScroll();
  const Vector maxScroll = container->getMaxScroll();
  spointsNum = std::max(container->getTotalScrollPoints(), 0);
  // Only a different number of points rebuilds the tables here. After points move without a change
  // in number, calcScrollPoints has to be called.
  if (static_cast<size_t>(spointsNum) != spoints.size()) calcScrollPoints();
  const Track t = track(spointsNum);
  // The same formula as in calcScrollPoints, so a container resting on a scroll point puts the
  // knob exactly on that point's entry in spoints.
  lift->x = fractionOf(scroll.x, maxScroll.x) * t.travel + lift->minX + t.margin;
  lift->y = lift->minY + fractionOf(scroll.y, maxScroll.y) * (lift->maxY - lift->minY);
}

int HLiftScrollbar::activePointAt(float knobX) const {
  if (spointsLimits.empty()) return 0;
  for (size_t i = 0; i < spointsLimits.size(); ++i) {
    // The first border not left of the knob decides. With borders 76, 126 and 151 a knob at 80 is
    // over the second point in x order; a knob past the last border gets the last one.
    if (knobX <= spointsLimits[i].x) return limitPoints[i];
  }
  return limitPoints.back();
}

void HLiftScrollbar::updateActiveSpoint() {
  if (spointsNum < 1 || lift == nullptr) return;
  activeSpoint = activePointAt(lift->x);
  // Sent even when the point has not changed, which lets a delegate set itself up from the present
  // state.
  if (delegate != nullptr) delegate->changedActiveSpointFromTo(0, activeSpoint);
}

void HLiftScrollbar::update(float dt) {
  Image::update(dt);
  // The knob is placed before its point is looked up, so the delegate hears of this frame's scroll
  // and not the last one's.
  updateLift();
  if (spointsNum < 1 || lift == nullptr) return;
  const int active = activePointAt(lift->x);
  if (active == activeSpoint) return;
  const int previous = activeSpoint;
  // Stored before the call, so a delegate that reads activeSpoint already finds the new point.
  activeSpoint = active;
  if (delegate != nullptr) delegate->changedActiveSpointFromTo(previous, active);
}

bool HLiftScrollbar::onTouchUpXY(float touchX, float touchY) {
  const bool handled = Image::onTouchUpXY(touchX, touchY);
  // Done whatever the base class answered, so a release that missed the knob settles the container
  // too.
  if (container != nullptr) container->startMovingToSpointInDirection({0, 0});
  return handled;
}

void HLiftScrollbar::percentXY(float px, float py) {
  if (container == nullptr) return;
  const Vector maxScroll = container->getMaxScroll();
  // The fractions run over the whole scroll: 0.25 of a maximum of 800 scrolls to 200. The knob's
  // tables are not touched here; the next update reads the scroll back.
  container->setScroll({maxScroll.x * px, maxScroll.y * py});
}

void HLiftScrollbar::touchContainer() {
  if (container != nullptr) container->startMovingToSpointInDirection({0, 0});
}

Vector HLiftScrollbar::getScrollPoint(int i) const {
  // Checked while i is still signed, since a negative index would turn into a huge one in the
  // cast.
  if (i < 0 || i >= static_cast<int>(spoints.size())) {
    reportAssertion("No scroll point " + std::to_string(i) + " on the lift scrollbar");
    return {};
  }
  return spoints[static_cast<size_t>(i)];
}
