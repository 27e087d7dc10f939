/*
 * Builds the wand's group and keeps its two moving parts, the wand and its glow, animated.
 * createPointingAt adds the children back to front and starts their timelines at once, so the show
 * is timed from creation: the pop at 1.7 s, the dots from 2.3 s, the arrow from 3.38 s, the
 * caption from 3.5 s. The group is the delegate of both parts' entrance and pulse, and
 * timelineFinished moves a part on by checking which timeline is current. finishEntrance and
 * endGlide cut a running entrance or glide short and hand over to the pulse.
 */
#include "classes/play/promo/MagicWandAnimController.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "classes/play/promo/PromoFrame.h"
#include "classes/widgets/GameStrings.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kSceneArt = 247;
constexpr int kCreatureArt = 224;
constexpr int kBigFont = 6;
constexpr int kCaptionString = 348;
enum WandQuad : int {
  QUAD_SMALL_DOT = 19,
  QUAD_BIG_DOT = 20,
  QUAD_ARROW = 21,
  QUAD_CAPTION_WIDTH = 22,
  QUAD_GLOW = 25,
  QUAD_WAND = 26,
};
constexpr float kStep = 1.0f / 42;
// The rest scales are shared by the end of the entrance and by finishEntrance, so both ways into
// the pulse look alike. The glow's pulse also starts and ends at 0.7; change them together or the
// glow jumps.
constexpr float kGlowRestScale = 0.7f;
constexpr float kWandRestScale = 0.68f;
constexpr int I = FRAME_TRANSITION_IMMEDIATE;
constexpr int L = FRAME_TRANSITION_LINEAR;

// The dotted path from the wand towards the creature, before the path's
// 50 pixels down (and a retina tablet's doubling).
constexpr Vector PATH[] = {{375, 190}, {412, 195}, {453, 207}, {499, 222}, {537, 248}, {558, 282},
                           {567, 328}, {559, 367}, {519, 385}, {469, 392}, {415, 384}, {364, 374},
                           {310, 364}, {257, 362}, {205, 366}, {155, 384}, {113, 416}, {87, 460},
                           {84, 509},  {110, 562}, {145, 600}, {185, 634}, {229, 676}};

bool isRetinaTablet() { return IS_IPAD && IS_RETINA; }
RGBAColor white(float alpha) { return RGBAColor{1, 1, 1, alpha}; }

Ref<Image> picture(int quad, int blending) {
  Ref<Image> image = Image::createWithResIDQuad(kSceneArt, quad);
  // An empty image stands in for a missing quad, so callers can use the result without a null
  // check.
  if (!image) image = create<Image>(nullptr);
  image->anchor = CENTER;
  image->blendingMode = blending;
  return image;
}

// The entrance of the wand or its glow: hidden at home for 1.7 s, then a
// pop past `peak` to `rest`; `rotation` throughout.
Ref<Timeline> entrance(float peak, float rest, float rotation) {
  const Vector at = MagicWandAnimController::home();
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(4);
  // Offsets count from the previous key frame: the pop starts at 1.7 s, peaks 16/42 s later at
  // about 2.08 s and rests at about 2.37 s. The second row holds scale and alpha at 0 during the
  // wait.
  const struct {
    float offset;
    int transition;
    float scale, alpha;
  } rows[] = {{0, I, 0, 0}, {1.7f, I, 0, 0}, {16 * kStep, L, peak, 1}, {12 * kStep, L, rest, 1}};
  for (const auto& row : rows) {
    timeline->addKeyFrame(KeyFrame::makePosition(row.offset, at.x, at.y, row.transition));
    timeline->addKeyFrame(KeyFrame::makeScale(row.offset, row.scale, row.scale, row.transition));
    timeline->addKeyFrame(KeyFrame::makeRotation(row.offset, rotation, row.transition));
    timeline->addKeyFrame(KeyFrame::makeColor(row.offset, white(row.alpha), row.transition));
  }
  return timeline;
}

// The idle pulse: a swell of the glow's scale, a swing of the wand's angle.
Ref<Timeline> pulse(const float scales[3], const float rotations[3], bool withScale) {
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(3);
  // One pulse lasts 124/42 s, about 2.95 s: up in 1.43 s, back in 1.52 s.
  const float offsets[3] = {0, 60 * kStep, 64 * kStep};
  for (int i = 0; i < 3; ++i) {
    const int how = i == 0 ? I : L;
    // Without scale frames the scales are not read, so the wand can pass null for them, and its
    // scale stays as the entrance left it.
    if (withScale)
      timeline->addKeyFrame(KeyFrame::makeScale(offsets[i], scales[i], scales[i], how));
    timeline->addKeyFrame(KeyFrame::makeRotation(offsets[i], rotations[i], how));
  }
  return timeline;
}

void addTimelines(BaseElement* part, Timeline* first, Timeline* second, TimelineDelegate* owner) {
  // With the owner as delegate, the end of the entrance leads to the pulse and the end of a pulse
  // to the next one.
  first->setDelegate(owner);
  second->setDelegate(owner);
  part->addTimelineWithID(first, MagicWandAnimController::ENTRANCE);
  part->addTimelineWithID(second, MagicWandAnimController::PULSE);
  part->playTimeline(MagicWandAnimController::ENTRANCE);
}

Ref<BaseElement> dottedPath() {
  Ref<BaseElement> path = create<BaseElement>();
  path->setName("wand_path");
  path->setAnchorParentAnchor(CENTER, CENTER);
  const float factor = isRetinaTablet() ? 2 : 1;
  for (int i = 0; i < static_cast<int>(std::size(PATH)); ++i) {
    const bool big = i == 0 || i == 3 || i == 6 || i == 14 || i == 19;
    Ref<Image> dot = picture(big ? QUAD_BIG_DOT : QUAD_SMALL_DOT, BLENDING_ADDITIVE);
    // The 50 is added before the doubling: the first dot, (375, 190), goes in as (375, 240), or as
    // (750, 480) on a retina tablet.
    dot->setPosition(PromoFrame::toScreen(Vector{factor * PATH[i].x, factor * (PATH[i].y + 50)}));
    dot->setScale(0);
    Ref<Timeline> show = Timeline::createWithMaxKeyFramesOnTrack(3);
    show->addKeyFrame(KeyFrame::makeScale(0, 0, 0, I));
    // The dots appear in path order, 0.04 s apart: the first starts to grow at 2.3 s, the last of
    // the 23 at 2.3 + 22 * 0.04 = 3.18 s.
    show->addKeyFrame(KeyFrame::makeScale(2.3f + 0.04f * static_cast<float>(i), 0, 0, I));
    show->addKeyFrame(KeyFrame::makeScale(0.04f, 0.6f, 0.6f, L));
    dot->playTimeline(dot->addTimeline(show.get()));
    path->addChild(dot.get());
  }
  return path;
}

// A scale-and-fade timeline from rows of (time offset, transition, scale, alpha).
struct FadeRow {
  float offset;
  int transition;
  float scale, alpha;
};
Ref<Timeline> fade(std::initializer_list<FadeRow> rows, bool withScale) {
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(static_cast<int>(rows.size()));
  for (const FadeRow& row : rows) {
    // When false, the rows' scale column is ignored: the caption's rows carry 0 there, yet it
    // keeps its scale of 0.5.
    if (withScale) {
      timeline->addKeyFrame(KeyFrame::makeScale(row.offset, row.scale, row.scale, row.transition));
    }
    timeline->addKeyFrame(KeyFrame::makeColor(row.offset, white(row.alpha), row.transition));
  }
  return timeline;
}

}  // namespace

Vector MagicWandAnimController::home() {
  return isRetinaTablet() ? Vector{638, 388} : PromoFrame::toScreen(Vector{319, 194});
}

Ref<MagicWandAnimController> MagicWandAnimController::createPointingAt(Vector creature) {
  Ref<MagicWandAnimController> wand = create<MagicWandAnimController>();
  wand->setName("magic_wand");
  wand->setAnchorParentAnchor(CENTER, CENTER);

  Ref<Image> glow = picture(QUAD_GLOW, BLENDING_PREMULTIPLIED);
  glow->setName("wand_fx");
  glow->setPosition(home());
  glow->setScale(0);
  const float glowScales[3] = {0.7f, 1.24f, 0.7f};
  const float glowAngles[3] = {29, 29, 29};
  addTimelines(glow.get(), entrance(1.19f, kGlowRestScale, 29).get(),
               pulse(glowScales, glowAngles, true).get(), wand.get());
  wand->addChild(glow.get());
  // A bare pointer: the child list keeps the glow alive once the local reference is gone.
  wand->_wand_fx = glow.get();

  wand->addChild(dottedPath().get());

  const float h = getQuadSize(kCreatureArt, 0).y;
  Ref<Image> arrow = picture(QUAD_ARROW, BLENDING_ADDITIVE);
  arrow->setName("wand_arrow");
  arrow->anchor = RIGHT | TOP;
  // The offset grows with the height of the creature's quad: at a height of 100 the arrow's top
  // right corner lies 140 right of the creature's point and 75 above it.
  arrow->setPosition(Vector{creature.x + 1.4f * h, creature.y - 0.75f * h});
  arrow->setScale(0.5f);
  arrow->color = white(0);
  // Hidden until 3.38 s, the arrow overshoots to 1.2 by 3.68 s and settles at 1 by 3.78 s.
  Ref<Timeline> arrowIn =
      fade({{0, I, 0.5f, 0}, {3.38f, I, 0.5f, 0}, {0.3f, L, 1.2f, 1}, {0.1f, L, 1, 1}}, true);
  arrow->playTimeline(arrow->addTimeline(arrowIn.get()));
  wand->addChild(arrow.get());

  Ref<Text> caption = Text::createWithFontAndString(kBigFont, std::nullopt);
  caption->setAlignment(HCENTER);
  caption->setStringAndWidth(gameString(gameStringID(kCaptionString)),
                             getQuadSize(kSceneArt, QUAD_CAPTION_WIDTH).x);
  caption->setName("arrow_text");
  caption->anchor = HCENTER | BOTTOM;
  caption->setScale(0.5f);
  caption->color = white(0);
  caption->blendingMode = BLENDING_ADDITIVE;
  // The arrow ends where its caption, centred under that end, still lies on
  // the screen: Gulpo's picture is tall enough to push the end past the edge.
  const float end = std::min(arrow->x, SCREEN_WIDTH - caption->width * caption->scaleX / 2);
  // On a screen 320 wide, a caption 200 wide at scale 0.5 covers 100, so the end is held to 320 -
  // 50 = 270 at most. The caption's text and scale must be set before this, as both go into the
  // limit.
  arrow->x = end;
  caption->setPosition(Vector{end, arrow->y + PromoFrame::toScreen(50)});
  Ref<Timeline> captionIn = fade({{0, I, 0, 0}, {3.5f, L, 0, 0}, {0.1f, L, 0, 0.85f}}, false);
  caption->playTimeline(caption->addTimeline(captionIn.get()));
  wand->addChild(caption.get());

  Ref<Image> stick = picture(QUAD_WAND, BLENDING_PREMULTIPLIED);
  stick->setName("wand");
  stick->setPosition(home());
  stick->setScale(0);
  // The swing begins and ends at the entrance's angle of 33, so neither the first pulse nor a
  // repeat makes the wand jerk.
  const float wandAngles[3] = {33, 36, 33};
  addTimelines(stick.get(), entrance(0.82f, kWandRestScale, 33).get(),
               pulse(nullptr, wandAngles, false).get(), wand.get());
  wand->addChild(stick.get());
  wand->_wand = stick.get();
  return wand;
}

void MagicWandAnimController::endGlide(BaseElement* part) {
  // A null part, or one that is not gliding, is left as it is, so callers need not check first.
  if (part == nullptr || part->getCurrentTimelineIndex() != GLIDE) return;
  part->removeTimeline(GLIDE);
  part->playTimeline(PULSE);
}

void MagicWandAnimController::finishEntrance() {
  const struct {
    BaseElement* part;
    float scale;
  } parts[] = {{_wand_fx, kGlowRestScale}, {_wand, kWandRestScale}};
  for (const auto& [part, scale] : parts) {
    // A part that already pulses or glides is skipped and goes on undisturbed.
    if (part == nullptr || part->getCurrentTimelineIndex() != ENTRANCE) continue;
    // The entrance must stop before the end values are set, or it could write over them. The scale
    // has to be set here because the wand's pulse has no scale frames; the angle comes from the
    // pulse's first frame, and the position is not touched.
    part->stopCurrentTimeline();
    part->setScale(scale);
    part->color = white(1);
    part->playTimeline(PULSE);
  }
}

void MagicWandAnimController::timelineFinished(Timeline* timeline) {
  // Glides go first: endGlide makes the pulse current, so the second loop no longer finds the
  // finished timeline on that part and does not start the pulse twice.
  for (BaseElement* part : {_wand_fx, _wand}) {
    if (part != nullptr && part->getCurrentTimelineIndex() == GLIDE &&
        part->getCurrentTimeline() == timeline) {
      endGlide(part);
    }
  }
  for (BaseElement* part : {_wand_fx, _wand}) {
    // Reached for an entrance or a pulse that has ended. Comparing the timeline itself keeps the
    // end of the glow's pulse from restarting the wand's, and the other way round.
    if (part != nullptr && part->getCurrentTimeline() == timeline) part->playTimeline(PULSE);
  }
}
