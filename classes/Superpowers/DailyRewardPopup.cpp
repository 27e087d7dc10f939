/*
 * Offers four closed chests, gives the player a random gift from today's list for the one tapped,
 * then shows what the others held. A tap credits the gift at once and starts the tapped chest's
 * animation; each finished opening starts the next through timelineFinished, until buttons_ is
 * empty. Two delayed calls then close the other chests and hide the popup. giftsList_ holds the
 * gifts not yet shown, buttons_ the chests not yet opened, and currentAnimation_ the one timeline
 * allowed to move the sequence on.
 */
#include "classes/Superpowers/DailyRewardPopup.h"

#include <array>
#include <cmath>
#include <string>

#include "classes/level/effects/ConfettinParticles.h"
#include "classes/popups/PopupPanel.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/DailyReward.h"
#include "classes/progress/DailyRewardServerConfig.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/NotificationRegistration.h"
#include "classes/services/SuperpowersPopupDelegate.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuButtons.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/DelayedDispatcher.h"
#include "tillerkit/visual/Action.h"
#include "tillerkit/visual/ActionData.h"
#include "tillerkit/visual/AnimationsPool.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kChestArt = 122;  // lids, body and the layout's marks
constexpr int kGlowArt = 123;   // the glow (the chest's size) and the chest's ground
constexpr int kLidOpen = 0;
constexpr int kBody = 1;
constexpr int kLidClosed = 2;
constexpr int kOrigin = 6;  // the mark every chest is placed from
constexpr int kPanelBottom = 10;
constexpr int kPanelTop = 11;
constexpr int kGlow = 0;
constexpr int kGround = 1;
// Indexed by chest number less one. Chest 2 sits on mark 6, the origin itself, so the others are
// displaced relative to it.
constexpr std::array<int, 4> kMarks = {7, 6, 9, 8};  // chest 1 to 4

constexpr int kTitle = 313;
constexpr int kMessage = 314;
constexpr int kConfetti = 15;
constexpr int kOpenActiveSound = 108;
constexpr int kOpenSound = 109;
constexpr int kCloseSound = 110;
constexpr int kReminder = 1;

// Seconds between key frames. The two steps must stay different, because openChest compares its
// step with kOtherStep to tell the tapped chest from the rest.
constexpr float kTappedStep = 0.025f;
constexpr float kOtherStep = 0.02f;
constexpr float kPauseBeforeClosing = 0.5f;
constexpr float kPauseBeforeHiding = 1.5f;
// The opening already holds timeline 0 of the same container.
constexpr int kCloseTimeline = 1;

// The chest's squash and stretch: 22 key frames a step apart; immediate
// ones jump, the others ease out.
struct Squash {
  float x, y;
  bool eased;
};
// Entry 11 (0.5 by 1.4) is the narrowest point, and the lids are exchanged there, so a change in
// the order of entries also moves the right moment for the swap.
constexpr std::array<Squash, 22> kSquash = {{
    {1.0f, 1.0f, false},  {1.02f, 0.98f, true}, {1.04f, 0.96f, true}, {1.07f, 0.92f, true},
    {1.1f, 0.9f, true},   {1.04f, 0.96f, true}, {1.0f, 1.0f, false},  {0.9f, 1.1f, false},
    {0.8f, 1.2f, false},  {0.7f, 1.3f, false},  {0.6f, 1.4f, false},  {0.5f, 1.4f, false},
    {0.7f, 1.3f, false},  {0.8f, 1.2f, false},  {1.02f, 0.98f, true}, {1.1f, 0.9f, true},
    {1.2f, 0.8f, true},   {1.3f, 0.7f, true},   {1.2f, 0.8f, true},   {1.1f, 0.9f, true},
    {1.02f, 0.98f, true}, {1.0f, 1.0f, false},
}};
// The icon overshoots to 1.05 and settles at 0.9, which is the size it keeps.
constexpr std::array<float, 9> kIconPop = {0.2f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f, 1.05f, 0.97f, 0.9f};

// Where quad q of resource r goes in the popup for the chest at mark m.
Vector layoutPoint(int q, int r, int mark) {
  const Vector origin = getQuadOffset(kChestArt, kOrigin);
  const Vector at = getQuadOffset(kChestArt, mark);
  const Vector own = getQuadOffset(r, q);
  // The quad keeps its distance from the origin mark but is moved to this chest's mark, then
  // measured from the panel's top. With own (110, 60), origin (100, 50), mark (200, 50), a panel
  // top of 10 and a scaled margin of 20, the point is (210, 70).
  return {own.x - origin.x + at.x,
          own.y - origin.y - getQuadOffset(kChestArt, kPanelTop).y + at.y + byDeviceScale(20)};
}

// `keyFrames` is the room on a track and must be at least the 22 entries of kSquash. The first
// frame applies at once, so the whole squash lasts 21 steps: 0.525 s at 0.025, 0.42 s at 0.02.
Ref<Timeline> squashTimeline(float step, int keyFrames) {
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(keyFrames);
  for (std::size_t i = 0; i < kSquash.size(); ++i) {
    const Squash& s = kSquash[i];
    timeline->addKeyFrame(
        KeyFrame::makeScale(i == 0 ? 0 : step, s.x, s.y,
                            s.eased ? FRAME_TRANSITION_EASE_OUT : FRAME_TRANSITION_IMMEDIATE));
  }
  return timeline;
}

// Shows one lid and hides the other, in one key frame `after` seconds after
// the previous swap.
void addLidSwap(Timeline& timeline, BaseElement* container, float after, bool open) {
  BaseElement* closed = container->getChildWithName("cover_closed");
  BaseElement* opened = container->getChildWithName("cover_opened");
  // The visibility is the action's sub-parameter.
  KeyFrame swap = makeSingleAction(after, closed, ACTION_SET_VISIBLE, 0, open ? 0 : 1);
  // The second action joins the same key frame, so there is no moment between the two with both
  // lids shown or neither.
  swap.value.action.actionSet->addObject(createAction(opened, ACTION_SET_VISIBLE, 0, open ? 1 : 0));
  timeline.addKeyFrame(swap);
}

const char* giftName(DailyGiftType type) {
  switch (type) {
    case DAILY_GIFT_HINT: return "hint";
    case DAILY_GIFT_SUPERPOWER: return "sp";
    case DAILY_GIFT_MAGNET: return "magnet";
  }
  return nullptr;
}

// A type without a picture gives -1, which createIcon turns into a null icon.
int giftIconQuad(DailyGiftType type) {
  switch (type) {
    case DAILY_GIFT_HINT: return 8;
    case DAILY_GIFT_SUPERPOWER: return 1;
    case DAILY_GIFT_MAGNET: return 9;
  }
  return -1;
}

// The gift's picture with its amount, popping in.
Ref<BaseElement> createIcon(const DailyRewardContent& gift) {
  const int quad = giftIconQuad(gift.type());
  Ref<Image> icon = quad < 0 ? nullptr : Image::createWithResIDQuad(MenuArt::BOOSTER_POPUP, quad);
  // Reached for an unknown type and also when the picture cannot be made. The caller must accept
  // null.
  if (!icon) {
    Log::info("Unknown gift type.");
    return nullptr;
  }
  icon->setAnchors(LEFT | TOP);
  icon->setPosition({byDeviceScale(33), byDeviceScale(50)});
  Ref<Text> amount =
      Text::createWithFontAndString(MenuArt::BIG_FONT, std::to_string(gift.amount()));
  amount->setAlignment(HCENTER);
  amount->setAnchors(CENTER);
  amount->x += byDeviceScale(35);
  icon->addChild(amount.get());
  // Nine frames with 0.03 s between them, so the pop takes 0.24 s.
  Ref<Timeline> pop = Timeline::createWithMaxKeyFramesOnTrack(static_cast<int>(kIconPop.size()));
  for (std::size_t i = 0; i < kIconPop.size(); ++i) {
    pop->addKeyFrame(KeyFrame::makeScale(i == 0 ? 0 : 0.03f, kIconPop[i], kIconPop[i],
                                         FRAME_TRANSITION_IMMEDIATE));
  }
  icon->addTimelineWithID(pop.get(), 0);
  icon->playTimeline(0);
  return icon;
}

}  // namespace

Ref<DailyRewardPopup> DailyRewardPopup::createWithDailyReward(DailyReward* reward, Random* random) {
  return create<DailyRewardPopup>(reward, random != nullptr ? *random : Random::shared());
}

DailyRewardPopup::DailyRewardPopup(DailyReward* reward, Random& random)
    : random_(random), reward_(reward), dispatcher_(create<DelayedDispatcher>()) {
  // The popup works on its own list, which shrinks as gifts are shown. Without a reward it stays
  // empty, and taps then do nothing.
  if (reward != nullptr) giftsList_ = reward->getTodayGifts();
  createTexts();
  Ref<BaseElement> glow = Image::createWithResIDQuad(kGlowArt, kGlow);
  // An empty element takes the place of a picture that cannot be made, so later steps can still
  // find and position it.
  if (!glow) glow = create<BaseElement>();
  glow->setAnchors(LEFT | TOP);
  glow->setName("glow");
  // Switched on by getGift, once it is known which chest to put it behind.
  glow->setEnabled(false);
  addChild(glow.get());
  createChests();
  AnalyticsEvents::current().logEvent("DAILYGIFT_SCREEN_SHOWN", {});
}

// Delayed calls have this popup as their target and must not come after it is gone.
DailyRewardPopup::~DailyRewardPopup() { dispatcher_->cancelAllDispatches(); }

// The title and message over the panel; the popup is as high as the panel.
void DailyRewardPopup::createTexts() {
  Ref<Text> title = Text::createWithFontAndString(MenuArt::BIG_FONT, "");
  title->setAlignment(HCENTER);
  title->setStringAndWidth(gameString(gameStringID(kTitle)), popupTextRoom());
  title->setAnchors(CENTER);
  Ref<Text> message = Text::createWithFontAndString(MenuArt::SMALL_FONT, "");
  message->setAlignment(HCENTER);
  message->setStringAndWidth(gameString(gameStringID(kMessage)), popupTextRoom());
  message->setAnchors(CENTER);
  // The negative spacing draws the message up towards the title.
  Ref<VBox> column = create<VBox>(-byDeviceScale(20), HCENTER, SCREEN_WIDTH);
  column->setAnchors(TOP | HCENTER);
  column->y = byDeviceScale(15);
  column->addChild(title.get());
  column->addChild(message.get());

  const float marks =
      getQuadOffset(kChestArt, kPanelBottom).y - getQuadOffset(kChestArt, kPanelTop).y;
  // The height follows the art: marks 300.7 apart give 300 plus the scaled 40. The popup then
  // takes the panel's height below.
  Ref<BaseElement> panel = createPopupPanel(std::trunc(marks) + byDeviceScale(40));
  panel->passTransformationsToChilds = false;
  addChild(panel.get());
  panel->addChild(column.get());
  setSize({SCREEN_WIDTH, panel->height});
}

void DailyRewardPopup::createChests() {
  for (int n = 1; n <= CHESTS; ++n) {
    const int mark = kMarks[n - 1];
    // Chest n has button number FIRST_CHEST + n - 1, and onButtonPressed reverses this. The name
    // set next is what chest() searches for, so the two must agree.
    Ref<BaseElement> chest = createChestButton(FIRST_CHEST + n - 1);
    chest->setName("button" + std::to_string(n));
    chest->setPosition(layoutPoint(kGlow, kGlowArt, mark));
    Ref<BaseElement> ground = Image::createWithResIDQuad(kGlowArt, kGround);
    if (!ground) ground = create<BaseElement>();
    ground->setAnchors(LEFT | TOP);
    ground->setPosition(layoutPoint(kGround, kGlowArt, mark));
    addChild(ground.get());
    addChild(chest.get());
    // Plain pointers; the elements are kept by the popup's list of children.
    chestBgs_.push_back(ground.get());
    // Filled in chest order, which later becomes the order in which the untapped chests open.
    buttons_.push_back(n);
  }
}

// The lids and body in a container that squashes; an invisible button over
// the body with a touch zone 20 larger on every side.
Ref<BaseElement> DailyRewardPopup::createChestButton(int buttonID) {
  Ref<BaseElement> chest = create<BaseElement>();
  chest->passTransformationsToChilds = false;
  chest->setAnchors(LEFT | TOP);
  // The chest's frame is the glow picture's size, and the parts are placed relative to that same
  // quad.
  chest->setSize(getQuadSize(kGlowArt, kGlow));
  Ref<BaseElement> container = create<BaseElement>();
  container->setName("container");
  container->setAnchors(LEFT | TOP);
  container->setSize(chest->size());
  chest->addChild(container.get());
  // The names are looked up again by addLidSwap and by the button code below, so they must match
  // there.
  for (const auto& [quad, name] : {std::pair{kLidOpen, "cover_opened"}, std::pair{kBody, "body"},
                                   std::pair{kLidClosed, "cover_closed"}}) {
    Ref<BaseElement> part = Image::createWithResIDQuad(kChestArt, quad);
    // An empty part keeps those lookups from returning null when a picture is missing.
    if (!part) part = create<BaseElement>();
    part->setName(name);
    part->setAnchors(LEFT | TOP);
    setElementPositionWithRelativeQuadOffset2(part.get(), kGlowArt, kGlow, kChestArt, quad);
    if (quad == kLidOpen) part->setEnabled(false);
    container->addChild(part.get());
  }
  BaseElement* body = container->getChildWithName("body");
  // Both faces are empty elements, so nothing is drawn and the button has no size of its own; it
  // takes the body's.
  Ref<GenericButton> button =
      create<GenericButton>(create<BaseElement>().get(), create<BaseElement>().get(), buttonID);
  button->setSize(body->size());
  const float grow = byDeviceScale(20);
  button->setTouchIncreaseLeftRightTopBottom(grow, grow, grow, grow);
  button->setAnchors(LEFT | TOP);
  button->setDelegate(this);
  body->addChild(button.get());
  return chest;
}

BaseElement* DailyRewardPopup::chest(int n) {
  return getChildWithName("button" + std::to_string(n));
}

// Answers only for chests already opened, since openChest fills shown_; null for the rest.
const DailyRewardContent* DailyRewardPopup::giftInChest(int n) const {
  for (const auto& [at, gift] : shown_) {
    if (at == n) return &gift;
  }
  return nullptr;
}

void DailyRewardPopup::onButtonPressed(int buttonID) {
  const int n = buttonID - FIRST_CHEST + 1;
  if (n < 1 || n > CHESTS) return;
  // An empty schedule has nothing to give; a taken gift is given once.
  if (giftsList_.empty() || buttons_.size() != CHESTS) return;
  // buttons_ is complete only before the first tap. getGift takes a chest out of it, so the size
  // check above turns a second tap away even while the first chest is still opening.
  getGift(n);
}

// Takes the tapped chest and one gift out of the two lists, then starts the animation and credits
// the player. The list must not be empty, which onButtonPressed has checked.
void DailyRewardPopup::getGift(int n) {
  // The tapped chest is included, so no chest takes touches from here on.
  for (int other = 1; other <= CHESTS; ++other) chest(other)->touchable = false;
  if (BaseElement* glow = getChildWithName("glow")) {
    glow->setPosition(layoutPoint(kGlow, kGlowArt, kMarks[n - 1]));
    glow->setEnabled(true);
  }
  // The remainder is an index into the list: a draw of 10 with four gifts picks index 2.
  const std::size_t drawn = random_.nextUInt32() % giftsList_.size();
  // A copy, because the next line erases the original.
  const DailyRewardContent gift = giftsList_[drawn];
  giftsList_.erase(giftsList_.begin() + static_cast<std::ptrdiff_t>(drawn));
  // With the tapped chest gone, openNextChest finds only the other three.
  std::erase(buttons_, n);
  openChest(n, gift, kTappedStep);
  throwConfetti(*chest(n));
  // The gift is credited now and not at the end of the animation, so it does not depend on the
  // popup staying open.
  applyGiftToPlayer(gift);
  KVBSoundMgr::sharedPlaySound(kOpenActiveSound);
}

// A burst of confetti from the chest's closed lid.
void DailyRewardPopup::throwConfetti(BaseElement& box) {
  Ref<Image> pieces = Image::createWithResID(kChestArt);
  if (!pieces) return;
  pieces->doRestoreCutTransparency();
  Ref<ConfettinParticles> confetti = create<ConfettinParticles>(kConfetti, pieces.get());
  Ref<AnimationsPool> pool = create<AnimationsPool>();
  confetti->particlesDelegate = pool.get();
  const Vector lid = getQuadOffset(kChestArt, kLidClosed);
  const Vector lidSize = getQuadSize(kChestArt, kLidClosed);
  const Vector frame = getQuadOffset(kGlowArt, kGlow);
  // The lid's centre on the screen. The lid's offset is measured in the art, so the frame's offset
  // is taken off to make it relative to the chest: drawX 100, lid at 40 and 60 wide, frame at 10
  // give 100 + 40 + 30 - 10 = 160.
  confetti->x = box.drawX + lid.x + lidSize.x / 2 - frame.x;
  confetti->y = box.drawY + lid.y + lidSize.y / 2 - frame.y;
  box.addChild(confetti.get());
  box.addChild(pool.get());
  confetti->startSystem(kConfetti);
}

// The chest's opening squash and the gift popping out of it.
void DailyRewardPopup::openChest(int n, const DailyRewardContent& gift, float step) {
  BaseElement* box = chest(n);
  BaseElement* container = box->getChildWithName("container");
  Ref<Timeline> opening = squashTimeline(step, 27);
  // The first swap sets the closed state at time 0; the second comes 11 steps later, at the
  // narrowest point of the squash: 0.275 s for the tapped chest, 0.22 s for the others.
  addLidSwap(*opening, container, 0, false);
  addLidSwap(*opening, container, 11 * step, true);
  // The end of this timeline is what opens the next chest, so without the delegate the sequence
  // would stop here.
  opening->setDelegate(this);
  container->addTimelineWithID(opening.get(), 0);
  container->playTimeline(0);
  currentAnimation_ = opening.get();
  shown_.emplace_back(n, gift);
  // A gift without an icon leaves the chest empty, but the sequence still goes on.
  if (Ref<BaseElement> icon = createIcon(gift)) {
    box->addChild(icon.get());
    // The tapped chest keeps its gift in sight until the popup has gone.
    if (step == kOtherStep) giftsIcons_.push_back(icon.get());
  }
}

void DailyRewardPopup::timelineFinished(Timeline* timeline) {
  // Showing and hiding belong to the base class and must reach it, apart from the chest sequence.
  if (timeline == getTimeline(SHOW_TIMELINE) || timeline == getTimeline(HIDE_TIMELINE)) {
    BluePopup::timelineFinished(timeline);
    return;
  }
  // Only the latest opening counts.
  if (timeline == nullptr || timeline != currentAnimation_) return;
  // Runs three times after a tap, once for each remaining chest; the fourth finish falls through
  // to the closing.
  if (!buttons_.empty()) {
    KVBSoundMgr::sharedPlaySound(kOpenSound);
    openNextChest();
    return;
  }
  // Cleared so that the closing is scheduled only once.
  currentAnimation_ = nullptr;
  dispatcher_->callObjectSelectorParamAfterDelay(
      this, Selector::of(&DailyRewardPopup::hideNotTappedChests), nullptr, kPauseBeforeClosing);
}

// The first chest left, in chest order, shows the first gift left.
void DailyRewardPopup::openNextChest() {
  const int n = buttons_.front();
  buttons_.erase(buttons_.begin());
  chestsWithOtherGifts_.push_back(n);
  // If the gifts run out before the chests, a hint with amount 0 fills the place and the remaining
  // chests still open.
  DailyRewardContent gift =
      giftsList_.empty() ? DailyRewardContent("", DAILY_GIFT_HINT, 0) : giftsList_.front();
  if (!giftsList_.empty()) giftsList_.erase(giftsList_.begin());
  openChest(n, gift, kOtherStep);
}

void DailyRewardPopup::hideNotTappedChests() {
  KVBSoundMgr::sharedPlaySound(kCloseSound);
  // The tapped chest is not in this list and stays open with its gift.
  for (int n : chestsWithOtherGifts_) {
    BaseElement* container = chest(n)->getChildWithName("container");
    Ref<Timeline> closing = squashTimeline(kOtherStep, 27);
    addLidSwap(*closing, container, 0, true);
    // Eleven steps of 0.02 s, the same narrow point at which the opening swaps the lids. This
    // figure has to change together with kOtherStep.
    addLidSwap(*closing, container, 0.22f, false);
    container->addTimelineWithID(closing.get(), kCloseTimeline);
    container->playTimeline(kCloseTimeline);
  }
  // The icons are marked for removal instead of being taken out here, and the pointers are dropped
  // at once because the elements may not last.
  for (BaseElement* icon : giftsIcons_) icon->removalScheduled = true;
  giftsIcons_.clear();
  // The closing squash lasts 0.42 s, so it is over well before this delay of 1.5 s ends.
  dispatcher_->callObjectSelectorParamAfterDelay(
      this, Selector::of(&DailyRewardPopup::hideAfterChests), nullptr, kPauseBeforeHiding);
}

void DailyRewardPopup::hideAfterChests() { hidePopup(); }

void DailyRewardPopup::update(float dt) {
  BluePopup::update(dt);
  // The two pauses advance only here, so they stand still while the popup is not updated.
  dispatcher_->update(dt);
}

// Credits the one gift the player chose. The local count changes first and the cloud update
// follows, then the offer is marked as taken, and the screen's counters are told last, when the
// new counts are already stored.
void DailyRewardPopup::applyGiftToPlayer(const DailyRewardContent& gift) {
  switch (gift.type()) {
    case DAILY_GIFT_HINT:
      KVBPreferences::alterHintsCount(gift.amount());
      CloudSupport::updateHintsCount();
      break;
    case DAILY_GIFT_SUPERPOWER:
      KVBPreferences::alterSuperpowersCount(gift.amount());
      // Superpowers also have a running total of those given away, kept apart from the number the
      // player holds.
      KVBPreferences::incSuperpowersTotalGifted(gift.amount());
      CloudSupport::updateSuperpowersCount();
      break;
    case DAILY_GIFT_MAGNET:
      KVBPreferences::alterCandyMagnetCount(gift.amount());
      CloudSupport::updateMagnetsCount();
      break;
  }
  DailyRewardServerConfig& schedule = DailyRewardServerConfig::instance();
  schedule.updateTimeTicket();
  // The schedule may hold a different reward object from the one this popup was made with, so both
  // are told not to offer the popup again.
  if (DailyReward* kept = schedule.reward()) kept->setShouldShowPopup(false);
  if (reward_) reward_->setShouldShowPopup(false);
  // The gift has been taken, so the reminder about it is withdrawn.
  NotificationRegistration::current().cancelLocalNotification(kReminder);
  AnalyticsEvents::current().logEvent(
      "DAILYGIFT_SCREEN_TAKEN",
      {{"what", PlistValue(giftName(gift.type()))}, {"value", PlistValue(gift.amount())}});
  tellCounterDelegate(gift.type());
}

void DailyRewardPopup::tellCounterDelegate(DailyGiftType type) {
  // The delegate is optional; without one the stored counts have still changed, and only the
  // animated display is skipped.
  if (counterDelegate_ == nullptr) return;
  switch (type) {
    case DAILY_GIFT_HINT: counterDelegate_->hintsCountChangedAnimated(true); break;
    case DAILY_GIFT_SUPERPOWER: counterDelegate_->superpowersCountChangedAnimated(true); break;
    case DAILY_GIFT_MAGNET: counterDelegate_->magnetsCountChangedAnimated(true); break;
  }
}
