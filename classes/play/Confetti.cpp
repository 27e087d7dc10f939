/*
 * Builds a confetti piece with two timelines that run side by side: the looping pattern, kept in
 * ani, and the motion, which becomes the current timeline. The base update advances the motion and
 * the override here advances the pattern. All random choices are drawn in separate statements, so
 * their order is fixed and the same generator state gives the same piece.
 */
#include "classes/play/Confetti.h"

#include "classes/widgets/DeviceValues.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kFrameDelay = 0.05f;
constexpr int kStartFrames = 8;
constexpr float kGrowSeconds = 0.3f;

// A whole number in [lo, hi], as the pieces have always drawn it.
int randomBetween(Random& random, float lo, float hi) {
  // The added 1 makes hi reachable: -20 and 50 give a span of 71 and results from -20 to 50. hi
  // must not be below lo, or the span could become zero and the remainder undefined.
  const int span = static_cast<int>(hi - lo) + 1;
  return static_cast<int>(lo) + static_cast<int>(random.nextUInt32() % static_cast<uint32_t>(span));
}

}  // namespace

Ref<Confetti> Confetti::createNear(Vector /*near*/, Random& random) {
  Ref<Confetti> piece = Image::createWithResID<Confetti>(RESOURCE);
  // Nothing has been drawn from the generator yet, and the caller must be ready for a null piece.
  if (!piece) return nullptr;
  // Run 0 of the choice is the atlas's last run.
  const int first = (2 - static_cast<int>(random.nextUInt32() % 3)) * FRAMES_PER_RUN;
  const float x = static_cast<float>(randomBetween(random, byArt(-100, -200), SCREEN_WIDTH));
  const float y = static_cast<float>(randomBetween(random, byArt(-20, -40), byArt(50, 100)));
  const float life = static_cast<float>(random.nextUInt32() % 3001 + 2000) / 1000.0f;
  // The distance is drawn in thousandths, so 150000 to 250000 becomes a fall of 150 to 250 with
  // fractions.
  const float fall =
      static_cast<float>(randomBetween(random, byArt(150000, 300000), byArt(250000, 500000))) /
      1000.0f;

  // The last frame is included, hence 8 and not 9: the run starting at 18 ends at 26.
  const int animation =
      piece->addAnimationDelayLoopFirstLast(kFrameDelay, TIMELINE_REPLAY, first, first + 8);
  piece->ani = piece->getTimeline(animation);
  piece->ani->playTimeline();
  piece->ani->jumpToTrackKeyFrame(TRACK_ACTION,
                                  static_cast<int>(random.nextUInt32() % kStartFrames));

  const float fromAngle = static_cast<float>(randomBetween(random, -360, 360));
  const float toAngle = static_cast<float>(randomBetween(random, -360, 360));
  Ref<Timeline> motion = Timeline::createWithMaxKeyFramesOnTrack(2);
  motion->addKeyFrame(KeyFrame::makeColor(0, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  motion->addKeyFrame(KeyFrame::makeColor(life, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
  const float px = static_cast<float>(static_cast<int>(x));
  const float py = static_cast<float>(static_cast<int>(y));
  motion->addKeyFrame(KeyFrame::makePosition(0, px, py, FRAME_TRANSITION_LINEAR));
  motion->addKeyFrame(KeyFrame::makePosition(
      life, px, static_cast<float>(static_cast<int>(y + fall)), FRAME_TRANSITION_LINEAR));
  motion->addKeyFrame(KeyFrame::makeScale(0, 0, 0, FRAME_TRANSITION_LINEAR));
  // Growing ends well before the shortest life of 2 s, so the piece falls at full size for the
  // rest.
  motion->addKeyFrame(KeyFrame::makeScale(kGrowSeconds, 1, 1, FRAME_TRANSITION_LINEAR));
  motion->addKeyFrame(KeyFrame::makeRotation(0, fromAngle, FRAME_TRANSITION_LINEAR));
  motion->addKeyFrame(KeyFrame::makeRotation(life, toAngle, FRAME_TRANSITION_LINEAR));
  piece->playTimeline(piece->addTimeline(motion.get()));
  return piece;
}

void Confetti::update(float dt) {
  Animation::update(dt);
  // Without this the pattern would stand still, since the motion has taken its place as the
  // current timeline.
  if (ani != nullptr) updateTimeline(ani, dt);
}
