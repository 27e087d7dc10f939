/*
 * Runs a ghost's changes of form. A tap or a cut rope picks a state; the live form moves to the
 * fading slot, and the new one is made, put into the level's list and faded in. The figure is a
 * permanent child that only changes colour, while bubble, hook and bouncer are created afresh at
 * each change. Every update first takes out a form whose fade-out has stopped, then steps the
 * children, then looks for a cut rope. The level's lists are borrowed, so they must live as long
 * as the ghost uses them.
 */
#include "classes/level/mechanisms/Ghost.h"

#include <cmath>
#include <string>

#include "classes/resources/KVBSoundMgr.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kPuffParticles = 7;
constexpr float kFadeInSeconds = 0.36f;
constexpr float kFadeOutSeconds = 0.16f;
constexpr int kFirstBob = 13;
constexpr int kEndlessBob = 12;
constexpr float kBobStep = 0.38f;
constexpr float kBodySwing = 3;
constexpr float kFaceSwing = 2;
constexpr float kFaceDelay = 0.005f;
constexpr float kTapRadius = 40;

const RGBAColor kClear{0, 0, 0, 0};
const RGBAColor kShown{1, 1, 1, 1};

// Colour from transparent to shown (or back): the first key frame is
// immediate, so a form replaced during its fade-in jumps to full colour and
// fades out from there.
Ref<Timeline> makeFade(bool in) {
  Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(2);
  fade->addKeyFrame(KeyFrame::makeColor(0, in ? kClear : kShown, FRAME_TRANSITION_IMMEDIATE));
  fade->addKeyFrame(KeyFrame::makeColor(in ? kFadeInSeconds : kFadeOutSeconds, in ? kShown : kClear,
                                        FRAME_TRANSITION_LINEAR));
  return fade;
}

void giveAndPlay(BaseElement* element, int id, bool in) {
  element->addTimelineWithID(makeFade(in), id);
  element->playTimeline(id);
}

// A form's fade-out has run to its end.
bool fadedOut(BaseElement* form) {
  Timeline* current = form->getCurrentTimeline();
  // The index still reads FADE_OUT after the timeline has run out, so the state tells a finished
  // fade from a running one.
  return form->getCurrentTimelineIndex() == Ghost::FADE_OUT && current != nullptr &&
         current->state == TIMELINE_STOPPED;
}

float scale() { return static_cast<float>(deviceScale()); }

}  // namespace

Ref<Ghost> Ghost::createWithPositionPossibleStatesMaskGrabRadiusBouncerAngle(
    Vector position, int mask, float grabRadius, float bouncerAngle, DynamicArray* bubbles,
    DynamicArray* bungees, DynamicArray* bouncers) {
  Ref<Ghost> ghost = create<Ghost>();
  // The figure's bit is forced on because resetToState refuses a state outside the mask, and
  // update must be able to bring the figure back.
  ghost->possibleStatesMask = mask | GHOST;
  ghost->bouncerAngle = bouncerAngle;
  ghost->grabRadius = grabRadius;
  ghost->gsBubbles = bubbles;
  ghost->gsBungees = bungees;
  ghost->gsBouncers = bouncers;
  // The place comes first: addFigure copies it into the puff and into the key frames of the
  // figure's parts.
  ghost->setPosition(position);
  ghost->addFigure();
  return ghost;
}

void Ghost::addFigure() {
  ghostImage = create<BaseElement>();
  addChild(ghostImage);
  morphingBubbles = GhostMorpingParticles::createWithTotalParticles(kPuffParticles);
  if (morphingBubbles) {
    morphingBubbles->setPosition(position());
    addChild(morphingBubbles);
  }
  ghostImage->addTimelineWithID(makeFade(true), FADE_IN);
  ghostImage->playTimeline(FADE_IN);
  // Only stored here; resetToState plays it when the figure gives way to another form.
  ghostImage->addTimelineWithID(makeFade(false), FADE_OUT);
  // One phase for both parts, so body and face bob together.
  const float phase = Random::shared().nextFloat();
  addFigurePart(ghostImageBody, 0, phase);
  addFigurePart(ghostImageFace, 1, phase + kFaceDelay);
}

// The part rises once by its swing over `lift` seconds, then bobs for ever.
void Ghost::addFigurePart(Ref<Image>& part, int quad, float lift) {
  part = Image::createWithResIDQuad(RESOURCE, quad);
  if (!part) return;
  part->doRestoreCutTransparency();
  part->anchor = CENTER;
  part->setPosition(position());
  ghostImage->addChild(part);
  const float swing = (quad == 0 ? kBodySwing : kFaceSwing) * scale();
  Ref<Timeline> first = Timeline::createWithMaxKeyFramesOnTrack(2);
  first->addKeyFrame(
      KeyFrame::makePosition(0, std::trunc(x), std::trunc(y), FRAME_TRANSITION_IMMEDIATE));
  // The rise ends at y - swing, exactly where the endless bob begins, so the hand-over shows no
  // jump. At device scale 2 the body rises by 6 and the face by 4.
  first->addKeyFrame(KeyFrame::makePosition(lift, std::trunc(x), std::trunc(y - swing),
                                            FRAME_TRANSITION_EASE_OUT));
  // Without the delegate the part would stop at the top of its rise, since timelineFinished is
  // what starts the endless bob.
  first->setDelegate(this);
  part->addTimelineWithID(first, kFirstBob);
  part->playTimeline(kFirstBob);
}

void Ghost::timelineFinished(Timeline* timeline) {
  if (timeline == nullptr) return;
  for (Image* part : {ghostImageBody.get(), ghostImageFace.get()}) {
    // Body and face finish their first bob separately, so the timeline itself tells which part to
    // carry on with.
    if (part != nullptr && timeline == part->getTimeline(kFirstBob)) {
      startEndlessBob(part, (part == ghostImageBody.get() ? kBodySwing : kFaceSwing) * scale());
    }
  }
}

// Up, middle, down, middle, up: 1.52 s a cycle.
void Ghost::startEndlessBob(Image* part, float amplitude) {
  constexpr int kFrames = 5;
  const float offsets[kFrames] = {-1, 0, 1, 0, -1};
  Ref<Timeline> bob = Timeline::createWithMaxKeyFramesOnTrack(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const int transition = i == 0         ? FRAME_TRANSITION_IMMEDIATE
                           : (i % 2 == 1) ? FRAME_TRANSITION_EASE_IN
                                          : FRAME_TRANSITION_EASE_OUT;
    // Each time counts from the frame before. With y 100 and amplitude 3 the places are 97, 100,
    // 103, 100, 97; the last equals the first, so the replay closes smoothly.
    bob->addKeyFrame(KeyFrame::makePosition(i == 0 ? 0 : kBobStep, std::trunc(x),
                                            std::trunc(y + offsets[i] * amplitude), transition));
  }
  bob->setTimelineLoopType(TIMELINE_REPLAY);
  part->addTimelineWithID(bob, kEndlessBob);
  part->playTimeline(kEndlessBob);
}

// --- Changes of form -----------------------------------------------------------------------

void Ghost::resetToState(int state) {
  // The mask is the only gate: cyclingEnabled is not looked at, so code may change the form while
  // taps are off.
  if ((possibleStatesMask & state) == 0) return;
  ghostState = state;
  // Must run before makeForm, which writes the new form into the slots that this empties.
  fadeOutLiveForm();
  // The figure is never removed, so its timeline index tells whether it is the one on show; once
  // it has given way it stays at FADE_OUT.
  if (ghostImage->getCurrentTimelineIndex() == FADE_IN) ghostImage->playTimeline(FADE_OUT);
  makeForm(state);
  if (morphingBubbles) morphingBubbles->startSystem(kPuffParticles);
  KVBSoundMgr::sharedPlaySound(PUFF_SOUND);
}

bool Ghost::resetToNextState() {
  // Each of the three forms is tried once: a mask without any of them (the
  // figure alone) finds none and leaves the ghost as it is.
  int next = ghostState;
  for (int tries = 0; tries < 3; ++tries) {
    // Doubling walks 1, 2, 4, 8, and 8 goes back to 2, which skips the figure. With mask 9 and the
    // figure live, 2 and 4 fail and 8 is taken; the next tap fails on 2 and 4 again and makes a
    // fresh bouncer.
    next = next >= BOUNCER ? BUBBLE : next * 2;
    if ((possibleStatesMask & next) != 0) {
      resetToState(next);
      return true;
    }
  }
  return false;
}

bool Ghost::onTouchDownXY(float touchX, float touchY) {
  if (!cyclingEnabled) return false;
  if (vectDistance(Vector{touchX, touchY}, position()) >= kTapRadius * scale()) return false;
  return resetToNextState();
}

// A bubble fades out popped (it catches nothing more); a hook lets its
// rope go without a flash or a split, so the rope hangs on while the hook
// fades and goes with the hook.
void Ghost::fadeOutLiveForm() {
  // There is a single fading slot. Its occupant must leave the level's list before the slot is
  // reused, or nothing would remember to remove it.
  removeFadingForm();
  if (bubble) {
    bubble->popped = true;
    fadingFormList = gsBubbles;
    fadingForm = Ref<BaseElement>(bubble.get());
  } else if (grab) {
    if (grab->zovi) {
      grab->zovi->cutTime = kFadeInSeconds;
      // A cut of -1 means a whole rope; a value set by an earlier cut is kept. Marking the rope
      // here does not trigger the check in update, because grab is emptied below.
      if (grab->zovi->cut == -1) grab->zovi->cut = 0;
    }
    fadingFormList = gsBungees;
    fadingForm = Ref<BaseElement>(grab.get());
  } else if (bouncer) {
    fadingFormList = gsBouncers;
    fadingForm = Ref<BaseElement>(bouncer.get());
  } else {
    return;
  }
  bubble = nullptr;
  grab = nullptr;
  bouncer = nullptr;
  giveAndPlay(fadingForm.get(), FADE_OUT, false);
}

void Ghost::removeFadingForm() {
  if (!fadingForm) return;
  // The slot is cleared last, so the form stays alive while its rope is destroyed and the list
  // looks for its pointer.
  if (auto* hook = dynamic_cast<Grab*>(fadingForm.get())) hook->destroyZovi();
  if (fadingFormList) fadingFormList->removeObject(fadingForm.get());
  fadingForm = nullptr;
  fadingFormList = nullptr;
}

void Ghost::makeForm(int state) {
  const Vector at = position();
  switch (state) {
    case GHOST: ghostImage->playTimeline(FADE_IN); return;
    case BUBBLE:
      bubble = GhostBubble::createForGhostAt(at.x, at.y);
      // Without a picture the state is still BUBBLE but no form is live; the next change then has
      // nothing to fade out.
      if (!bubble) return;
      if (gsBubbles) gsBubbles->addObject(bubble.get());
      giveAndPlay(bubble.get(), FADE_IN, true);
      // The hook and the bouncer get their clouds when they are created; the bubble gets them only
      // through this call.
      bubble->addSupportingCloudsTimelines();
      return;
    case GRAB:
      grab = GhostGrab::createAt(at.x, at.y);
      grab->wheel = false;
      grab->setSpider(false);
      // The stored radius is in base-phone units: 50 becomes 100 at device scale 2.
      grab->setRadius(grabRadius * scale());
      if (gsBungees) gsBungees->addObject(grab.get());
      giveAndPlay(grab.get(), FADE_IN, true);
      return;
    case BOUNCER:
      bouncer = GhostBouncer::createAt(at.x, at.y, bouncerAngle);
      if (!bouncer) return;
      if (gsBouncers) gsBouncers->addObject(bouncer.get());
      giveAndPlay(bouncer.get(), FADE_IN, true);
      return;
    default:
      // A mask bit that names no form: the old form fades, none comes.
      reportAssertion("A ghost has no form " + std::to_string(state));
      return;
  }
}

// --- Step ------------------------------------------------------------------------------------

void Ghost::update(float delta) {
  removeFadedForms();
  BaseElement::update(delta);
  // The FADE_IN index also covers a hook that is fully shown, since it stays after the fade has
  // ended. The reset empties grab, so one cut brings the figure back once.
  if (grab && grab->zovi && grab->zovi->cut != -1 && grab->getCurrentTimelineIndex() == FADE_IN) {
    // Taps may have been switched off, and the returning figure must answer them.
    setCyclingEnabled(true);
    resetToState(GHOST);
  }
}

void Ghost::removeFadedForms() {
  if (fadingForm && fadedOut(fadingForm.get())) removeFadingForm();
}
