/*
 * Builds two copies of one gradient band, parks them beyond the top and bottom edges and moves
 * them with prepared timelines. The constructor gives each band a slide in and its exact reverse;
 * show() and hide() then only choose which to play. The parent's visible flag is separate from the
 * slides.
 */
#include "classes/widgets/Curtains.h"

#include <cmath>

#include "classes/widgets/MenuArt.h"
#include "classes/widgets/QuadPictures.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kBandQuad = 1;
constexpr float kSlideSeconds = 1;

// Both ends are cut to whole units, so a band comes to rest on one: a height of 50.5 gives a start
// at -50.
Ref<Timeline> slide(float fromY, float toY) {
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(2);
  timeline->addKeyFrame(KeyFrame::makePosition(0, 0, std::trunc(fromY), FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(
      KeyFrame::makePosition(kSlideSeconds, 0, std::trunc(toY), FRAME_TRANSITION_LINEAR));
  return timeline;
}

// The band waits at `outside` and slides between there and `inside`.
void addSlides(BaseElement& band, float outside, float inside) {
  band.y = outside;
  band.addTimelineWithID(slide(outside, inside).get(), Curtains::SLIDE_IN);
  band.addTimelineWithID(slide(inside, outside).get(), Curtains::SLIDE_OUT);
}

}  // namespace

Curtains::Curtains() {
  topCurtain = quadPicture(MenuArt::HINT_GRADIENTS, kBandQuad);
  topCurtain->scaleY = -1;
  topCurtain->anchor = TOP | LEFT;
  topCurtain->parentAnchor = TOP;
  addSlides(*topCurtain, -topCurtain->height, 0);

  botCurtain = quadPicture(MenuArt::HINT_GRADIENTS, kBandQuad);
  botCurtain->anchor = LEFT | BOTTOM;
  botCurtain->parentAnchor = TOP;
  // The bottom edge is placed from the parent's top, so y is that edge's height on the screen:
  // with a screen of 480 and a band of 100 it goes from 580 to 480.
  addSlides(*botCurtain, SCREEN_HEIGHT + botCurtain->height, SCREEN_HEIGHT);

  addChild(topCurtain.get());
  addChild(botCurtain.get());
  visible = false;
}

void Curtains::show() {
  visible = true;
  topCurtain->playTimeline(SLIDE_IN);
  botCurtain->playTimeline(SLIDE_IN);
}

void Curtains::hide(bool atOnce) {
  // Without atOnce the curtains stay visible, or the slide out could not be seen.
  if (atOnce) visible = false;
  topCurtain->playTimeline(SLIDE_OUT);
  botCurtain->playTimeline(SLIDE_OUT);
}
