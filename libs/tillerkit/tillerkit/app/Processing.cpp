/*
 * Builds a dark overlay that fades in and out, optionally with a spinning picture and a caption,
 * and keeps touches from reaching what lies beneath. Construction lays out the content, adds both
 * fades and starts the fade-in. Playing FADE_IN enables the overlay, and the end of FADE_OUT
 * disables it through the timeline delegate call. The column and its extra element are found again
 * by name, which is how setElement() swaps the element later.
 */
#include "tillerkit/app/Processing.h"

#include <algorithm>
#include <optional>
#include <string>

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/visual/HBox.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// setElement() looks children up by the column's and the element's names, so these must match what
// buildLoadingContent() assigns.
constexpr const char* VBOX_NAME = "vbox";
constexpr const char* HBOX_NAME = "hbox";
constexpr const char* ELEMENT_NAME = "element";
constexpr float SPINNER_TURN_SECONDS = 1.0f;

KeyFrame blackKeyFrame(float timeOffset, int transitionType, float alpha) {
  // The colour stays black throughout; a fade changes only the alpha.
  return KeyFrame::makeColor(timeOffset, RGBAColor{0, 0, 0, alpha}, transitionType);
}

// Holds `from` at once, then goes linearly to `to` in the fade time.
Ref<Timeline> createFade(float from, float to) {
  Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(2);
  fade->addKeyFrame(blackKeyFrame(0, FRAME_TRANSITION_IMMEDIATE, from));
  fade->addKeyFrame(blackKeyFrame(Processing::FADE_SECONDS, FRAME_TRANSITION_LINEAR, to));
  return fade;
}

// The spinner turns once a second, for ever. Null (reported by Image) when
// its picture is missing.
Ref<Image> createSpinner() {
  Ref<Image> spinner =
      Image::createWithResIDQuad(Processing::SPINNER_RESOURCE, Processing::SPINNER_QUAD);
  if (!spinner) {
    return nullptr;
  }
  Ref<Timeline> turn = Timeline::createWithMaxKeyFramesOnTrack(2);
  turn->addKeyFrame(KeyFrame::makeRotation(0, 0, FRAME_TRANSITION_LINEAR));
  // A linear turn from 0 to 360 degrees reaches 90 after a quarter of a second. The last angle
  // looks the same as the first, so the replay shows no jump.
  turn->addKeyFrame(KeyFrame::makeRotation(SPINNER_TURN_SECONDS, 360, FRAME_TRANSITION_LINEAR));
  turn->setTimelineLoopType(TIMELINE_REPLAY);
  spinner->addTimelineWithID(turn, 0);
  spinner->playTimeline(0);
  return spinner;
}

std::optional<std::string> captionString() {
  ResourceMgr* mgr = SharedObjects::resourceMgr();
  if (mgr == nullptr) {
    return std::nullopt;  // Text's font look-up reports the missing manager
  }
  return mgr->getString(Processing::CAPTION_STRING);
}

// A caption wider than `room` is scaled down uniformly to fit it exactly.
Ref<Text> createCaption(float room) {
  Ref<Text> caption =
      Text::createWithFontAndString(Processing::CAPTION_FONT_RESOURCE, captionString());
  // Taken from the unscaled width, before the fitting below changes it.
  caption->rotationCenterX = -caption->width / 2;
  // A room below zero (an overlay narrower than the spinner) collapses the
  // caption rather than mirroring it.
  room = std::max(room, 0.0f);
  // An empty caption has no width to divide by and is left alone. A caption 200 wide in a room of
  // 150 gets scale 0.75 and a recorded width of 150, which the row then lays out with.
  if (caption->width > 0 && room < caption->width) {
    const float scale = room / caption->width;
    caption->scaleX = scale;
    caption->scaleY = scale;
    caption->width *= scale;
  }
  return caption;
}

}  // namespace

Processing::Processing(bool loading)
    : Processing(loading, static_cast<int>(SCREEN_WIDTH), static_cast<int>(SCREEN_HEIGHT),
                 DEFAULT_ALPHA, nullptr) {}

Processing::Processing(bool loading, int width, int height, float alpha, BaseElement* element) {
  // The size must be set before the content is built, because the caption's room and the column's
  // width are derived from it.
  this->width = static_cast<float>(width);
  this->height = static_cast<float>(height);
  blendingMode = BLENDING_ALPHA;
  if (loading) {
    buildLoadingContent(element);
  }
  addFadeTimelines(alpha);
  // The fades must have been added by now. In a constructor this call reaches the version of this
  // class, even when a derived overlay is being made.
  playTimeline(FADE_IN);
  blockTouches = true;
}

Ref<Processing> Processing::create() { return ::create<Processing>(true); }

void Processing::buildLoadingContent(BaseElement* element) {
  Ref<Image> spinner = createSpinner();
  // A missing spinner counts as zero size: the caption gains its room and the row holds the
  // caption alone.
  const float spinnerWidth = spinner ? spinner->width : 0;
  const float spinnerHeight = spinner ? spinner->height : 0;
  Ref<Text> caption = createCaption(width - spinnerWidth - SPINNER_CAPTION_SPACING);

  Ref<HBox> row = ::create<HBox>(SPINNER_CAPTION_SPACING, VCENTER, spinnerHeight);
  row->setName(HBOX_NAME);
  row->setAnchors(CENTER);
  if (spinner) {
    row->addChild(spinner);
  }
  row->addChild(caption);

  Ref<VBox> column = ::create<VBox>(0, HCENTER, width);
  column->setName(VBOX_NAME);
  column->setAnchors(CENTER);
  column->addChild(row);
  if (element != nullptr) {
    element->setName(ELEMENT_NAME);
    column->addChild(element);
  }
  addChild(column);
}

void Processing::addFadeTimelines(float alpha) {
  addTimelineWithID(createFade(0, alpha), FADE_IN);
  Ref<Timeline> fadeOut = createFade(alpha, 0);
  // Only the fade-out reports to this object, so the end of the fade-in leaves the overlay
  // enabled.
  fadeOut->setDelegate(this);
  addTimelineWithID(fadeOut, FADE_OUT);
}

void Processing::setElement(BaseElement* element) {
  BaseElement* column = getChildWithName(VBOX_NAME);
  if (column == nullptr) {
    return;  // an overlay without loading content has nowhere to put it
  }
  Ref<BaseElement> hold(element);  // kept alive should it be the present one
  if (BaseElement* present = column->getChildWithName(ELEMENT_NAME)) {
    // The present element's height is taken off the column while the element is still a child, as
    // the removal may release it. Passing null stops after the removal and leaves the column
    // without an element.
    column->height -= present->height;
    column->removeChild(present);
  }
  if (element != nullptr) {
    element->setName(ELEMENT_NAME);
    column->addChild(element);
  }
}

void Processing::playTimeline(int timelineID) {
  // Enabling again undoes what a finished fade-out did, so the same overlay can be shown
  // repeatedly.
  if (timelineID == FADE_IN) {
    setEnabled(true);
  }
  RectangleElement::playTimeline(timelineID);
}

void Processing::timelineFinished(Timeline* timeline) {
  (void)timeline;
  // Needs no check of which timeline ended, since addFadeTimelines() makes this object the
  // delegate of the fade-out alone.
  setEnabled(false);
}

bool Processing::onTouchDownXY(float touchX, float touchY) {
  // The base call stands first so that it still runs while touches are blocked; the other way
  // round, the short circuit would skip it. The same holds for the two handlers below.
  return RectangleElement::onTouchDownXY(touchX, touchY) || blockTouches;
}

bool Processing::onTouchUpXY(float touchX, float touchY) {
  return RectangleElement::onTouchUpXY(touchX, touchY) || blockTouches;
}

bool Processing::onTouchMoveXY(float touchX, float touchY) {
  return RectangleElement::onTouchMoveXY(touchX, touchY) || blockTouches;
}
