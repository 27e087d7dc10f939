/*
 * Builds the list of more games: a scroller over a column of buttons, one for each banner of the
 * system that has its pictures, under a title. All of it is made in the constructor from the
 * banners held at that moment, while a press asks the system for the banner again by its id. The
 * icons carry bubbles that run without end, because the end of one rise, reported to
 * timelineFinished, starts the next. A press is logged, passed to the delegate as a link and
 * answered with a sound.
 */
#include "classes/play/promo/MoreGamesBanner.h"

#include <cmath>
#include <string>

#include "banners/BaseBanner.h"
#include "classes/play/promo/MoreGamesBannerDelegate.h"
#include "classes/play/promo/MoreGamesBannerSystem.h"
#include "classes/play/promo/MoreGamesScrollableContainer.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/VerticallyTiledImage.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kFont = 6;
constexpr int kTitleString = 176;
constexpr int kTapSound = 54;
// Quads of the more-games art.
constexpr int kShadeStrip = 0;
constexpr int kShadeEdge = 1;
// The entries take quads 4, 5 and 6 in turn.
constexpr int kFirstBottle = 4;
constexpr int kBottles = 3;
constexpr int kBodyTop = 7;
constexpr int kBodyCentre = 8;
constexpr int kBodyBottom = 9;
constexpr int kBodyShine = 10;
constexpr int kBubble = 11;
constexpr int kBubblesPerIcon = 5;
constexpr RGBAColor kClear{0, 0, 0, 0};
constexpr RGBAColor kWhite{1, 1, 1, 1};

// The maker's games by store id, as the press events name them.
const struct {
  const char* storeID;
  const char* name;
} kKnownGames[] = {{"1000000001", "gulpo"}, {"1000000002", "gulpo_hd"}, {"1000000003", "kvb3"}};

// The bubbles are decoration: their own chance, so that they never shift
// the choices of anything else.
Random& bubbleChance() {
  // Made on first use with a constant seed and then shared by the bubbles of all banners.
  static Random chance(20261214u);
  return chance;
}

// A whole percentage from lo to hi, as a fraction.
float percent(int lo, int hi) { return static_cast<float>(bubbleChance().rangeInt(lo, hi)) / 100; }

float scaled(float units) { return byDeviceScale(units); }

// What a press event calls the linked game: the store id of a store link (a
// known one by its short name), else the link.
std::string appIDOf(const std::string& url) {
  std::string id = url;
  static const std::string kAppPrefix = "lk:app:";
  const std::string& storeTemplate = applicationInfo().storeURLTemplate;
  // The part of the template before "{id}". Without that mark find gives npos and the whole
  // template is the prefix; an empty one is ruled out below, since it would match any link.
  const std::string storePrefix = storeTemplate.substr(0, storeTemplate.find("{id}"));
  if (url.rfind(kAppPrefix, 0) == 0) {
    // "lk:app:1000000003" leaves "1000000003", which the table turns into "kvb3".
    id = url.substr(kAppPrefix.size());
  } else if (!storePrefix.empty() && url.rfind(storePrefix, 0) == 0) {
    id = url.substr(storePrefix.size());
    // Cuts off what follows the id, so "1000000001?x=1" becomes "1000000001"; with none of these
    // characters the id stays whole.
    id = id.substr(0, id.find_first_of("?/#"));
  }
  for (const auto& game : kKnownGames) {
    if (id == game.storeID) return game.name;
  }
  return id;
}

Ref<Timeline> timelineOf(std::initializer_list<KeyFrame> frames, int loop = TIMELINE_NO_LOOP) {
  // The number of all frames is enough room for any one track, even when the frames are spread
  // over several, as position and scale are for a bubble's rise.
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(static_cast<int>(frames.size()));
  for (const KeyFrame& frame : frames) timeline->addKeyFrame(frame);
  timeline->setTimelineLoopType(loop);
  return timeline;
}

}  // namespace

// The system must not be null: its list is read at once to fill the column.
MoreGamesBanner::MoreGamesBanner(MoreGamesBannerSystem* system) : bannerSystem_(system) {
  constructBanner();
}

void MoreGamesBanner::constructBanner() {
  const float w = static_cast<float>(SCREEN_WIDTH) * 0.97f;
  const float h = static_cast<float>(SCREEN_HEIGHT);
  setAnchorParentAnchor(CENTER, CENTER);
  y -= scaled(20);
  Ref<VBox> column = create<VBox>(scaled(8), HCENTER, w);
  // The column is filled before anything is measured: its height decides below whether there are
  // shades and where the list stands.
  fillVBoxWithBanners(*column);
  Ref<MoreGamesScrollableContainer> scroller =
      create<MoreGamesScrollableContainer>(w, h * 0.6f, column.get());
  scroller->setAnchorParentAnchor(TOP | HCENTER, TOP | HCENTER);
  scroller->shouldBounceVertically = true;
  scroller->resetScrollOnShow = false;
  scroller->untouchChildsOnMove = true;
  scroller->minAutoScrollToSpointLength = byArt(5, 10);
  scroller->dontHandleTouchDownsHandledByChilds = true;
  scroller->dontHandleTouchMovesHandledByChilds = true;
  scroller->dontHandleTouchUpsHandledByChilds = true;
  scroller->inertiaTimeout = 0.3f;
  scroller->setName("more_games_container");
  // setBackScrollable finds the scroller by this id 0, so it must stay the same in both places.
  addChildWithID(scroller.get(), 0);
  width = scroller->width * 0.99f;
  height = scroller->height;
  // With a screen 1000 high and a scroller of 600, a column of 700 overflows and gets shades. One
  // of 400 under a title of 40 gets none, and the banner moves down by (1000 - 40 - 400) / 4 =
  // 140.
  const bool overflows = column->height > scroller->height;
  if (overflows) addShades(*scroller);
  Ref<Text> title = Text::createWithFontAndString(kFont, gameString(gameStringID(kTitleString)));
  title->setAlignment(HCENTER);
  title->setAnchorParentAnchor(TOP | HCENTER, TOP | HCENTER);
  title->scaleX = title->scaleY = 0.8f;
  title->y -= scaled(45);
  addChild(title.get());
  if (!overflows) y += std::trunc((h - title->height - column->height) / 4);
}

// Shades over the top and bottom edges say that the column goes on.
void MoreGamesBanner::addShades(BaseElement& scroller) {
  const struct {
    int quad;
    bool flipped;
    int edge;
    float dy;
  } shades[] = {{kShadeStrip, true, TOP, -1},
                {kShadeEdge, false, TOP, -1},
                {kShadeStrip, false, BOTTOM, 2},
                {kShadeEdge, true, BOTTOM, 1}};
  for (const auto& shade : shades) {
    Ref<Image> strip = Image::createWithResIDQuad(ART, shade.quad);
    if (!strip) continue;
    strip->setAnchorParentAnchor(shade.edge | HCENTER, shade.edge | HCENTER);
    // The same two pictures serve both edges, mirrored where the other edge needs them.
    if (shade.flipped) strip->scaleY = -1;
    strip->y += scaled(shade.dy);
    scroller.addChild(strip.get());
  }
}

void MoreGamesBanner::setBackScrollable(ScrollableContainer* scrollable) {
  // If child 0 is missing or of another type, the cast gives null and nothing is set.
  if (auto* scroller = dynamic_cast<MoreGamesScrollableContainer*>(getChild(0))) {
    scroller->scrollable = scrollable;
  }
}

void MoreGamesBanner::fillVBoxWithBanners(VBox& box) {
  const auto spacer = [] {
    Ref<BaseElement> gap = create<BaseElement>();
    gap->height = scaled(5);
    return gap;
  };
  box.addChild(spacer().get());
  int bottle = 0;
  for (const Ref<BaseBanner>& banner : bannerSystem_->bannersList()) {
    Ref<BaseElement> entry = createEntry(*banner, kFirstBottle + bottle);
    // An entry without its pictures is left out before the bottle advances, so the turn has no
    // holes: with banners A, B and C and no picture for B, A gets quad 4 and C gets quad 5.
    if (!entry) continue;
    box.addChild(entry.get());
    bottle = (bottle + 1) % kBottles;
  }
  box.addChild(spacer().get());
}

Ref<BaseElement> MoreGamesBanner::createEntry(BaseBanner& banner, int bottleQuad) {
  // Two separate elements, as the button needs one for each state. Each has its own bubbles, so an
  // entry runs ten.
  Ref<BaseElement> up = getVisualItemForBanner(banner, bottleQuad);
  Ref<BaseElement> down = getVisualItemForBanner(banner, bottleQuad);
  if (!up || !down) return nullptr;
  down->scaleX = down->scaleY = 1.1f;
  // The banner's identifier becomes the button's id, which is what onButtonPressed gets and looks
  // the banner up by.
  Ref<GenericButton> button = create<GenericButton>(up.get(), down.get(), banner.identifier);
  button->setDelegate(this);
  return button;
}

Ref<BaseElement> MoreGamesBanner::getVisualItemForBanner(BaseBanner& banner, int bottleQuad) {
  Ref<Image> icon = banner.getImage();
  Ref<VerticallyTiledImage> body = Image::createWithResID<VerticallyTiledImage>(ART);
  // Icon and body are required, and without either the whole entry is dropped; the shine and the
  // bottle front are optional.
  if (!icon || !body) return nullptr;
  body->setTileVerticallyTopCenterBottom(kBodyTop, kBodyCentre, kBodyBottom);
  body->setHeight(static_cast<int>(scaled(108)));
  if (Ref<Image> shine = Image::createWithResIDQuad(ART, kBodyShine)) {
    shine->setAnchorParentAnchor(CENTER, CENTER);
    body->addChild(shine.get());
  }
  Ref<Text> caption = Text::createWithFontAndString(kFont, std::string());
  caption->setAlignment(LEFT);
  // Text wrapped at 0.85 of the body's width but drawn at 0.7 covers at most about 0.6 of it,
  // which leaves room for the icon. A banner without text gets an empty caption.
  caption->setStringAndWidth(banner.getString().value_or(""), body->width * 0.85f);
  caption->setAnchorParentAnchor(LEFT | VCENTER, LEFT | VCENTER);
  caption->scaleX = caption->scaleY = 0.7f;
  caption->x += body->width * 0.27f;
  body->addChild(caption.get());
  icon->setAnchorParentAnchor(LEFT | VCENTER, LEFT | VCENTER);
  icon->x += scaled(10);
  icon->setName("gameIcon");
  // Added before the bottle front, so the bubbles are drawn behind it.
  addBubbles(*icon);
  if (Ref<Image> front = Image::createWithResIDQuad(ART, bottleQuad)) {
    front->doRestoreCutTransparency();
    front->setAnchorParentAnchor(CENTER, TOP | LEFT);
    front->x += scaled(89);
    front->y -= scaled(16);
    icon->addChild(front.get());
  }
  body->addChild(icon.get());
  return body;
}

void MoreGamesBanner::addBubbles(BaseElement& icon) {
  for (int i = 0; i < kBubblesPerIcon; ++i) icon.addChild(createBubble(icon).get());
}

// A bubble sways about its path while it rises from the bottom of the icon
// and fades in and out; every rise has its own path and takes time T.
Ref<BaseElement> MoreGamesBanner::createBubble(const BaseElement& icon) {
  // Three nested elements share the motion: the outer one sways sideways, the middle one rises and
  // grows, the picture fades. Sway and rise both animate a position and differ in length, so they
  // can't be timelines of one element.
  Ref<BaseElement> sway = create<BaseElement>();
  sway->setAnchorParentAnchor(BOTTOM | HCENTER, BOTTOM | HCENTER);
  Ref<BaseElement> rise = create<BaseElement>();
  rise->setAnchorParentAnchor(CENTER, CENTER);
  Ref<Image> picture = Image::createWithResIDQuad(ART, kBubble);
  // Without the picture the empty elements still move, so every later use of it is guarded.
  if (picture) {
    picture->setAnchorParentAnchor(CENTER, CENTER);
    picture->scaleX = picture->scaleY = 0.45f;
    rise->addChild(picture.get());
  }
  sway->addChild(rise.get());
  // A leg takes 0.48 to 0.8 s and a full sway has four. For an icon 100 wide the swing is 4 to 10
  // pixels.
  const float leg = 0.8f * percent(60, 100);
  const float swing = std::trunc(0.15f * icon.width * percent(30, 70));
  // From 0.39 to 1.3 s, drawn once for the bubble, so its paths differ in place but not in
  // duration.
  const float time = 1.3f * percent(30, 100);
  // The icon's bottom centre is the origin of the paths.
  for (int path = 0; path < FORWARD_TIMELINES; ++path) {
    // For an icon of 100 by 100 and a scaled(10) of 10, the start lies between -30 and 10 across
    // and 5 to 25 above the bottom, and the end 50 to 75 above it. Up is negative.
    const float startX = std::trunc(-icon.width / 2 - scaled(10) + icon.width * percent(30, 70));
    const float startY = std::trunc(-icon.height * percent(5, 25));
    const float endY = std::trunc(-icon.height + icon.height * percent(25, 50));
    Ref<Timeline> up =
        timelineOf({KeyFrame::makePosition(0, startX, startY, FRAME_TRANSITION_LINEAR),
                    KeyFrame::makePosition(time, startX, endY, FRAME_TRANSITION_LINEAR),
                    KeyFrame::makeScale(0, 0.7f, 0.7f, FRAME_TRANSITION_LINEAR),
                    KeyFrame::makeScale(time, 1.4f, 1.4f, FRAME_TRANSITION_LINEAR)});
    // The rise alone reports its end; the fade lasts just as long (0.2 + 0.6 + 0.2 of the time)
    // and is restarted along with it.
    up->setDelegate(this);
    rise->addTimelineWithID(up.get(), path);
    if (picture) {
      // Stored under the rise's path number, so one number starts a matching pair.
      picture->addTimelineWithID(
          timelineOf({KeyFrame::makeColor(0, kClear, FRAME_TRANSITION_LINEAR),
                      KeyFrame::makeColor(0.2f * time, kWhite, FRAME_TRANSITION_LINEAR),
                      KeyFrame::makeColor(0.6f * time, kWhite, FRAME_TRANSITION_LINEAR),
                      KeyFrame::makeColor(0.2f * time, kClear, FRAME_TRANSITION_LINEAR)})
              .get(),
          path);
    }
  }
  // The sway ends where it began, so the replay shows no jump, and the easing slows it at both
  // turning points. It has no delegate and runs on whatever path the rise takes.
  sway->addTimelineWithID(
      timelineOf({KeyFrame::makePosition(0, 0, 0, FRAME_TRANSITION_LINEAR),
                  KeyFrame::makePosition(leg, swing, 0, FRAME_TRANSITION_EASE_OUT),
                  KeyFrame::makePosition(leg, 0, 0, FRAME_TRANSITION_EASE_IN),
                  KeyFrame::makePosition(leg, -swing, 0, FRAME_TRANSITION_EASE_OUT),
                  KeyFrame::makePosition(leg, 0, 0, FRAME_TRANSITION_EASE_IN)},
                 TIMELINE_REPLAY)
          .get(),
      0);
  // The first rise of every bubble takes path 0; chance picks the later ones.
  sway->playTimeline(0);
  rise->playTimeline(0);
  if (picture) picture->playTimeline(0);
  return sway;
}

void MoreGamesBanner::timelineFinished(Timeline* timeline) {
  // The delegate is set on rise timelines alone, so the element is the middle one of a bubble and
  // its child 0 the picture, if there is one.
  BaseElement* rise = timeline->element;
  if (rise == nullptr) return;
  // The same path may come up again; playing it anew is what keeps the bubble going.
  const int path = bubbleChance().nextInt(FORWARD_TIMELINES);
  rise->playTimeline(path);
  if (BaseElement* picture = rise->getChild(0)) {
    // Stopped first, as the fade may not have reached its end yet when the rise reports its own.
    picture->stopCurrentTimeline();
    picture->playTimeline(path);
  }
}

// A banner the feed has taken away meanwhile does nothing.
void MoreGamesBanner::onButtonPressed(int buttonID) {
  BaseBanner* banner = bannerSystem_->getBannerWithID(buttonID);
  if (banner == nullptr) return;
  // A copy, so the link stays valid even if following it makes the system drop the banner.
  const std::string url = banner->url;
  AnalyticsEvents::current().logEvent(
      "BOXSEL_MOREGAMES_PRESSED",
      {{"app_id", PlistValue(appIDOf(url))}, {"banner_id", PlistValue(buttonID)}});
  // Without a delegate the press is still logged and heard, but no link is opened.
  if (delegate != nullptr) delegate->openInternalLink(url);
  KVBSoundMgr::sharedPlaySound(kTapSound);
}
