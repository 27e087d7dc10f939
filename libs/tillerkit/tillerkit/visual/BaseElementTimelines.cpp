/*
 * Keeps an element's timelines in numbered slots and plays one of them at a time as the current
 * one. currentTimeline and currentTimelineIndex change together: playTimeline sets both, and
 * stopCurrentTimeline puts them back to null and -1. A stopped timeline may still be the current
 * one, so several methods look at its state as well as at the pointer. BaseElement::update
 * advances the current timeline.
 */
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Timeline.h"

namespace {

Timeline* timelineSlot(const DynamicArray& timelines, int timelineID) {
  if (timelineID < 0 || timelineID >= timelines.count()) {
    return nullptr;
  }
  return static_cast<Timeline*>(timelines.objectAtIndex(timelineID));
}

}  // namespace

int BaseElement::addTimeline(Timeline* timeline) {
  if (timeline == nullptr) {
    reportAssertion("Assert");
    return -1;
  }
  const int timelineID = timelines->getFirstEmptyIndex();
  addTimelineWithID(timeline, timelineID);
  return timelineID;
}

void BaseElement::addTimelineWithID(Timeline* timeline, int timelineID) {
  if (timeline == nullptr || timelineID < 0) {
    reportAssertion("Assert");
    return;
  }
  Ref<Timeline> hold(timeline);
  if (timelineSlot(*timelines, timelineID) != nullptr) {
    reportAssertion("Assert");
    // The current timeline is not retained apart from its slot: stop it
    // before the slot lets it go.
    if (timelineID == currentTimelineIndex) {
      stopCurrentTimeline();
    }
  }
  timeline->element = this;
  timelines->setObjectAt(timeline, timelineID);
}

void BaseElement::removeTimeline(int timelineID) {
  // With no current timeline the index is -1, so an id of -1 must not get into the stop, which
  // would report a missing timeline.
  if (timelineID != -1 && timelineID == currentTimelineIndex) {
    stopCurrentTimeline();
  }
  timelines->unsetObjectAtIndex(timelineID);
}

void BaseElement::playTimeline(int timelineID) {
  Timeline* timeline = timelineSlot(*timelines, timelineID);
  if (timeline == nullptr) {
    reportAssertion("Assert");
    return;
  }
  Ref<Timeline> hold(timeline);
  // Only a stopped timeline is left alone: a paused one is stopped too, and playing the current
  // timeline again stops it before it restarts.
  if (currentTimeline != nullptr && currentTimeline->state != TIMELINE_STOPPED) {
    currentTimeline->stopTimeline();
  }
  // Set before the start, so code that runs inside the timeline's playTimeline already finds it as
  // the current one.
  currentTimelineIndex = timelineID;
  currentTimeline = timeline;
  timeline->playTimeline();
}

void BaseElement::tryToPlayTimeline(int timelineID) {
  if (currentTimeline == nullptr || currentTimeline->state == TIMELINE_STOPPED) {
    playTimeline(timelineID);
  }
}

void BaseElement::tryToPauseCurrentTimeline() {
  if (currentTimeline != nullptr && currentTimeline->state == TIMELINE_PLAYING) {
    currentTimeline->pauseTimeline();
  }
}

void BaseElement::pauseCurrentTimeline() {
  if (currentTimeline == nullptr) {
    reportAssertion("Assert");
    return;
  }
  currentTimeline->pauseTimeline();
}

void BaseElement::tryToUnpauseCurrentTimeline() {
  if (currentTimeline != nullptr && currentTimeline->state == TIMELINE_PAUSED) {
    Ref<Timeline> hold(currentTimeline);
    // The timeline's own playTimeline is called, since the element's version would stop the paused
    // timeline first.
    currentTimeline->playTimeline();
  }
}

void BaseElement::stopCurrentTimeline() {
  if (currentTimeline == nullptr) {
    reportAssertion("Assert");
  } else {
    currentTimeline->stopTimeline();
  }
  currentTimeline = nullptr;
  currentTimelineIndex = -1;
}

Timeline* BaseElement::getCurrentTimeline() { return currentTimeline; }

int BaseElement::getCurrentTimelineIndex() { return currentTimelineIndex; }

Timeline* BaseElement::getTimeline(int timelineID) {
  // An id out of range is reported, while an empty slot within range answers null silently;
  // hasTimeline reports neither.
  if (timelineID < 0 || timelineID >= timelines->count()) {
    reportAssertion("Assert");
    return nullptr;
  }
  return timelineSlot(*timelines, timelineID);
}

bool BaseElement::hasTimeline(int timelineID) {
  return timelineSlot(*timelines, timelineID) != nullptr;
}
