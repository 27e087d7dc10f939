/*
 * Builds the star's pictures and starts ready-made timelines on them as the state moves between
 * hidden, shown and collected. create() runs addParts once, which gives the parts their timelines
 * under shared IDs; the show, hide and collect methods check blueStarState and then start
 * timelines by ID. The end of the star's appearing timeline comes back through timelineFinished,
 * which starts the sparkle loop. A star, glow or shine whose picture is missing stays null and is
 * passed over. createAnimation stands apart: it moves the whole element and needs its position set
 * first.
 */
#include "classes/level/mechanisms/HiddenElement.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "classes/resources/KVBSoundMgr.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kGlowQuad = 0;
constexpr int kFirstSparkle = 1;
constexpr int kLastSparkle = 18;
constexpr int kShineQuad = 19;
constexpr int kPetalQuad = 20;
constexpr float kSparkleDelay = 0.05f;
// Room per track, not per timeline: the longer petal flight fills its position track with exactly
// 8 points, so a longer path needs a larger number here.
constexpr int kMaxKeyFrames = 8;
// Timelines of the star and the glow.
constexpr int kAppear = 0;
constexpr int kCollect = 1;
constexpr int kHide = 2;
constexpr int kSparkle = 3;

constexpr RGBAColor kClear{0, 0, 0, 0};
constexpr RGBAColor kWhite{1, 1, 1, 1};
constexpr int LIN = FRAME_TRANSITION_LINEAR;
constexpr int IMM = FRAME_TRANSITION_IMMEDIATE;

Ref<Timeline> timelineOf(std::initializer_list<KeyFrame> frames) {
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(kMaxKeyFrames);
  for (const KeyFrame& frame : frames) timeline->addKeyFrame(frame);
  return timeline;
}

// Grows and fades in over 0.2 s.
Ref<Timeline> appear() {
  return timelineOf({KeyFrame::makeScale(0, 0, 0, IMM), KeyFrame::makeScale(0.2f, 1, 1, LIN),
                     KeyFrame::makeColor(0, kClear, IMM), KeyFrame::makeColor(0.2f, kWhite, LIN)});
}

// Shrinks and fades out over 0.2 s.
Ref<Timeline> vanish() {
  return timelineOf({KeyFrame::makeScale(0, 1, 1, IMM), KeyFrame::makeScale(0.2f, 0, 0, LIN),
                     KeyFrame::makeColor(0, kWhite, IMM), KeyFrame::makeColor(0.2f, kClear, LIN)});
}

// Holds 0.05 s, then shrinks and fades out over 0.75 s (turning once when
// `spin`).
Ref<Timeline> collect(bool spin) {
  // Each time counts from the previous key frame of the same track, so the colour and scale tracks
  // both run 0.05 + 0.75 = 0.8 s.
  Ref<Timeline> timeline =
      timelineOf({KeyFrame::makeColor(0, kWhite, LIN), KeyFrame::makeColor(0.05f, kWhite, LIN),
                  KeyFrame::makeColor(0.75f, kClear, LIN), KeyFrame::makeScale(0, 1, 1, IMM),
                  KeyFrame::makeScale(0.05f, 1, 1, LIN), KeyFrame::makeScale(0.75f, 0, 0, LIN)});
  if (spin) {
    for (const KeyFrame& turn :
         {KeyFrame::makeRotation(0, 0, IMM), KeyFrame::makeRotation(0.05f, 0, LIN),
          KeyFrame::makeRotation(0.75f, 360, LIN)}) {
      timeline->addKeyFrame(turn);
    }
  }
  return timeline;
}

Ref<Timeline> starAppear() {
  Ref<Timeline> timeline = appear();
  timeline->addKeyFrame(KeyFrame::makeRotation(0, 0, IMM));
  timeline->addKeyFrame(KeyFrame::makeRotation(0.1f, 0, LIN));
  return timeline;
}

// The shine is in full colour from 0.05 s to 0.3 s and clear by 0.5 s, while its scale goes on to
// 1.5 until 0.55 s, so the last of the swelling is not seen.
Ref<Timeline> shineFlash() {
  return timelineOf({KeyFrame::makeScale(0, 0, 0, LIN), KeyFrame::makeScale(0.25f, 1, 1, LIN),
                     KeyFrame::makeScale(0.3f, 1.5f, 1.5f, LIN),
                     KeyFrame::makeColor(0, kClear, IMM), KeyFrame::makeColor(0.05f, kWhite, LIN),
                     KeyFrame::makeColor(0.25f, kWhite, LIN),
                     KeyFrame::makeColor(0.2f, kClear, LIN)});
}

// A petal's flight: (seconds after the previous point, x, y) in base-phone
// units from the star, then how long it shrinks, turns and shows.
struct PetalFlight {
  std::vector<KeyFramePos> points;
  std::vector<float> offsets;
  float life;
  float turn;
};

// points and offsets must be equally long, because petalFlight walks both with one index. The
// first flight's offsets add up to 0.7 s, its life, so that petal shrinks to nothing just as it
// reaches its last point.
const PetalFlight kFlights[2] = {
    {{{0, 0}, {0, 10}, {-4, 20}, {-12, 28}, {-25, 30}, {-30, 32}},
     {0, 0.05f, 0.1f, 0.13f, 0.18f, 0.24f},
     0.7f,
     315},
    {{{0, 0}, {0, 0}, {0, 10}, {-4, 20}, {-12, 28}, {-25, 32}, {-35, 34}, {-45, 36}},
     {0, 0.09f, 0.09f, 0.1f, 0.12f, 0.15f, 0.17f, 0.22f},
     0.9f,
     405},
};

// Indexes kFlights unchecked, so kind must be 0 or 1. For kind 0 the colour is full from 0.1 s to
// 0.7 s and clear at 0.8 s, by when the scale is already zero.
Ref<Timeline> petalFlight(int kind) {
  const PetalFlight& flight = kFlights[kind];
  const float s = static_cast<float>(deviceScale());
  Ref<Timeline> timeline = timelineOf(
      {KeyFrame::makeScale(0, 1, 1, LIN), KeyFrame::makeScale(flight.life, 0, 0, LIN),
       KeyFrame::makeRotation(0, 0, LIN), KeyFrame::makeRotation(flight.life, flight.turn, LIN),
       KeyFrame::makeColor(0, kClear, IMM), KeyFrame::makeColor(0.1f, kWhite, LIN),
       KeyFrame::makeColor(flight.life - 0.1f, kWhite, LIN),
       KeyFrame::makeColor(0.1f, kClear, LIN)});
  for (size_t i = 0; i < flight.points.size(); ++i) {
    timeline->addKeyFrame(KeyFrame::makePosition(flight.offsets[i], flight.points[i].x * s,
                                                 flight.points[i].y * s, LIN));
  }
  return timeline;
}

// A transparent part of the star's picture, centred on the element.
template <class T = Image>
Ref<T> starPart(int quad) {
  Ref<T> part = Image::createWithResIDQuad<T>(HiddenElement::RESOURCE, quad);
  if (!part) return nullptr;
  part->doRestoreCutTransparency();
  part->anchor = part->parentAnchor = CENTER;
  part->color = kClear;
  return part;
}

// The timeline is stopped before the colour is cleared; one still running could write its own
// colour back on a later step.
void stopAndClear(Image* part) {
  if (part == nullptr) return;
  if (part->getCurrentTimeline() != nullptr) part->stopCurrentTimeline();
  part->color = kClear;
}

void play(BaseElement* part, int timelineID) {
  if (part != nullptr && part->hasTimeline(timelineID)) part->playTimeline(timelineID);
}

}  // namespace

Ref<HiddenElement> HiddenElement::create() {
  Ref<HiddenElement> element = ::create<HiddenElement>();
  element->anchor = CENTER;
  element->addParts();
  return element;
}

// The outer element carries only the direction and the picture inside it flies, so one curve
// serves every direction. Any kind other than 0 gets the second flight, which keeps the index in
// range.
Ref<BaseElement> HiddenElement::createPetal(int kind) {
  Ref<BaseElement> petal = ::create<BaseElement>();
  petal->anchor = petal->parentAnchor = LEFT | TOP;
  Ref<Image> picture = Image::createWithResIDQuad(RESOURCE, kPetalQuad);
  if (picture) {
    picture->anchor = picture->parentAnchor = CENTER;
    picture->color = kClear;
    picture->addTimelineWithID(petalFlight(kind == 0 ? 0 : 1), 0);
    petal->addChild(picture);
  }
  return petal;
}

void HiddenElement::addParts() {
  petalsContainer = ::create<BaseElement>();
  petalsContainer->anchor = petalsContainer->parentAnchor = LEFT | TOP;
  // The first kind points to 30, 150 and 270 degrees and the second to 90, 210 and 330, so the six
  // petals stand 60 degrees apart.
  for (int kind : {0, 1}) {
    for (float turn : {30.0f, 150.0f, 270.0f}) {
      Ref<BaseElement> petal = createPetal(kind);
      petal->rotation = turn + (kind == 0 ? 0 : 60);
      petalsContainer->addChild(petal);
    }
  }
  addChild(petalsContainer);
  shine = starPart(kShineQuad);
  glow = starPart(kGlowQuad);
  blueStar = starPart<Animation>(kFirstSparkle);
  if (shine) {
    shine->addTimelineWithID(shineFlash(), kAppear);
    addChild(shine);
  }
  if (glow) {
    glow->addTimelineWithID(appear(), kAppear);
    glow->addTimelineWithID(collect(false), kCollect);
    glow->addTimelineWithID(vanish(), kHide);
    addChild(glow);
  }
  if (blueStar) {
    Ref<Timeline> appearing = starAppear();
    // Only the appearing timeline reports its end here; hiding and collecting finish without a
    // call.
    appearing->setDelegate(this);
    blueStar->addTimelineWithID(appearing, kAppear);
    blueStar->addTimelineWithID(collect(true), kCollect);
    blueStar->addTimelineWithID(vanish(), kHide);
    blueStar->addAnimationWithIDDelayLoopFirstLast(kSparkle, kSparkleDelay, TIMELINE_REPLAY,
                                                   kFirstSparkle, kLastSparkle);
    addChild(blueStar);
  }
}

// The key frames hold absolute positions taken from x and y now, so the element must be placed
// before this is called. With y = 100.7 and d = 3 it passes 100, 97, 100, 103 and 100 in 2 s;
// first and last points agree, so the replay does not jump.
void HiddenElement::createAnimation() {
  const float d = IS_RETINA ? 6.0f : 3.0f;
  const float atX = std::trunc(x);
  const float atY = std::trunc(y);
  Ref<Timeline> hover =
      timelineOf({KeyFrame::makePosition(0, atX, atY, FRAME_TRANSITION_EASE_IN),
                  KeyFrame::makePosition(0.5f, atX, std::trunc(y - d), FRAME_TRANSITION_EASE_OUT),
                  KeyFrame::makePosition(0.5f, atX, atY, FRAME_TRANSITION_EASE_IN),
                  KeyFrame::makePosition(0.5f, atX, std::trunc(y + d), FRAME_TRANSITION_EASE_OUT),
                  KeyFrame::makePosition(0.5f, atX, atY, FRAME_TRANSITION_EASE_IN)});
  hover->setTimelineLoopType(TIMELINE_REPLAY);
  playTimeline(addTimeline(hover));
}

void HiddenElement::showBlueStar() {
  if (blueStarState != HIDDEN) return;
  blueStarState = SHOWN;
  for (Image* part : {static_cast<Image*>(blueStar.get()), shine.get(), glow.get()}) {
    play(part, kAppear);
  }
}

void HiddenElement::hideBlueStar() {
  if (blueStarState != SHOWN) return;
  // The glow's own timeline must start after this call, which stops whatever the glow is playing
  // and clears it.
  genericHideBlueStar(kHide);
  play(glow.get(), kHide);
  blueStarState = HIDDEN;
}

// Works from hidden as well as from shown; only a second collection is refused. As in
// hideBlueStar, the glow is started after genericHideBlueStar so that it is not stopped again.
void HiddenElement::collectBlueStar() {
  if (blueStarState == COLLECTED) return;
  genericHideBlueStar(kCollect);
  playPetalAnimation();
  play(glow.get(), kCollect);
  blueStarState = COLLECTED;
  KVBSoundMgr::sharedPlaySound(COLLECT_SOUND);
}

void HiddenElement::genericHideBlueStar(int timelineID) {
  play(blueStar.get(), timelineID);
  stopAndClear(shine.get());
  stopAndClear(glow.get());
}

void HiddenElement::playPetalAnimation() {
  if (!petalsContainer) return;
  for (int i = petalsContainer->childsCount() - 1; i >= 0; --i) {
    BaseElement* petal = petalsContainer->getChild(i);
    if (petal != nullptr) play(petal->getChild(0), 0);
  }
}

void HiddenElement::timelineFinished(Timeline* timeline) {
  if (blueStar && timeline != nullptr && timeline == blueStar->getTimeline(kAppear)) {
    blueStar->playTimeline(kSparkle);
  }
}

void HiddenElement::draw() {
  // A collected star still gets past this check, so that its spin and the flying petals are seen.
  if (blueStarState == HIDDEN) return;
  preDraw();
  postDraw();
}
