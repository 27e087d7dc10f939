/*
 * Shows a pull-down promo curtain for one banner slot: it builds the element tree, slides it,
 * answers its buttons and logs what happens. showBanner builds the curtain and may drop it at
 * once; after that onButtonPressed turns cord, cross and arrow presses into slides or paging. The
 * slot's CurtainBannerSystem holds the cursor to the current banner, and the view asks it again
 * whenever it needs a picture or an id to log. A finished close slide comes back through
 * timelineFinished, which moves the cursor on and swaps the picture. promoMainHidden decides what
 * the next pull does.
 */
#include "classes/play/promo/CurtainBanner.h"

#include <cmath>

#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/BungeeDrawer.h"
#include "classes/play/promo/CurtainBannerDelegate.h"
#include "classes/play/promo/CurtainBannerSystem.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuButtons.h"
#include "platform/Config.h"
#include "platform/TimerQueue.h"
#include "tillerkit/app/BProcessing.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/helpers/ApplicationFunctionality.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// Quads of the promo art (resource 14).
constexpr int kHintArrow = 0;
constexpr int kHook = 1;
constexpr int kFringe = 2;
constexpr int kStrip = 3;
constexpr int kClose = 4;
constexpr int kArrow = 6;
// Quads 8 to 11 are read for their positions alone; no picture is made from them here.
constexpr int kCaptionPlace = 8;
constexpr int kRopeTop = 9;
constexpr int kRopeEnd = 10;
constexpr int kLeftArrow = 11;
// The built-in banner's picture (quad 0).
constexpr int kBuiltInBanner = 15;
constexpr int kTitleString = 12;
constexpr int kBuiltInCaption = 65;
// The promoted product's store id when the configuration names none.
constexpr const char* kPromotedAppID = "1000000003";

// The two ends of the hint's fade; red, green and blue drop to zero together with alpha.
constexpr RGBAColor kClear{0, 0, 0, 0};
constexpr RGBAColor kOpaque{1, 1, 1, 1};

// Builds a timeline with room for exactly the frames given. Each frame's time counts from the
// frame before it, so {0, 0.1, 0.3} lasts 0.4 in all.
Ref<Timeline> timelineOf(std::initializer_list<KeyFrame> frames, int loop = TIMELINE_NO_LOOP) {
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(static_cast<int>(frames.size()));
  for (const KeyFrame& frame : frames) timeline->addKeyFrame(frame);
  timeline->setTimelineLoopType(loop);
  return timeline;
}

}  // namespace

float CurtainBanner::closedOffset() { return BungeeDrawer::closedParentY(); }

// Registers the view as the slot's delegate straight away, so bannerSystemUpdated can arrive
// before showBanner has built a curtain. The fade element starts disabled and is later handed to
// the cord's drawer, which shares it.
CurtainBanner::CurtainBanner(CurtainBannerSystem* system) : bannerSystem_(system) {
  bannerSystem_->delegate = this;
  width = SCREEN_WIDTH;
  height = SCREEN_HEIGHT;
  setAnchorParentAnchor(CENTER, CENTER);
  fadeElement_ = inPauseMenu() ? Ref<BaseElement>(create<Processing>(false))
                               : Ref<BaseElement>(create<BProcessing>(false));
  fadeElement_->setEnabled(false);
  addChild(fadeElement_.get());
}

CurtainBanner::~CurtainBanner() {
  // Another view may have registered with the same slot since, and its registration must survive
  // this destructor.
  if (bannerSystem_->delegate == this) bannerSystem_->delegate = nullptr;
  // The timer set in onResume captures this, so it must not outlive the view.
  TimerQueue::shared().cancelAll(this);
}

const std::string& CurtainBanner::getLocation() const { return bannerSystem_->systemLocation(); }

bool CurtainBanner::inPauseMenu() const { return getLocation() == "pause_menu"; }

// --- Building ------------------------------------------------------------------------------------

void CurtainBanner::createBanner() {
  // Only one curtain may be a child at a time; createMainBanner overwrites promoBanner, so the old
  // one has to be taken out first.
  if (promoBanner != nullptr) removeChild(promoBanner);
  Ref<BaseElement> container = createMainBanner();
  // Needs promoBanner, which createMainBanner has just set. The two zeros go unused, because a
  // hide slide has its own length and target.
  replaceTimeline(TIMELINE_HIDE, 0, 0, FRAME_TRANSITION_EASE_IN);
  addChild(container.get());
}

Ref<BaseElement> CurtainBanner::createMainBanner() {
  setName("promoBanner");
  Ref<BaseElement> container = create<BaseElement>();
  container->setName("container");
  container->setAnchorParentAnchor(TOP | HCENTER, TOP | HCENTER);
  container->width = SCREEN_WIDTH;
  promoBanner = container.get();

  Ref<RectangleElement> above = create<RectangleElement>();
  above->color = RGBAColor{0, 0, 0, 1};
  above->width = SCREEN_WIDTH;
  above->height = byDevice(100, 200, 400);
  // The black block's bottom edge sits on the curtain's top edge, so it travels with the curtain.
  above->setAnchorParentAnchor(BOTTOM | HCENTER, TOP | HCENTER);
  container->addChild(above.get());

  addStrip(*container);
  Ref<BaseElement> banner = createBannerElement(true);
  container->addChild(banner.get());
  if (Ref<Image> fringe = Image::createWithResIDQuad(MenuArt::PROMO, kFringe)) {
    setElementPositionWithQuadOffset(fringe.get(), MenuArt::PROMO, kFringe);
    fringe->parentAnchor = TOP | LEFT;
    container->addChild(fringe.get());
  }
  addArrows(*container);
  addCord(*container);
  // A new curtain starts rolled up whatever the old one was doing. The flag and the y set below
  // must agree, as the next pull goes by the flag and the next slide starts from the y.
  promoMainHidden = true;
  addSlideTimelines(*container);
  container->height = getQuadSize(MenuArt::PROMO, kStrip).y + banner->height;
  container->y = closedOffset();
  return container;
}

void CurtainBanner::addStrip(BaseElement& container) {
  Ref<Image> strip = Image::createWithResIDQuad(MenuArt::PROMO, kStrip);
  // Without the strip's picture the curtain has neither title nor cross; the cord can still roll
  // it up.
  if (!strip) return;
  setElementPositionWithQuadOffset(strip.get(), MenuArt::PROMO, kStrip);
  strip->parentAnchor = TOP | LEFT;
  Ref<Text> title =
      Text::createWithFontAndString(MenuArt::BIG_FONT, gameString(gameStringID(kTitleString)));
  title->setAnchorParentAnchor(LEFT | VCENTER, LEFT | VCENTER);
  title->x = byDevice(10, 20, 40);
  title->y = byDevice(2, 4, 3);
  strip->addChild(title.get());
  Ref<GenericButton> close =
      MenuButtons::createButtonWithImageQuadIDDelegate(MenuArt::PROMO, kClose, BUTTON_CLOSE, this);
  close->parentAnchor = TOP | LEFT;
  setElementPositionWithQuadCenter(close.get(), MenuArt::PROMO, kClose);
  strip->addChild(close.get());
  container.addChild(strip.get());
}

// Tries the forced banner if asked, then the slot's current one, then the built-in one, so the
// result is not null. All three are placed by the built-in picture's quad and so land on the same
// spot. The name set here is what updateBanner searches for.
Ref<BaseElement> CurtainBanner::createBannerElement(bool forced) {
  Ref<BaseElement> banner = forced ? bannerSystem_->getForcedBanner() : nullptr;
  if (!banner) banner = bannerSystem_->getBanner();
  if (!banner) banner = createBuiltInBanner();
  banner->setName("banner");
  banner->parentAnchor = TOP | LEFT;
  setElementPositionWithQuadOffset(banner.get(), kBuiltInBanner, 0);
  return banner;
}

// The caption reports to this view as BUTTON_STORE, while the captions of the slot's own banners
// report to the CurtainBannerSystem. If the picture is missing, an empty element still carries the
// caption.
Ref<BaseElement> CurtainBanner::createBuiltInBanner() {
  Ref<BaseElement> picture = Image::createWithResIDQuad(kBuiltInBanner, 0);
  if (!picture) picture = create<BaseElement>();
  Ref<GenericButton> caption = MenuButtons::createButtonWithTextIDDelegateScaleText(
      gameString(gameStringID(kBuiltInCaption)), BUTTON_STORE, this, true);
  caption->setAnchorParentAnchor(CENTER, TOP | LEFT);
  setElementPositionWithRelativeQuadOffset2(caption.get(), kBuiltInBanner, 0, MenuArt::PROMO,
                                            kCaptionPlace);
  picture->addChild(caption.get());
  return picture;
}

void CurtainBanner::addArrows(BaseElement& container) {
  Ref<GenericButton> right =
      MenuButtons::createButtonWithImageQuadIDDelegate(MenuArt::PROMO, kArrow, BUTTON_NEXT, this);
  setElementPositionWithQuadCenter(right.get(), MenuArt::PROMO, kArrow);
  right->parentAnchor = TOP | LEFT;
  Ref<GenericButton> left =
      MenuButtons::createButtonWithImageQuadIDDelegate(MenuArt::PROMO, kArrow, BUTTON_PREV, this);
  setElementPositionWithQuadCenter(left.get(), MenuArt::PROMO, kLeftArrow);
  left->parentAnchor = TOP | LEFT;
  // The left arrow is the right arrow's picture mirrored; only its place comes from a quad of its
  // own.
  left->scaleX = -1;
  container.addChild(right.get());
  container.addChild(left.get());
  next_ = right.get();
  prev_ = left.get();
  // Has to follow the two assignments above, since enableArrows does nothing while either pointer
  // is null.
  enableArrows();
}

// Asking both moves the cursor forward and back again.
void CurtainBanner::enableArrows() {
  // A feed update can call this before any arrows exist. Both calls below are needed: with three
  // banners and the cursor at 0, the first moves it to 1 and the second back to 0. With fewer than
  // two banners neither call moves it and both arrows go off.
  if (next_ == nullptr || prev_ == nullptr) return;
  next_->setEnabled(bannerSystem_->canShowNextBanner());
  prev_->setEnabled(bannerSystem_->canShowPrevBanner());
}

// Hangs a rope between a pinned point and a free, weighted hook. hook_ is shared: the rope and its
// drawer work with it, and update() reads it to place the hook's picture. The quad positions are
// shifted by closedOffset() because the curtain is built rolled up.
void CurtainBanner::addCord(BaseElement& container) {
  const Vector top = getQuadCenter(MenuArt::PROMO, kRopeTop);
  const Vector end = getQuadCenter(MenuArt::PROMO, kRopeEnd);
  hookStart_ = create<ConstraintedPoint>();
  hookStart_->pos = Vector{top.x, closedOffset() + top.y};
  hookStart_->setPin(hookStart_->pos);
  hook_ = create<ConstraintedPoint>();
  // The hook starts where the rope's end hangs on the rolled-up curtain.
  hook_->pos = Vector{end.x + 10, closedOffset() + end.y};
  hook_->setWeight(1);
  bungee_ = create<Bungee>(hookStart_.get(), hookStart_->pos.x, hookStart_->pos.y, hook_.get(),
                           hook_->pos.x, hook_->pos.y, byDevice(60, 120, 240));
  bungee_->width += 1;
  bungee_->alternateColors = true;
  bungee_->dontDrawRedStretch = true;

  Ref<BungeeDrawer> drawer = create<BungeeDrawer>();
  drawer->setAnchorParentAnchor(TOP | LEFT, TOP | LEFT);
  drawer->setBungee(bungee_.get());
  drawer->tailPos = hook_->pos;
  drawer->delegate = this;
  drawer->bid = BUTTON_CORD;
  drawer->fadeElement = fadeElement_;
  container.addChild(drawer.get());

  Ref<Image> hookPicture = Image::createWithResIDQuad(MenuArt::PROMO, kHook);
  if (!hookPicture) return;
  // The picture starts this far above the hook point, so it overlaps the rope's end. update() uses
  // the same three values and they must stay equal, or the hook jumps on the first frame.
  const float lift = byDevice(5, 10, 20);
  hookPicture->anchor = TOP | HCENTER;
  hookPicture->x = hook_->pos.x;
  hookPicture->y = hook_->pos.y - lift;
  // The pivot is measured from the picture's middle. With a height of 40 and a lift of 5 it is
  // -15, which is 5 below the top edge, right at the rope's end.
  hookPicture->rotationCenterY = -hookPicture->height / 2 + lift;
  drawer->addChild(hookPicture.get());
  hookButton_ = hookPicture.get();
  addHint(*hookPicture);
}

// A blinking arrow under the hook that invites a pull; in the main menu it
// starts after a wait, elsewhere it waits at the end.
void CurtainBanner::addHint(BaseElement& hookPicture) {
  Ref<BaseElement> hint = create<BaseElement>();
  hint->setAnchorParentAnchor(TOP | HCENTER, BOTTOM | HCENTER);
  // Both variants last 12.2 a round and differ only in where the long wait falls: 6.3 + 0.2 + 3.5
  // + 0.2 + 2.0 in the main menu, 0.6 + 0.2 + 3.5 + 0.2 + 7.7 elsewhere.
  const bool menu = getLocation() == "main_menu";
  const float before = menu ? 0.6f + 5.7f : 0.6f;
  const float after = menu ? 2.0f : 2.0f + 5.7f;
  hint->addTimelineWithID(timelineOf({KeyFrame::makeColor(0, kClear, FRAME_TRANSITION_IMMEDIATE),
                                      KeyFrame::makeColor(before, kClear, FRAME_TRANSITION_LINEAR),
                                      KeyFrame::makeColor(0.2f, kOpaque, FRAME_TRANSITION_LINEAR),
                                      KeyFrame::makeColor(3.5f, kOpaque, FRAME_TRANSITION_LINEAR),
                                      KeyFrame::makeColor(0.2f, kClear, FRAME_TRANSITION_LINEAR),
                                      KeyFrame::makeColor(after, kClear, FRAME_TRANSITION_LINEAR)},
                                     TIMELINE_REPLAY)
                              .get(),
                          0);
  hint->playTimeline(0);
  // The arrow bobs on a timeline of its own inside the fading element, so the 0.9 bob and the 12.2
  // fade repeat independently.
  if (Ref<Image> arrow = Image::createWithResIDQuad(MenuArt::PROMO, kHintArrow)) {
    arrow->setAnchorParentAnchor(TOP | HCENTER, TOP | HCENTER);
    const float drop = byDevice(25, 50, 100);
    arrow->addTimelineWithID(
        timelineOf({KeyFrame::makePosition(0, 0, 0, FRAME_TRANSITION_IMMEDIATE),
                    KeyFrame::makePosition(0.45f, 0, drop, FRAME_TRANSITION_EASE_OUT),
                    KeyFrame::makePosition(0.45f, 0, 0, FRAME_TRANSITION_EASE_OUT)},
                   TIMELINE_REPLAY)
            .get(),
        0);
    arrow->playTimeline(0);
    hint->addChild(arrow.get());
  }
  hookPicture.addChild(hint.get());
  arrowContainer_ = hint.get();
}

// Gives the curtain open and close slides between its two resting places. openMainPromo and
// closeMainPromo put a fresh timeline under the same id before they play it, so a slide can also
// start from in between.
void CurtainBanner::addSlideTimelines(BaseElement& container) {
  const float closed = closedOffset();
  container.addTimelineWithID(
      timelineOf({KeyFrame::makePosition(0, 0, closed, FRAME_TRANSITION_IMMEDIATE),
                  KeyFrame::makePosition(0.1f, 0, closed, FRAME_TRANSITION_LINEAR),
                  KeyFrame::makePosition(0.3f, 0, 0, FRAME_TRANSITION_EASE_OUT)})
          .get(),
      TIMELINE_OPEN);
  container.addTimelineWithID(
      timelineOf({KeyFrame::makePosition(0, 0, 0, FRAME_TRANSITION_IMMEDIATE),
                  KeyFrame::makePosition(0.3f, 0, closed, FRAME_TRANSITION_EASE_IN)})
          .get(),
      TIMELINE_CLOSE);
}

// --- Opening and closing -----------------------------------------------------------------------

// The timeline from where the curtain is now to `toY`; the open timeline
// holds a moment first.
void CurtainBanner::replaceTimeline(int timelineID, float seconds, float toY, int transition) {
  if (promoBanner == nullptr) return;
  // Starting from the present y lets a slide that is cut short turn round without a jump; the
  // fraction is dropped.
  const float now = std::trunc(promoBanner->y);
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(3);
  timeline->addKeyFrame(KeyFrame::makePosition(0, 0, now, FRAME_TRANSITION_IMMEDIATE));
  if (timelineID == TIMELINE_OPEN) {
    timeline->addKeyFrame(KeyFrame::makePosition(0.1f, 0, now, FRAME_TRANSITION_LINEAR));
  }
  // The hide target lies above the rolled-up position, far enough to take the cord along. If
  // closedParentY() were -300 on a tall screen and byDevice gave 80, it would be -300 - 176 - 80 =
  // -556.
  const float hidden = std::trunc(BungeeDrawer::closedParentY() - (IS_TALL_SCREEN ? 176 : 0) -
                                  byDevice(80, 160, 320));
  const bool hide = timelineID == TIMELINE_HIDE;
  timeline->addKeyFrame(
      KeyFrame::makePosition(hide ? 0.4f : seconds, 0, hide ? hidden : toY, transition));
  // An open slide reports to nobody, because timelineFinished moves the slot to another banner and
  // would swap the picture just dropped.
  if (timelineID != TIMELINE_OPEN) timeline->setDelegate(this);
  promoBanner->addTimelineWithID(timeline.get(), timelineID);
}

// Marks the curtain as down before the slide begins, so a press during the slide already counts as
// a press on an open curtain. The hint is switched off and closeMainPromo does not bring it back;
// only a newly built curtain has one again.
void CurtainBanner::openMainPromo() {
  promoMainHidden = false;
  if (arrowContainer_ != nullptr) arrowContainer_->setEnabled(false);
  replaceTimeline(TIMELINE_OPEN, 0.3f, 0, FRAME_TRANSITION_EASE_OUT);
  if (promoBanner != nullptr) promoBanner->playTimeline(TIMELINE_OPEN);
  if (delegate != nullptr) delegate->curtainOpened(this);
}

// The host hears curtainClosed when the slide starts, not when it ends. The end arrives in
// timelineFinished, which prepares the banner for the next drop.
void CurtainBanner::closeMainPromo() {
  promoMainHidden = true;
  replaceTimeline(TIMELINE_CLOSE, 0.3f, closedOffset(), FRAME_TRANSITION_EASE_IN);
  if (promoBanner != nullptr) promoBanner->playTimeline(TIMELINE_CLOSE);
  if (delegate != nullptr) delegate->curtainClosed(this);
}

void CurtainBanner::hideAndRemove() {
  // replaceTimeline ignores the length and target given here for TIMELINE_HIDE and uses 0.4 and
  // its own hidden position.
  replaceTimeline(TIMELINE_HIDE, 0.4f, 0, FRAME_TRANSITION_EASE_IN);
  if (promoBanner != nullptr) promoBanner->playTimeline(TIMELINE_HIDE);
}

void CurtainBanner::updateBanner() {
  if (promoBanner == nullptr) return;
  // The child is found by the name createBannerElement gave it. Passing false there leaves the
  // forced banner out, so the one under the slot's cursor is shown.
  promoBanner->removeChildWithName("banner");
  promoBanner->addChild(createBannerElement(false).get());
}

void CurtainBanner::timelineFinished(Timeline* timeline) {
  // Reached after a close or a hide slide. Either way the slot moves on, so the next drop shows
  // another banner if more than one has weight.
  bannerSystem_->skipBanner();
  if (promoBanner != nullptr && timeline == promoBanner->getTimeline(TIMELINE_HIDE)) {
    promoBanner->y = BungeeDrawer::closedParentY() - (IS_TALL_SCREEN ? 176 : 0);
    // The parent may hold the last reference; this one keeps the view alive until the method
    // returns.
    Ref<BaseElement> self(this);
    if (parent != nullptr) parent->removeChild(this);
    return;
  }
  updateBanner();
}

void CurtainBanner::showBanner() {
  // Has to come first: building the curtain asks the slot for the forced banner, which also moves
  // the cursor to it. getCurrentBanner below then gives the id of the banner on show.
  createBanner();
  bool forcedOpen = false;
  if (promoMainHidden && bannerSystem_->shouldForce()) {
    openMainPromo();
    bannerSystem_->setForceShowed();
    KVBPreferences::incIntForKey("totalBannersShown");
    BaseBanner* current = bannerSystem_->getCurrentBanner();
    logEvent(addPrefixToEvent("BANNER_SHOWN").value_or("BANNER_SHOWN"),
             {{"banner_id", current != nullptr ? current->identifier : 0},
              {"forced", 1},
              {"method", "forcing"}},
             true);
    forcedOpen = true;
  }
  if (!inPauseMenu()) return;
  bool openedHere = false;
  if (!KVBPreferences::isCurtainBannerWasForcedInThisSession()) {
    openMainPromo();
    KVBPreferences::setCurtainBannerWasForcedInThisSession(true);
    openedHere = true;
  }
  // The pause menu gets its own event if either reason dropped the curtain, and a curtain that
  // stays rolled up logs nothing.
  if (openedHere || forcedOpen) {
    BaseBanner* current = bannerSystem_->getCurrentBanner();
    AnalyticsEvents::current().logEvent(
        "LEVMENU_BANNER_SHOWN", {{"forced", 1},
                                 {"banner_id", current != nullptr ? current->identifier : 0},
                                 {"level", levelText()},
                                 {"method", "forcing"}});
  }
}

// --- Buttons -----------------------------------------------------------------------------------

void CurtainBanner::onButtonPressed(int buttonID) {
  switch (buttonID) {
    case BUTTON_STORE: openStorePage(); break;
    case BUTTON_CLOSE:
    case BUTTON_CORD:
      // Cord and cross act as one toggle and differ only in the trigger logged when closing. As
      // the flag flips when a slide starts, a press in mid-slide reverses it.
      if (!promoMainHidden) {
        rollUpAndLog(buttonID == BUTTON_CORD ? "zovi" : "close_button");
      } else {
        dropAndLog(buttonID);
      }
      break;
    case BUTTON_NEXT:
    case BUTTON_PREV: {
      // These calls move the slot's cursor as well as answer, so exactly one is made for each
      // press. updateBanner then reads the new position.
      const bool moved = buttonID == BUTTON_NEXT ? bannerSystem_->canShowNextBanner()
                                                 : bannerSystem_->canShowPrevBanner();
      if (moved) updateBanner();
      logPagedBanner(buttonID);
      break;
    }
    default: break;
  }
}

void CurtainBanner::rollUpAndLog(const char* trigger) {
  closeMainPromo();
  logEvent(addPrefixToEvent("BANNER_CLOSED").value_or("BANNER_CLOSED"), {{"trigger", trigger}},
           false);
}

void CurtainBanner::dropAndLog(int /*trigger*/) {
  openMainPromo();
  BaseBanner* current = bannerSystem_->getCurrentBanner();
  // Id 0 stands for no current banner, as when the built-in one is on show.
  const int id = current != nullptr ? current->identifier : 0;
  logEvent(addPrefixToEvent("BANNER_SHOWN").value_or("BANNER_SHOWN"),
           {{"banner_id", id},
            {"forced", current != nullptr && current->forced ? 1 : 0},
            {"method", "zovi"}},
           true);
  KVBPreferences::incIntForKey("totalBannersShown");
  if (inPauseMenu()) {
    AnalyticsEvents::current().logEvent(
        "LEVMENU_BANNER_SHOWN",
        {{"forced", 0}, {"banner_id", id}, {"level", levelText()}, {"method", "zovi"}});
    AnalyticsEvents::current().logEvent("LEVMENU_CURTAIN_PULLED", {});
  } else if (getLocation() == "main_menu") {
    AnalyticsEvents::current().logEvent("MMENU_CURTAIN_PULLED", {});
  }
}

// Only the pause menu and the screen between levels have a paging event; elsewhere the press goes
// unlogged. The press is logged even if there was nothing to page to.
void CurtainBanner::logPagedBanner(int buttonID) {
  const char* name = inPauseMenu()                       ? "LEVMENU_BANNER_SHOWN"
                     : getLocation() == "between_levels" ? "LEVWONSCR_BANNER_SHOWN"
                                                         : nullptr;
  if (name == nullptr) return;
  BaseBanner* current = bannerSystem_->getCurrentBanner();
  AnalyticsEvents::current().logEvent(
      name, {{"forced", 0},
             {"banner_id", current != nullptr ? current->identifier : 0},
             {"level", levelText()},
             {"method", buttonID == BUTTON_NEXT ? "button_next" : "button_prev"}});
}

void CurtainBanner::openStorePage() {
  // The configuration can replace the product; the same id is opened and logged.
  const std::string appID = Config::string("promoted_app_store_id", kPromotedAppID);
  ApplicationFunctionality::openAppWithDelegateAndAppID(this, appID);
  BaseBanner* current = bannerSystem_->getCurrentBanner();
  const int id = current != nullptr ? current->identifier : 0;
  logEvent(addPrefixToEvent("BANNER_PRESSED").value_or("BANNER_PRESSED"),
           {{"banner_id", id},
            {"forced", current != nullptr && current->forced ? 1 : 0},
            {"appID", appID},
            {"language", current != nullptr && current->getString() ? currentLocale() : "en"}},
           true);
  KVBPreferences::incIntForKey("totalBannersPressed");
  if (inPauseMenu()) {
    AnalyticsEvents::current().logEvent("LEVMENU_BANNER_PRESSED",
                                        {{"banner_id", id}, {"level", levelText()}});
  }
}

// The parameters come by value, so adding the level leaves the caller's set alone. With no host,
// or no level being played, the event goes out without a "level" entry, whereas levelText() would
// supply "-1".
void CurtainBanner::logEvent(const std::string& name, PlistValue::Dictionary parameters,
                             bool withLevel) {
  if (withLevel && delegate != nullptr) {
    if (std::optional<std::string> level = delegate->getCurrentPackAndLevel()) {
      parameters["level"] = *level;
    }
  }
  AnalyticsEvents::current().logEvent(name, parameters);
}

std::string CurtainBanner::levelText() { return getCurrentPackAndLevel().value_or("-1"); }

// --- The slot and the host ---------------------------------------------------------------------

void CurtainBanner::bannerSystemUpdated() { enableArrows(); }

// In the pause menu "BANNER_SHOWN" becomes "LEVMENU_BANNER_SHOWN". An unlisted location leaves the
// name as it is, so this implementation returns a value in every case.
std::optional<std::string> CurtainBanner::addPrefixToEvent(const std::string& name) {
  const std::string& location = getLocation();
  if (location == "main_menu") return "MMENU_" + name;
  if (location == "between_levels") return "LEVWONSCR_" + name;
  if (location == "pause_menu") return "LEVMENU_" + name;
  return name;
}

void CurtainBanner::openInternalLink(const std::string& link) {
  if (delegate != nullptr) delegate->openInternalLink(link);
}

std::optional<std::string> CurtainBanner::getCurrentPackAndLevel() {
  return delegate != nullptr ? delegate->getCurrentPackAndLevel() : std::nullopt;
}

// --- Frames ------------------------------------------------------------------------------------

void CurtainBanner::update(float dt) {
  BaseElement::update(dt);
  // Before showBanner there is no rope or hook picture to follow.
  if (hookButton_ == nullptr || !bungee_ || bungee_->parts.empty()) return;
  const Vector end = hook_->pos;
  const Vector last = bungee_->parts.back()->pos;
  const Vector fixed = hookStart_->pos;
  hookButton_->x = end.x;
  hookButton_->y = end.y - byDevice(5, 10, 20);
  // The angle runs from the rope's last part to the pinned point. A rope hanging straight down
  // gives -90, and adding 90 leaves the hook upright; with the last part 10 right of and 10 below
  // the pin it is -135 + 90 = -45.
  hookButton_->rotation =
      std::atan2(fixed.y - last.y, fixed.x - last.x) * 180 / static_cast<float>(M_PI) + 90;
}

void CurtainBanner::onResume() {
  // A curtain that is down rolls up on return to the application, except in the pause menu. The
  // work is put off by a short timer, which the destructor cancels if the view goes first.
  if (promoMainHidden || inPauseMenu()) return;
  TimerQueue::shared().schedule(this, "curtainResume", 0.01, [this] {
    closeMainPromo();
    logEvent(addPrefixToEvent("BANNER_CLOSED").value_or("BANNER_CLOSED"), {{"trigger", "resume"}},
             false);
  });
}
