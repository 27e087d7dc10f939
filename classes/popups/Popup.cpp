/*
 * Runs a popup's life on two scale timelines, one for opening and one for closing, which both
 * report to the popup itself. hidePopup only starts the closing one; the popup leaves its parent
 * when timelineFinished hears that it has ended. In between, the touch handlers still claim each
 * touch but no longer pass it to the children.
 */
#include "classes/popups/Popup.h"

#include <GLES/gl.h>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr RGBAColor kDim{0, 0, 0, 0.5f};

// Opens sideways: 0 -> 1.1 -> 0.9 -> 1 in x, 1 in y throughout.
Ref<Timeline> showTimeline() {
  Ref<Timeline> show = Timeline::createWithMaxKeyFramesOnTrack(4);
  show->addKeyFrame(KeyFrame::makeScale(0, 0, 1, FRAME_TRANSITION_LINEAR));
  show->addKeyFrame(KeyFrame::makeScale(0.3f, 1.1f, 1, FRAME_TRANSITION_EASE_OUT));
  show->addKeyFrame(KeyFrame::makeScale(0.1f, 0.9f, 1, FRAME_TRANSITION_EASE_OUT));
  show->addKeyFrame(KeyFrame::makeScale(0.2f, 1, 1, FRAME_TRANSITION_EASE_OUT));
  return show;
}

// Only x shrinks to 0 while y stays at 1, so the panel folds onto its vertical centre line.
Ref<Timeline> hideTimeline() {
  Ref<Timeline> hide = Timeline::createWithMaxKeyFramesOnTrack(2);
  hide->addKeyFrame(KeyFrame::makeScale(0, 1, 1, FRAME_TRANSITION_LINEAR));
  hide->addKeyFrame(KeyFrame::makeScale(0.3f, 0, 1, FRAME_TRANSITION_LINEAR));
  return hide;
}

}  // namespace

Popup::Popup() {
  Ref<Timeline> show = showTimeline();
  show->setDelegate(this);
  addTimelineWithID(show.get(), SHOW_TIMELINE);
  Ref<Timeline> hide = hideTimeline();
  hide->setDelegate(this);
  addTimelineWithID(hide.get(), HIDE_TIMELINE);
  width = SCREEN_WIDTH;
  height = SCREEN_HEIGHT;
}

void Popup::showPopup() { playTimeline(SHOW_TIMELINE); }

void Popup::hidePopup() { playTimeline(HIDE_TIMELINE); }

void Popup::timelineFinished(Timeline* timeline) {
  // The opening timeline ends here as well; without this test the popup would be removed as soon
  // as it had opened.
  if (timeline != getTimeline(HIDE_TIMELINE)) return;
  if (parent == nullptr) {
    reportAssertion("a closed popup has no parent to leave");
    return;
  }
  // The parent may hold the last reference, so nothing may touch the popup after this call.
  parent->removeChild(this);
}

void Popup::draw() {
  gl().enable(GL_BLEND);
  gl().disable(GL_TEXTURE_2D);
  // The source colour is added as it is and the background is multiplied by 1 - alpha: black at
  // 0.5 halves what lies behind.
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawSolidRectangle(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, kDim);
  gl().enable(GL_TEXTURE_2D);
  // White leaves the textures of the children untinted.
  gl().color4f(1, 1, 1, 1);
  BaseElement::draw();
  gl().disable(GL_BLEND);
}

bool Popup::onTouchDownXY(float touchX, float touchY) {
  if (!isClosing()) BaseElement::onTouchDownXY(touchX, touchY);
  return true;
}

bool Popup::onTouchUpXY(float touchX, float touchY) {
  if (!isClosing()) BaseElement::onTouchUpXY(touchX, touchY);
  return true;
}

bool Popup::onTouchMoveXY(float touchX, float touchY) {
  if (!isClosing()) BaseElement::onTouchMoveXY(touchX, touchY);
  return true;
}
