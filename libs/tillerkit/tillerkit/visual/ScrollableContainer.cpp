// ScrollableContainer: construction, children, scroll points and drawing.
#include "tillerkit/visual/ScrollableContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/support/GLDrawer.h"

namespace {

// 1 / SETTING_FPS; 60 frames per second when the application has no
// settings (tests, tools) or a rate that is not positive (reported).
float frameStep() {
  ApplicationSettings* settings = SharedObjects::appSettings();
  int fps = settings != nullptr ? settings->getInt(SETTING_FPS) : 60;
  if (fps <= 0) {
    reportAssertion("Assert");
    fps = 60;
  }
  return 1.0f / static_cast<float>(fps);
}

// Larger screens take larger finger moves per event.
float largestTouchMove() {
  // The test for both flags has to come first: a retina tablet also passes the next one and would
  // get 80.
  if (IS_IPAD && IS_RETINA) return 160;
  if (IS_IPAD || IS_RETINA) return 80;
  return 40;
}

Ref<BaseElement> emptyContent(float w, float h) {
  Ref<BaseElement> content = create<BaseElement>();
  content->width = w;
  content->height = h;
  return content;
}

constexpr int8_t kTopLeft = LEFT | TOP;

}  // namespace

ScrollableContainer::ScrollableContainer(float w, float h, BaseElement* content)
    : fixedDelta(frameStep()), maxTouchMoveLength(largestTouchMove()) {
  // Written as !(w > 0) rather than w <= 0 so that a NaN size is reported too.
  if (!(w > 0) || !(h > 0)) {
    reportAssertion("Assert");
  }
  width = w;
  height = h;
  if (content == nullptr) {
    reportAssertion("Assert");
    attachContainer(emptyContent(w, h));
  } else {
    attachContainer(content);
  }
}

// The temporary reference to the new content lives until the delegated constructor returns; by
// then the container member holds its own.
ScrollableContainer::ScrollableContainer(float w, float h, float containerWidth,
                                         float containerHeight)
    : ScrollableContainer(w, h, emptyContent(containerWidth, containerHeight)) {}

ScrollableContainer::~ScrollableContainer() = default;

void ScrollableContainer::attachContainer(BaseElement* content) {
  container = content;
  content->parentAnchor = kTopLeft;
  // The viewport's own slot 0: the forwarding addChildWithID would put the
  // container into itself.
  BaseElement::addChildWithID(content, 0);
}

// --- Children ---------------------------------------------------------------

int ScrollableContainer::addChild(BaseElement* child) {
  // A null child skips the anchoring but is still passed on, so the container decides what becomes
  // of it.
  if (child != nullptr) {
    child->parentAnchor = kTopLeft;
  }
  return container->addChild(child);
}

void ScrollableContainer::addChildWithID(BaseElement* child, int childID) {
  if (child != nullptr) {
    child->parentAnchor = kTopLeft;
  }
  container->addChildWithID(child, childID);
}

void ScrollableContainer::removeChildWithID(int childID) { container->removeChildWithID(childID); }

void ScrollableContainer::removeChild(BaseElement* child) { container->removeChild(child); }

// Looks inside the content: getChild(0) is the content's child 0, not the container, although the
// container sits in the viewport's own slot 0.
BaseElement* ScrollableContainer::getChild(int childID) { return container->getChild(childID); }

int ScrollableContainer::childsCount() { return container->childsCount(); }

// --- Scroll and scroll points -------------------------------------------------

void ScrollableContainer::show() {
  touchTimer = 0;
  passTouches = false;
  touchReleaseTimer = 0;
  move = Vector{};
  // Only setScroll() ends a snap here. With resetScrollOnShow off, a snap under way keeps its
  // target and goes on with the next update.
  if (resetScrollOnShow) {
    setScroll(Vector{});
  }
}

Vector ScrollableContainer::getScroll() { return Vector{-container->x, -container->y}; }

// Negative along an axis where the content is smaller than the viewport: 200 wide in 320 gives
// -120.
Vector ScrollableContainer::getMaxScroll() {
  return Vector{container->width - width, container->height - height};
}

// The value is not clamped to getMaxScroll(), and the delegate is not told. A scroll of (0, 50)
// puts the container's y at -50.
void ScrollableContainer::setScroll(Vector s) {
  move = Vector{};
  container->x = -s.x;
  container->y = -s.y;
  movingToSpoint = false;
  targetSpoint = -1;
  lastTargetSpoint = -1;
}

void ScrollableContainer::turnScrollPointsOnWithCapacity(int n) {
  // A capacity of -1 means scroll points are off, so a second call is refused and leaves the
  // existing points as they are.
  if (n < 1 || spointsCapacity != -1) {
    reportAssertion("Assert");
    return;
  }
  spoints.assign(static_cast<size_t>(n), Vector{});
  spointsCapacity = n;
  spointsNum = 0;
}

int ScrollableContainer::addScrollPointAtXY(float contentX, float contentY) {
  // The next free index is the current count. It is -1 before scroll points are turned on and
  // equals the capacity when they are full; both are refused below, the count stays put and the
  // result is -1.
  const int pointID = spointsNum;
  const int before = spointsNum;
  addScrollPointAtXYWithID(contentX, contentY, pointID);
  return spointsNum > before ? spointsNum - 1 : -1;
}

void ScrollableContainer::addScrollPointAtXYWithID(float contentX, float contentY, int pointID) {
  // A point outside the content is reported but kept: snapping never picks
  // it, only an explicit move goes there.
  if (!(contentX >= 0 && contentX < container->width && contentY >= 0 &&
        contentY < container->height)) {
    reportAssertion("Assert");
  }
  if (pointID < 0 || pointID >= spointsCapacity) {
    reportAssertion("Assert");
    return;
  }
  spoints[static_cast<size_t>(pointID)] = Vector{-contentX, -contentY};
  // The count follows the highest index, not the number of calls. Adding index 3 first makes it 4,
  // and slots 0 to 2 then count as valid points at (0, 0). Refilling a lower slot leaves the count
  // alone.
  spointsNum = std::max(spointsNum, pointID + 1);
}

Vector ScrollableContainer::getScrollPoint(int i) {
  // Checked against the capacity, not the count, so a slot that was never filled reads as (0, 0)
  // without a report.
  if (i < 0 || i >= spointsCapacity) {
    reportAssertion("Assert");
    return Vector{};
  }
  return spoints[static_cast<size_t>(i)];
}

void ScrollableContainer::placeToScrollPoint(int i) {
  if (!validScrollPoint(i)) {
    reportAssertion("Assert");
    return;
  }
  move = Vector{};
  container->setPosition(spoints[static_cast<size_t>(i)]);
  movingToSpoint = false;
  targetSpoint = -1;
  // Remembering i here means that a later moveToScrollPointMoveMultiplier() to the same point does
  // not announce a changed target.
  lastTargetSpoint = i;
  if (delegate != nullptr) {
    // Called last, when position and snap state are settled, so a move the delegate starts from
    // here is not overwritten.
    delegate->scrollableContainerReachedScrollPoint(this, i);
  }
}

void ScrollableContainer::moveToScrollPointMoveMultiplier(int i, float multiplier) {
  if (!validScrollPoint(i)) {
    reportAssertion("Assert");
    return;
  }
  // Nothing moves yet: snap() takes the steps from update(), at 4 times the remaining distance
  // times the multiplier per second, but at least 100. With 200 points to go, a multiplier of 1
  // gives 800, while 0.1 gives 80, raised to 100.
  movingToSpoint = true;
  spointMoveMultiplier = multiplier;
  targetSpoint = i;
  if (i != lastTargetSpoint && delegate != nullptr) {
    delegate->scrollableContainerChangedTargetScrollPoint(this, i);
  }
  lastTargetSpoint = i;
}

void ScrollableContainer::provideScrollPosMaxScrollPosScrollCoeff(Vector* scrollPos,
                                                                  Vector* maxScrollPos,
                                                                  Vector* scrollCoeff) {
  // One missing pointer leaves all three outputs unwritten.
  if (scrollPos == nullptr || maxScrollPos == nullptr || scrollCoeff == nullptr) {
    reportAssertion("Assert");
    return;
  }
  *scrollPos = getScroll();
  *maxScrollPos = getMaxScroll();
  *scrollCoeff = Vector{container->width / width, container->height / height};
}

// --- Drawing ------------------------------------------------------------------

void ScrollableContainer::draw() {
  // Content on whole pixels, without losing the fractional scroll.
  const Vector exact = container->position();
  container->setPosition(Vector{std::round(exact.x), std::round(exact.y)});
  preDraw();
  gl().enable(GL_SCISSOR_TEST);
  setScissorRectangle(drawX, drawY, width, height);
  postDraw();
  gl().disable(GL_SCISSOR_TEST);
  // Keeping the rounded position would swallow slow motion: from -10, a step of 0.3 would round
  // back to -10 on every frame.
  container->setPosition(exact);
}

void ScrollableContainer::postDraw() {
  if (!passTransformationsToChilds) {
    restoreTransformations(this);
  }
  // Calls preDraw() rather than draw(), so that the container's children go through the viewport
  // test in drawVisibleChilds(). The container's transformations are restored before the
  // viewport's whenever both wrap the children, innermost first.
  container->preDraw();
  if (!container->passTransformationsToChilds) {
    restoreTransformations(container);
  }
  drawVisibleChilds();
  if (container->passTransformationsToChilds) {
    restoreTransformations(container);
  }
  if (passTransformationsToChilds) {
    restoreTransformations(this);
  }
}

// Each child is placed before the viewport test, so that the test reads
// where it is this frame (on its first frame too); children outside the
// viewport are not drawn.
void ScrollableContainer::drawVisibleChilds() {
  DynamicArray* content = container->getChilds();
  const int n = content->count();
  for (int i = 0; i < n; ++i) {
    // The count is read again for each index because drawing a child may shorten the list, and the
    // reference keeps the child alive through its own draw(). Empty slots are skipped, and
    // children appended meanwhile wait for the next frame.
    Ref<BaseElement> child =
        i < content->count() ? static_cast<BaseElement*>(content->objectAtIndex(i)) : nullptr;
    if (!child) {
      continue;
    }
    calculateTopLeft(child);
    // Edges count as touching: a child starting exactly at the viewport's right edge is still
    // drawn. Only the child's own box is tested, so anything it draws beyond that box disappears
    // along with it.
    const bool touchesViewport =
        child->drawX <= drawX + width && child->drawX + child->width >= drawX &&
        child->drawY <= drawY + height && child->drawY + child->height >= drawY;
    if (child->visible && touchesViewport) {
      child->draw();
    }
  }
}
