/*
 * Shows a banner picture over the whole screen and turns presses into calls on the host delegate.
 * The picture sits inside a screen-sized touch area that sends the same ID as the optional caption
 * button, so tapping either one counts as the action, while the cross cancels. The picture grows
 * in first and the buttons fade in after it. Presses are only forwarded: onButtonPressed does not
 * close the banner itself.
 */
#include "classes/play/promo/BSInterstitialBanner.h"

#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/MenuButtons.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/TouchBaseElement.h"

namespace {

constexpr int kRedCross = 20;
constexpr RGBAColor kClear{0, 0, 0, 0};
constexpr RGBAColor kOpaque{1, 1, 1, 1};

void playColorTimeline(BaseElement& element, std::initializer_list<KeyFrame> frames) {
  // The number of frames is enough capacity because the callers pass colour keys only, which share
  // one track.
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(static_cast<int>(frames.size()));
  for (const KeyFrame& frame : frames) timeline->addKeyFrame(frame);
  element.addTimelineWithID(timeline.get(), 0);
  element.playTimeline(0);
}

// Transparent for half a second, then in over 0.3 s.
void fadeInLate(BaseElement& element) {
  playColorTimeline(element, {KeyFrame::makeColor(0, kClear, FRAME_TRANSITION_IMMEDIATE),
                              KeyFrame::makeColor(0.5f, kClear, FRAME_TRANSITION_LINEAR),
                              KeyFrame::makeColor(0.3f, kOpaque, FRAME_TRANSITION_LINEAR)});
}

}  // namespace

// The banner is stored before the body runs because addButtons asks it for the caption; both
// pointers are dereferenced during construction and must not be null.
BSInterstitialBanner::BSInterstitialBanner(BaseBanner* banner, Image* picture) : banner_(banner) {
  constructFullscreenElement(picture);
}

void BSInterstitialBanner::constructFullscreenElement(Image* picture) {
  width = SCREEN_WIDTH;
  height = SCREEN_HEIGHT;
  setAnchorParentAnchor(CENTER, CENTER);
  blendingMode = BLENDING_PREMULTIPLIED;

  Ref<TouchBaseElement> touch = create<TouchBaseElement>();
  touch->width = SCREEN_WIDTH;
  touch->height = SCREEN_HEIGHT;
  touch->setAnchorParentAnchor(CENTER, CENTER);
  touch->setName("interstitial");
  touch->bid = BUTTON_ACTION;
  touch->delegate = this;
  addChild(touch.get());

  picture->setAnchorParentAnchor(CENTER, CENTER);
  const float scale = byDevice(0.5f, 1.0f, 2.0f);
  // The limit is per track: four keys are added, two for colour and two for scale. Both tracks end
  // at 0.5 s, just when the buttons, transparent until then, begin their 0.3 s fade, so everything
  // is in place at 0.8 s.
  Ref<Timeline> grow = Timeline::createWithMaxKeyFramesOnTrack(2);
  grow->addKeyFrame(KeyFrame::makeColor(0, kClear, FRAME_TRANSITION_IMMEDIATE));
  grow->addKeyFrame(KeyFrame::makeColor(0.5f, kOpaque, FRAME_TRANSITION_LINEAR));
  grow->addKeyFrame(KeyFrame::makeScale(0, 0, 0, FRAME_TRANSITION_IMMEDIATE));
  grow->addKeyFrame(KeyFrame::makeScale(0.5f, scale, scale, FRAME_TRANSITION_EASE_IN));
  picture->addTimelineWithID(grow.get(), 0);
  picture->playTimeline(0);
  touch->addChild(picture);
  addButtons();
}

void BSInterstitialBanner::addButtons() {
  Ref<GenericButton> close =
      MenuButtons::createButton2WithImageQuad1Quad2IDDelegate(kRedCross, 0, 1, BUTTON_CANCEL, this);
  // The button's own top right corner is placed relative to the parent's top left, so x is its
  // right edge and the device margin holds whatever the width of the cross.
  close->setAnchorParentAnchor(TOP | RIGHT, TOP | LEFT);
  close->x = SCREEN_WIDTH - byDevice(10, 20, 40);
  close->y = 0;
  fadeInLate(*close);
  addChild(close.get());

  const std::optional<std::string> caption = banner_->getString();
  // The cross is already added at this point, so a banner without a caption can still be
  // cancelled, and its picture still takes the action tap.
  if (!caption) return;
  Ref<GenericButton> action =
      MenuButtons::createButtonWithTextIDDelegateScaleText(*caption, BUTTON_ACTION, this, true);
  action->setAnchorParentAnchor(CENTER, TOP | LEFT);
  action->x = SCREEN_WIDTH / 2;
  action->y = SCREEN_HEIGHT - byDevice(35, 70, 140);
  fadeInLate(*action);
  addChild(action.get());
}

void BSInterstitialBanner::onButtonPressed(int buttonID) {
  InterstitialBannerDelegate* host = delegate();
  // Checked before the host, so an unknown ID is reported even when no delegate is set; a known ID
  // without a delegate is silently ignored.
  if (buttonID != BUTTON_CANCEL && buttonID != BUTTON_ACTION) {
    reportAssertion("Assert");
    return;
  }
  if (host == nullptr) return;
  if (buttonID == BUTTON_CANCEL) {
    host->interstitialCancelButtonPressed();
  } else {
    host->interstitialActionButtonPressed();
  }
}
