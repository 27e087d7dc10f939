#include <algorithm>

#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/CutImage.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/OverlaidImage.h"
#include "classes/widgets/QuadPictures.h"
#include "classes/widgets/Vignette.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/MenuView.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/TouchImage.h"
#include "tillerkit/visual/View.h"

// The background of the menu views: the wallpaper with its turning vignette
// and, on the main menu, the logo with the player's candy.

namespace {

constexpr int kWallpaper = 119;  // quad 0 the wallpaper, quad 1 the logo
constexpr int kGlow = 127;
constexpr int kCandies = 128;  // a quad per candy; quad 4 places the glow
constexpr int kLogoBase = 129;
constexpr int kGlowAnchorQuad = 4;
constexpr float kTallLogoShift = 36;
constexpr float kVignetteSize = 300;
constexpr float kVignetteScale = 2.0f;
constexpr float kVignetteTurnSeconds = 75;

// A picture cut on the given sides so that its neighbours' texels never show.
Ref<BaseElement> cutPicture(int res, int quad, int cutFrom) {
  Ref<CutImage> image = Image::createWithResID<CutImage>(res);
  if (!image) return create<BaseElement>();
  image->setDrawQuad(quad);
  image->setCutFrom(cutFrom);
  return image;
}

// A bounce: up to 1.15, down to 0.9, back to 1.
void addCandyBounce(BaseElement& candy) {
  Ref<Timeline> bounce = Timeline::createWithMaxKeyFramesOnTrack(4);
  bounce->addKeyFrame(KeyFrame::makeScale(0, 1.0f, 1.0f, FRAME_TRANSITION_EASE_OUT));
  bounce->addKeyFrame(KeyFrame::makeScale(0.1f, 1.15f, 1.15f, FRAME_TRANSITION_EASE_OUT));
  bounce->addKeyFrame(KeyFrame::makeScale(0.08f, 0.9f, 0.9f, FRAME_TRANSITION_EASE_IN));
  bounce->addKeyFrame(KeyFrame::makeScale(0.25f, 1.0f, 1.0f, FRAME_TRANSITION_EASE_OUT));
  candy.addTimelineWithID(bounce.get(), 0);
}

// Grows in, pulses ten times while shown for 3 s, shrinks away and hides.
void addGlowPulse(BaseElement& glow) {
  constexpr int kPulses = 10;
  constexpr float kFade = 0.3f;
  constexpr float kPulseHalf = 0.15f;
  Ref<Timeline> pulse = Timeline::createWithMaxKeyFramesOnTrack(23);
  pulse->addKeyFrame(KeyFrame::makeScale(0, 0.7f, 0.7f, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(KeyFrame::makeScale(kFade, 1.0f, 1.0f, FRAME_TRANSITION_LINEAR));
  for (int i = 0; i < kPulses; ++i) {
    pulse->addKeyFrame(KeyFrame::makeScale(kPulseHalf, 0.9f, 0.9f, FRAME_TRANSITION_LINEAR));
    pulse->addKeyFrame(KeyFrame::makeScale(kPulseHalf, 1.0f, 1.0f, FRAME_TRANSITION_LINEAR));
  }
  pulse->addKeyFrame(KeyFrame::makeScale(kFade, 0.7f, 0.7f, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(KeyFrame::makeColor(0, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(KeyFrame::makeColor(kFade, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(KeyFrame::makeColor(3, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(KeyFrame::makeColor(kFade, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(makeSingleAction(3.6f, &glow, ACTION_SET_VISIBLE, 0, 0));
  glow.addTimelineWithID(pulse.get(), 0);
}

}  // namespace

// The vignette, the art's 300 units across, turns a full circle every 75 s,
// for ever.
Ref<Vignette> MenuController::createVignette() {
  Ref<Vignette> vignette = ::create<Vignette>(kVignetteSize * static_cast<float>(deviceScale()));
  vignette->setAnchors(CENTER);
  // It grows with the wallpaper's stretch, so its edge stays off the screen.
  const Vector stretch = screenStretch();
  vignette->setScale(kVignetteScale * std::max(stretch.x, stretch.y));
  Ref<Timeline> turn = Timeline::createWithMaxKeyFramesOnTrack(2);
  turn->addKeyFrame(KeyFrame::makeRotation(0, 45, FRAME_TRANSITION_LINEAR));
  turn->addKeyFrame(KeyFrame::makeRotation(kVignetteTurnSeconds, 405, FRAME_TRANSITION_LINEAR));
  turn->setTimelineLoopType(TIMELINE_REPLAY);
  vignette->addTimelineWithID(turn.get(), 0);
  vignette->playTimeline(0);
  return vignette;
}

Ref<View> MenuController::createCaptureRehearsal() {
  Ref<View> view = ::create<MenuView>();
  Ref<Vignette> vignette = createVignette();
  vignette->x = 4 * SCREEN_WIDTH;  // its disc, grown twice, lies wholly beyond the edge
  view->addChild(vignette.get());
  return view;
}

// The wallpaper covers a screen taller or wider than the art's frame (the
// tall phone, a tablet) stretched, its children keeping their size and the
// frame's layout: they stand centred on the screen.
Ref<BaseElement> MenuController::createBackgroundWithLogo(bool withLogo) {
  Ref<OverlaidImage> overlaid = Image::createWithResIDQuad<OverlaidImage>(kWallpaper, 0);
  Ref<BaseElement> wallpaper = overlaid ? Ref<BaseElement>(overlaid) : create<BaseElement>();
  wallpaper->setAnchors(CENTER);
  const Vector stretch = screenStretch();
  if (stretch.x != 1 || stretch.y != 1) {
    wallpaper->scaleX = stretch.x;
    wallpaper->scaleY = stretch.y;
    wallpaper->passTransformationsToChilds = false;
  }
  if (withLogo) {
    Ref<BaseElement> logo = cutPicture(kWallpaper, 1, TOP);
    logo->setAnchors(BOTTOM | HCENTER);
    if (IS_TALL_SCREEN) {
      logo->scaleY = stretch.y;
      logo->translateY = kTallLogoShift;
      logo->passTransformationsToChilds = false;
    } else if (IS_IPAD) {
      // Stretched as the wallpaper is, about the wallpaper's centre.
      logo->scaleX = stretch.x;
      logo->scaleY = stretch.y;
      logo->translateY = (wallpaper->height - logo->height) / 2 * (stretch.y - 1);
      logo->passTransformationsToChilds = false;
    }
    wallpaper->addChild(logo.get());

    Ref<BaseElement> base = cutPicture(kLogoBase, 0, BOTTOM | RIGHT);
    base->setAnchors(TOP | HCENTER);
    base->y = byArt(5, 10);
    const int candyQuad = KVBPreferences::sharedGetIntForKey("PREFS_SELECTED_CANDY");
    if (Ref<TouchImage> candy = Image::createWithResIDQuad<TouchImage>(kCandies, candyQuad)) {
      candy->bid = MENU_BUTTON_LOGO_CANDY;
      candy->delegate = this;
      candy->setName("logoCandy");
      setElementPositionWithRelativeQuadOffset2(candy.get(), kLogoBase, 0, kCandies, candyQuad);
      candy->setAnchors(TOP | LEFT);
      candy->passTransformationsToChilds = false;
      addCandyBounce(*candy);
      base->addChild(candy.get());
    }
    wallpaper->addChild(base.get());

    if (Ref<Image> glow = Image::createWithResIDQuad(kGlow, 0)) {
      glowAnimation = glow.get();
      glow->parentAnchor = TOP | LEFT;
      glow->anchor = CENTER;
      glow->setEnabled(false);
      setElementPositionWithRelativeQuadOffset2(glow.get(), kLogoBase, 0, kCandies,
                                                kGlowAnchorQuad);
      addGlowPulse(*glow);
      base->addChild(glow.get());
    }
  }
  Ref<Vignette> vignette = createVignette();
  wallpaper->addChild(vignette.get());
  // The vignette is folded into the wallpaper's drawing, which keeps the
  // wallpaper and the logo in a picture of their own while they stand still.
  if (overlaid) overlaid->setOverlay(vignette.get());
  return wallpaper;
}

// Hidden buttons carry no id, so a tap where they are does nothing.
void MenuController::setEnableSocualButtons(bool enable) {
  if (facebookb == nullptr || twitterb == nullptr) return;
  facebookb->visible = enable;
  twitterb->visible = enable;
  facebookb->buttonID = enable ? MENU_BUTTON_SOCIAL_PAGE : MENU_BUTTON_NONE;
  twitterb->buttonID = enable ? MENU_BUTTON_MICROBLOG : MENU_BUTTON_NONE;
}
