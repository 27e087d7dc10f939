/*
 * Turns touches and frame time into a press that counts only after a full hold. A touch down loads
 * the countdown and shows the down element, update runs it out and starts the blink, and the touch
 * up reads what is left to decide whether the delegate hears of it. State 1 marks a hold in
 * progress: moves, releases and the countdown do nothing without it.
 */
#include "classes/widgets/TimedButton.h"

#include "tillerkit/base/XMLNode.h"
#include "tillerkit/visual/ElementFactory.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/LayoutErrors.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kUp = 0;
constexpr int kDown = 1;
constexpr int kArmedBlink = 0;

}  // namespace

TimedButton::TimedButton(int buttonID) : GenericButton(buttonID) {}

TimedButton::TimedButton(BaseElement* up, BaseElement* down, int buttonID)
    : GenericButton(up, down, buttonID) {
  addArmedBlink();
}

Ref<TimedButton> TimedButton::createWithTextureUpDownID(Texture2D* up, Texture2D* down,
                                                        int buttonID) {
  Ref<Image> upImage = Image::create(up);
  Ref<Image> downImage = Image::create(down);
  if (!upImage || !downImage) return nullptr;
  return create<TimedButton>(upImage.get(), downImage.get(), buttonID);
}

Ref<BaseElement> TimedButton::createFromXML(XMLNode* node) {
  const int id = requireLayoutAttribute(node, "buttonID") ? node->intAttr("buttonID") : 0;
  return create<TimedButton>(id);
}

void TimedButton::registerLayoutTag() {
  ElementFactory::registerLayoutTag("TimedButton", &TimedButton::createFromXML, "BaseElement");
}

// Up for 0.1 s, down for 0.2 s, up for 0.1 s, then down for good.
void TimedButton::addArmedBlink() {
  struct Step {
    float after;
    int element;
    bool visible;
  };
  constexpr Step kSteps[] = {
      {0, kUp, true},       {0, kDown, false}, {0.1f, kDown, true}, {0, kUp, false},
      {0.2f, kDown, false}, {0, kUp, true},    {0.1f, kDown, true}, {0, kUp, false},
  };
  // Eight is the number of entries in kSteps, so the two change together. The children must
  // already be there, as each action takes its target from getChild.
  Ref<Timeline> blink = Timeline::createWithMaxKeyFramesOnTrack(8);
  for (const Step& step : kSteps) {
    blink->addKeyFrame(makeSingleAction(step.after, getChild(step.element), ACTION_SET_VISIBLE, 0,
                                        step.visible ? 1 : 0));
  }
  addTimelineWithID(blink.get(), kArmedBlink);
  timelinePlayed = false;
}

void TimedButton::releaseHold() {
  setState(0);
  timelinePlayed = false;
  // Only the blink is stopped; another timeline that is running goes on.
  if (getCurrentTimelineIndex() == kArmedBlink && getCurrentTimeline() != nullptr) {
    stopCurrentTimeline();
  }
}

bool TimedButton::onTouchDownXY(float touchX, float touchY) {
  BaseElement::onTouchDownXY(touchX, touchY);
  // A second touch during a hold is refused here, so it cannot reload the countdown.
  if (state != 0 || !isInTouchZoneXYForTouchDown(touchX, touchY, true)) return false;
  setState(1);
  time = timer;
  timelinePlayed = false;
  return true;
}

bool TimedButton::onTouchMoveXY(float touchX, float touchY) {
  BaseElement::onTouchMoveXY(touchX, touchY);
  if (state != 1) return false;
  if (isInTouchZoneXYForTouchDown(touchX, touchY, false)) return true;
  // `time` keeps its remainder, which does no harm: with state 0 neither update nor a release uses
  // it, and the next touch down reloads it.
  releaseHold();  // the finger left: the hold is abandoned
  return false;
}

bool TimedButton::onTouchUpXY(float touchX, float touchY) {
  BaseElement::onTouchUpXY(touchX, touchY);
  if (state != 1) return false;
  // Read before `time` becomes -1 below, or every release would count as armed. With a `timer` of
  // 0 this is true at once, and no blink plays.
  const bool armed = time <= 0;
  releaseHold();
  time = -1;
  if (!armed || !isInTouchZoneXYForTouchDown(touchX, touchY, false)) return false;
  ButtonDelegate::reportPress(delegate, buttonID);
  return true;
}

void TimedButton::update(float dt) {
  BaseElement::update(dt);
  if (time <= 0 || state != 1) return;
  time -= dt;
  // Reached once a hold: with 0.01 s left and a frame of 0.016 s, `time` falls to -0.006 and the
  // blink starts, and later frames return above. Buttons from a layout have no timeline 0, hence
  // hasTimeline.
  if (time <= 0 && !timelinePlayed && hasTimeline(kArmedBlink)) {
    playTimeline(kArmedBlink);
    timelinePlayed = true;
  }
}
