// The boosters in the level: the counters of the heads-up display, spending
// superpowers and candy magnets, the buttons' looks, the candy-magnet
// tutorial and the offer after restarts.

#include <cmath>
#include <cstdio>

#include "classes/level/effects/CandyMagnetEffect.h"
#include "classes/play/GameController.h"
#include "classes/play/TutorialTip.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/LayoutFrame.h"
#include "classes/widgets/QuadPictures.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/GameView.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kBigFont = 6;
constexpr int kSmallFont = 7;
constexpr int kTutorialSigns = 234;
constexpr int kTipSign = 8;
constexpr int kFingerSign = 9;
constexpr int kStringMagnetTutorial = 310;
constexpr int kStringMagnetTutorialAfter = 311;
constexpr int kMagnetTutorialGift = 3;
constexpr int kLevelsBeforeMagnetTutorial = 20;
// The level whose forced tutorial teaches the superpowers.
constexpr int kTutorialPack = 0;
// Packs and levels count from 0, so this is the fourteenth level of the first pack.
constexpr int kTutorialLevel = 13;
const RGBAColor kCounterColor{1, 1, 1, 0.5f};

// Where a booster's counter sits: its art, the badge the count sits on, the
// picture shown instead while unlimited, and how far right of the first
// button (times the pictures' scale).
struct HudCounter {
  const char* name;
  int res;
  int badge;
  int unlimited;
  float shift;
};

// The three buttons stand in a row 35 units apart: hints at 0, superpowers at 35, the magnet at
// 70. Each counter's art is placed by its own quad and then moved right by its shift, so a button
// moved in the row needs its shift changed here as well.
const HudCounter kSuperpowersCounter{"superpowersCounter", GameController::SUPERPOWERS_HUD, 3, 5,
                                     35};
const HudCounter kHintsCounter{"hintsCounter", GameController::HINTS_HUD, 3, 4, 0};
constexpr int kHintUsedQuad = 5;
const HudCounter kMagnetCounter{"cmCount", GameController::MAGNET_HUD, 4, 5, 70};

float shiftOf(const HudCounter& counter) { return counter.shift * byDeviceScale(1); }

Ref<BaseElement> counterPicture(const HudCounter& counter, int quad) {
  Ref<BaseElement> picture = quadPicture(counter.res, quad);
  setElementPositionWithQuadOffset(picture.get(), counter.res, quad);
  picture->x += shiftOf(counter);
  // Picture and text of one counter carry the same name. The update methods rely on it to find
  // whichever of the two is on display and replace it.
  picture->setName(counter.name);
  return picture;
}

Ref<Text> counterTextElement(const HudCounter& counter, int count) {
  Ref<Text> text = Text::createWithFontAndString(kBigFont, GameController::counterText(count));
  text->setAlignment(HCENTER);
  setElementPositionWithQuadCenter(text.get(), counter.res, counter.badge);
  text->x += shiftOf(counter);
  text->color = kCounterColor;
  text->blendingMode = 0;
  text->setScale(GameController::counterScale(count));
  text->setName(counter.name);
  return text;
}

bool onTutorialLevel() {
  const GameRoot& root = GameRoot::current();
  return root.getPack() == kTutorialPack && root.getLevel() == kTutorialLevel;
}

void logBoosterEvent(const char* event, const char* type) {
  AnalyticsEvents::current().logEvent(
      event, PlistValue::Dictionary{{"level", PlistValue(GameController::packAndLevel("%d-%d"))},
                                    {"type", PlistValue(std::string(type))}});
}

}  // namespace

std::string GameController::counterText(int count) {
  return count >= 1 ? std::to_string(count) : std::string();
}

float GameController::counterScale(int count) {
  if (count < 100) return 0.5f;
  if (count < 1000) return 0.4f;
  return 0.22f;
}

void GameController::addCounterBadges() {
  for (const HudCounter* counter : {&kSuperpowersCounter, &kHintsCounter, &kMagnetCounter}) {
    Ref<BaseElement> badge = counterPicture(*counter, counter->badge);
    // The badge must not keep the counter's name: the updates remove a child by that name and
    // could take the badge away instead of the count.
    badge->setName("");
    hud_->addChild(badge.get());
  }
}

// --- Counters ---------------------------------------------------------------------------

void GameController::updateSuperpowersCountAnimated(bool animated, bool forceShining) {
  // The counter is rebuilt on each call because it may switch between text and the unlimited
  // picture. In the unlimited case the method ends early, so the first-time tip is neither shown
  // nor recorded, and the idle shine follows forceShining alone.
  hud_->removeChildWithName(kSuperpowersCounter.name);
  BaseElement* idleShine = hud_->getChildWithName("buttonIdleShine");
  const int count = KVBPreferences::getSuperpowersCount();
  if (unlimited.superpowers()) {
    Ref<BaseElement> sign = counterPicture(kSuperpowersCounter, kSuperpowersCounter.unlimited);
    hud_->addChild(sign.get());
    if (idleShine != nullptr) idleShine->visible = forceShining;
    if (animated) animateCounter(sign.get());
    return;
  }
  Ref<Text> text = counterTextElement(kSuperpowersCounter, count);
  hud_->addChild(text.get());
  if (count >= 1 && animated) animateCounter(text.get());
  const bool tip = superpowerTipShows();
  if (idleShine != nullptr) idleShine->visible = tip || forceShining;
  // On the tutorial level the finger is left alone here, and a forced shine does not touch it
  // either. Elsewhere it follows the tip, and its timeline starts again with each update.
  if (!forceShining && !onTutorialLevel() && gameScene->spTutorialFinger) {
    gameScene->spTutorialFinger->setEnabled(tip);
    if (gameScene->spTutorialFinger->hasTimeline(0)) gameScene->spTutorialFinger->playTimeline(0);
  }
  // This comes after the general rule on purpose: on the tutorial level the shine has to stay on
  // while the tutorial has not been shown and there is a superpower to use, even if the tip said
  // no.
  if (!KVBPreferences::getSuperpowerTutorialShown() && onTutorialLevel() && count >= 1 &&
      idleShine != nullptr) {
    idleShine->visible = true;
  }
}

// The first-time tip on the superpowers button shows on one level only,
// until a superpower is used.
bool GameController::superpowerTipShows() {
  // Asking also records. The first level where the tip shows is stored, say "0-5"; later calls on
  // 0-5 match it and may show the tip again, while on 0-6 the stored text differs and the answer
  // is false. A stored value that is not a string counts as empty, meaning no level has been
  // chosen yet. The magnet tutorial takes precedence, so the two never ask for attention together.
  const std::string here = packAndLevel("%d-%d");
  const PlistValue stored =
      KVBPreferences::sharedGetStringForKey("PREFS_SUPERPOWERS_FINGERTIP_SHOWN_AT_LEVEL");
  const std::string shownAt =
      stored.type() == PlistValue::Type::String ? stored.asString() : std::string();
  const bool shows = !KVBPreferences::sharedGetBooleanForKey("PREFS_SUPERPOWERS_USED") &&
                     KVBPreferences::sharedGetIntForKey("PREFS_SUPERPOWERS_COUNT") > 0 &&
                     (shownAt.empty() || shownAt == here) && !shouldShowMagnetTutorial();
  if (shows) {
    KVBPreferences::sharedSetStringForKey(here, "PREFS_SUPERPOWERS_FINGERTIP_SHOWN_AT_LEVEL");
  }
  return shows;
}

void GameController::updateHintsCountAnimated(bool /*animated*/) {
  hud_->removeChildWithName(kHintsCounter.name);
  const GameRoot& root = GameRoot::current();
  // A hint already used on this level wins over the unlimited sign, and the sign over the number.
  // The counter therefore depends on the current level and has to be refreshed whenever the level
  // changes, as levelStarted does.
  if (KVBPreferences::getHintUsedForPackLevel(root.getPack(), root.getLevel())) {
    hud_->addChild(counterPicture(kHintsCounter, kHintUsedQuad).get());
  } else if (unlimited.hints()) {
    hud_->addChild(counterPicture(kHintsCounter, kHintsCounter.unlimited).get());
  } else {
    hud_->addChild(counterTextElement(kHintsCounter, KVBPreferences::getHintsCount()).get());
  }
}

void GameController::updateCandyMagnetCountAnimate(bool animated) {
  BaseElement* shown = hud_->getChildWithName(kMagnetCounter.name);
  if (unlimited.magnets()) {
    if (shown != nullptr) hud_->removeChild(shown);
    hud_->addChild(counterPicture(kMagnetCounter, kMagnetCounter.unlimited).get());
    return;
  }
  const int count = KVBPreferences::getMagnetsCount();
  // The text is kept between updates, unlike the other two counters. The cast gives null both when
  // nothing is shown and when the unlimited picture is, and only then is a new text made. The raw
  // pointer outlives the local reference because hud_ holds the child.
  auto* text = dynamic_cast<Text*>(shown);
  if (text == nullptr) {
    if (shown != nullptr) hud_->removeChild(shown);
    Ref<Text> made = counterTextElement(kMagnetCounter, count);
    hud_->addChild(made.get());
    text = made.get();
  }
  text->setString(counterText(count));
  if (count < 1) return;
  // The scale is set back before the pop, since animateCounter takes the current scale as its
  // resting size. A reused text caught in the middle of an earlier pop would otherwise settle too
  // large. With a count below 1 the text is empty and needs neither.
  text->setScale(counterScale(count));
  if (animated) animateCounter(text);
}

// The counter pops: a third larger and back, 0.15 s each way.
void GameController::animateCounter(BaseElement* counter) {
  // The resting scale differs with the length of the number, so the pop is relative to it: a count
  // under 100 rests at 0.5, grows to 0.665 and returns to 0.5. Timeline 0 is replaced because an
  // old one may have been built for another scale.
  const float scale = counter->scaleX;
  Ref<Timeline> pop = Timeline::createWithMaxKeyFramesOnTrack(3);
  pop->addKeyFrame(KeyFrame::makeScale(0, scale, scale, FRAME_TRANSITION_LINEAR));
  pop->addKeyFrame(
      KeyFrame::makeScale(0.15f, scale * 1.33f, scale * 1.33f, FRAME_TRANSITION_EASE_OUT));
  pop->addKeyFrame(KeyFrame::makeScale(0.15f, scale, scale, FRAME_TRANSITION_EASE_IN));
  if (counter->hasTimeline(0)) counter->removeTimeline(0);
  counter->addTimelineWithID(pop.get(), 0);
  counter->playTimeline(0);
}

void GameController::superpowersCountChangedAnimated(bool animated) {
  updateSuperpowersCountAnimated(animated);
}

void GameController::hintsCountChangedAnimated(bool animated) {
  updateHintsCountAnimated(animated);
}

void GameController::magnetsCountChangedAnimated(bool animated) {
  updateCandyMagnetCountAnimate(animated);
}

void GameController::superpowersPopupClosed() {
  // Closing the shop does not wake a scene that the pause menu still holds. The pointer is cleared
  // in both cases, because applicationWillResignActive takes a set popup to mean the level is
  // already held.
  if (!isGamePaused) {
    gameScene->updateable = true;
    gameScene->touchable = true;
  }
  popup = nullptr;
}

// --- Superpowers ------------------------------------------------------------------------

BaseElement* GameController::getSuperpowerButton() { return superpowersButton_.get(); }

// One superpower is spent per level, however often the mode is switched on.
void GameController::activateSuperpowers() {
  // The flag guards the whole payment: switching the mode off and on again in the same attempt
  // only brings back the shine and logs the event. The count is lowered before the counter is
  // redrawn, and the magnet button stays dead until levelReload, which also clears the flag.
  if (!superpowerCountDecreased) {
    superpowerCountDecreased = true;
    if (!unlimited.superpowers()) {
      KVBPreferences::incrementIntForKeyBy("PREFS_SUPERPOWERS_TOTAL_USED", 1);
      KVBPreferences::alterSuperpowersCount(-1);
    }
    updateSuperpowersCountAnimated(true);
    candyMagnetButton_->touchable = false;
    CloudSupport::updateSuperpowersCount();
  }
  if (BaseElement* shine = hud_->getChildWithName("buttonShine")) shine->visible = true;
  logBoosterEvent("LEVSCR_SUPERON_PRESSED", "sp");
}

void GameController::deactivateSuperpowers() {
  if (BaseElement* shine = hud_->getChildWithName("buttonShine")) shine->visible = false;
  // toggle flips the button either way, so it may run only when the button is on. The counter pops
  // only if no superpower was spent in this attempt.
  if (superpowersButton_->on()) superpowersButton_->toggle();
  updateSuperpowersCountAnimated(!superpowerCountDecreased);
}

void GameController::levelReload() {
  superpowersButton_->touchable = true;
  candyMagnetButton_->touchable = true;
  superpowerCountDecreased = false;
  // Both buttons are freed first, because candyMagnetButtonActive then blocks the superpowers
  // button again. The magnet comes back without passing through magnetPressed, so a restart with
  // restart_active_magnet set spends no second magnet. The flag is not cleared here and holds over
  // further reloads until a win clears it.
  if (restart_active_magnet) {
    activateSceneMagnet();
    candyMagnetButtonActive();
  } else {
    candyMagnetButtonDeactive();
  }
}

// --- Candy magnet -----------------------------------------------------------------------

BaseElement* GameController::getCandyMagnetButton() { return candyMagnetButton_.get(); }

// The scene's own switch comes with the booster modes of the scene; until
// then the controller turns the pull and its effect on directly.
void GameController::activateSceneMagnet() {
  gameScene->powerUpCandyMagnetActivate = true;
  if (gameScene->magnetEffect) gameScene->magnetEffect->activate(true);
}

void GameController::magnetPressed() {
  // A press does nothing while the magnet already pulls, while a hint plays or while the scene
  // forces superpowers. Without these checks a second press would spend another magnet for an
  // effect that is already running.
  if (gameScene->powerUpCandyMagnetActivate || playHint_ || gameScene->forceSpUsing) return;
  if (KVBPreferences::getMagnetsCount() < 1 && !unlimited.magnets()) {
    AnalyticsEvents::current().logEvent(
        "LEVSCR_GETSUPPOWBT_PRESSED",
        PlistValue::Dictionary{{"level", PlistValue(packAndLevel("%d_%d"))},
                               {"type", PlistValue(std::string("magnet"))}});
    AnalyticsEvents::current().logEvent(
        "SUPPOWSCR_SCREEN_SHOWN",
        PlistValue::Dictionary{{"tab", PlistValue(std::string("magnet"))}});
    holdSceneForShop();
    // A shop that did not open cannot close: the level goes on at once.
    if (BoosterShopService::current().openShop(activeView(), this, BOOSTER_TAB_MAGNETS) ==
        nullptr) {
      superpowersPopupClosed();
    }
    return;
  }
  // Checked before anything is switched on or paid for, so a press in a scene without candy costs
  // nothing.
  if (!sceneHasCandy()) return;
  activateSceneMagnet();
  // The count is lowered before candyMagnetButtonActive, which redraws the counter from the saved
  // number; the other way round the old count would stay on screen.
  if (!unlimited.magnets()) {
    KVBPreferences::setMagnetsCount(KVBPreferences::getMagnetsCount() - 1);
  }
  CloudSupport::updateMagnetsCount();
  candyMagnetButtonActive();
}

void GameController::candyMagnetButtonActive() {
  if (BaseElement* shine = hud_->getChildWithName("buttonShineMagnet")) shine->visible = true;
  // The two boosters exclude each other: an active magnet blocks the superpowers button, and
  // spending a superpower blocks the magnet button.
  superpowersButton_->touchable = false;
  updateCandyMagnetCountAnimate(true);
  logBoosterEvent("LEVSCR_SUPERON_PRESSED", "magnet");
}

void GameController::candyMagnetButtonDeactive() {
  if (BaseElement* shine = hud_->getChildWithName("buttonShineMagnet")) shine->visible = false;
  superpowersButton_->touchable = true;
}

// --- The candy-magnet tutorial ----------------------------------------------------------

bool GameController::shouldShowMagnetTutorial() {
  // The tutorial needs an empty stock and more than 20 completed levels, so 20 is not enough and
  // 21 is. The scene is read as well, which is why startNextLevel asks only after the next map has
  // loaded.
  return !KVBPreferences::isMagnetTutorialShowed() && KVBPreferences::getMagnetsCount() == 0 &&
         !unlimited.magnets() &&
         KVBPreferences::getTotalCompletedLevels() > kLevelsBeforeMagnetTutorial &&
         !gameScene->forceSpUsing;
}

namespace {

// In at 1 s, shown for 4 s, out in 1 s.
Ref<Timeline> tutorialFade() {
  Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(4);
  // Each time counts from the key frame before it: the part is transparent until 1 s, fully
  // visible at 2 s, held until 6 s and gone at 7 s.
  fade->addKeyFrame(KeyFrame::makeColor(1, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(1, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(4, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(1, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
  return fade;
}

// The finger taps the magnet: seven times a little up-left and down-right.
Ref<Timeline> tappingFinger(Vector at) {
  const float d = 7 * byDeviceScale(1);
  constexpr int kTaps = 7;
  // One starting frame and four for each tap make 29 for seven taps, and the track has to be
  // created with room for them. A tap takes 4 times 0.25 s, so a round lasts 7 s; it ends where it
  // began and repeats without a jump.
  Ref<Timeline> taps = Timeline::createWithMaxKeyFramesOnTrack(1 + 4 * kTaps);
  taps->addKeyFrame(KeyFrame::makePosition(0, at.x, at.y, FRAME_TRANSITION_LINEAR));
  for (int i = 0; i < kTaps; ++i) {
    taps->addKeyFrame(KeyFrame::makePosition(0.25f, std::trunc(at.x - d), std::trunc(at.y - d),
                                             FRAME_TRANSITION_EASE_OUT));
    taps->addKeyFrame(KeyFrame::makePosition(0.25f, at.x, at.y, FRAME_TRANSITION_EASE_IN));
    taps->addKeyFrame(KeyFrame::makePosition(0.25f, std::trunc(at.x + d), std::trunc(at.y + d),
                                             FRAME_TRANSITION_EASE_OUT));
    taps->addKeyFrame(KeyFrame::makePosition(0.25f, at.x, at.y, FRAME_TRANSITION_EASE_IN));
  }
  taps->setTimelineLoopType(TIMELINE_REPLAY);
  return taps;
}

}  // namespace

void GameController::createTutorialForMagnet() {
  // The constructor calls this after createGameView, since the magnet button's position and view_
  // are needed. The parts are built once and added disabled; showTutorialForMagnet enables the
  // veil, and acceptMagnetTutorial the closing tip.
  if (KVBPreferences::isMagnetTutorialShowed()) return;
  const float s = byDeviceScale(1);
  // Laid out over the HUD's buttons, as the HUD is (centred on a tablet);
  // the veil covers the whole screen.
  magnetTutorial_ = Ref<BaseElement>(create<LayoutFrame>().get());
  Ref<RectangleElement> dark = create<RectangleElement>();
  // The veil is a child of the layout frame, so the frame's offset is taken off again: with an
  // offset of 100 it sits at -100 in the frame, which is the screen's left edge.
  dark->x = -layoutFrameOffset().x;
  dark->y = -layoutFrameOffset().y;
  dark->width = SCREEN_WIDTH;
  dark->height = SCREEN_HEIGHT;
  dark->color = RGBAColor{0, 0, 0, 0.7f};
  dark->setName("candyMagnetTutorBGR");
  const Vector button{candyMagnetButton_->x, candyMagnetButton_->y};
  Ref<BaseElement> up1 = quadPicture(MAGNET_HUD, 0);
  Ref<BaseElement> up2 = quadPicture(MAGNET_HUD, 0);
  up1->color = up2->color = RGBAColor{0.7f, 0.7f, 0.7f, 0.7f};
  Ref<ToggleButton> accept =
      create<ToggleButton>(up1.get(), quadPicture(MAGNET_HUD, 1).get(), up2.get(),
                           quadPicture(MAGNET_HUD, 1).get(), GAME_BUTTON_ACCEPT_MAGNET_TUTORIAL);
  // This button covers the real magnet button exactly but reports
  // GAME_BUTTON_ACCEPT_MAGNET_TUTORIAL, so a tap at the usual place accepts the gift.
  accept->x = button.x;
  accept->y = button.y;
  accept->setDelegate(this);
  accept->setName("candyMagnetButton_tut");
  dark->addChild(accept.get());
  Ref<BaseElement> glow = quadPicture(MAGNET_HUD, 2);
  setElementPositionWithQuadOffset(glow.get(), MAGNET_HUD, 2);
  glow->x += 70 * s;
  glow->setName("buttonIdleShine");
  dark->addChild(glow.get());
  Ref<BaseElement> finger = quadPicture(kTutorialSigns, kFingerSign);
  finger->rotation = -15;
  finger->rotationCenterX = -finger->width / 2;
  finger->rotationCenterY = -finger->height / 2;
  finger->setScale(0.6f);
  finger->x = button.x + 35 * s;
  finger->y = button.y + 45 * s;
  finger->addTimelineWithID(tappingFinger(Vector{finger->x, finger->y}).get(), 0);
  finger->setName("spTutorialMagnet");
  dark->addChild(finger.get());
  dark->setEnabled(false);
  magnetTutorial_->addChild(dark.get());
  Ref<BaseElement> sign = quadPicture(kTutorialSigns, kTipSign);
  sign->x = SCREEN_WIDTH * 0.05f;
  sign->y = SCREEN_HEIGHT * 0.08f;
  sign->setName("imTip");
  Ref<Text> after = Text::createWithFontAndString(kSmallFont, std::string());
  // The text wraps in what the sign and a gap of 20 leave free. With a frame 320 wide, a sign 60
  // wide and a scale of 1 that is 320 / 1.1 - 60 - 20, about 211.
  after->setStringAndWidth(gameString(gameStringID(kStringMagnetTutorialAfter)),
                           layoutFrameSize().x / 1.1f - sign->width - 20 * s);
  after->x = sign->x + sign->width + 20 * s;
  after->y = sign->y - 8 * s;
  after->setName("texTutAfter");
  for (BaseElement* part : {sign.get(), static_cast<BaseElement*>(after.get())}) {
    part->addTimelineWithID(tutorialFade().get(), 0);
    part->setEnabled(false);
    magnetTutorial_->addChild(part);
  }
  view_->addChildWithID(magnetTutorial_.get(), VIEW_MAGNET_TUTORIAL);
}

void GameController::showTutorialForMagnet() {
  // Nothing happens if the tutorial is already up or was never built, as when it had been shown
  // before this controller was created. While show_tutorial_magnet is set, the application going
  // to the background does not open the pause menu over it.
  if (show_tutorial_magnet || !magnetTutorial_) return;
  show_tutorial_magnet = true;
  BaseElement* dark = magnetTutorial_->getChildWithName("candyMagnetTutorBGR");
  if (BaseElement* finger = dark->getChildWithName("spTutorialMagnet")) finger->playTimeline(0);
  Ref<TutorialTip> tip = create<TutorialTip>();
  dark->addChild(tip.get());
  tip->showWithMessage(gameString(gameStringID(kStringMagnetTutorial)));
  dark->setEnabled(true);
  AnalyticsEvents::current().logEvent("TUTORIAL_MAGNET_SHOWN", {});
  fadeButtons(true);
  gameScene->ignoreTouches = true;
}

void GameController::closeTutorialForMagnet() {
  show_tutorial_magnet = false;
  if (BaseElement* dark = magnetTutorial_->getChildWithName("candyMagnetTutorBGR")) {
    dark->setEnabled(false);
  }
  AnalyticsEvents::current().logEvent("TUTORIAL_MAGNET_COMPLETED", {});
  fadeButtons(false);
  gameScene->ignoreTouches = false;
}

// The player takes the free magnets: three are given and one is used at once.
void GameController::acceptMagnetTutorial() {
  // The gift has to be added before magnetPressed, which would open the shop on an empty stock.
  // From 0 the count goes to 3 and the press leaves 2; if the press is refused, for instance for
  // want of a candy, all three remain. Setting restart_active_magnet first lets the magnet return
  // after a restart without another payment.
  restart_active_magnet = true;
  closeTutorialForMagnet();
  for (const char* name : {"imTip", "texTutAfter"}) {
    if (BaseElement* part = magnetTutorial_->getChildWithName(name)) {
      part->setEnabled(true);
      part->playTimeline(0);
    }
  }
  KVBPreferences::setMagnetsCount(KVBPreferences::getMagnetsCount() + kMagnetTutorialGift);
  KVBPreferences::setMagnetTutorialShowed();
  magnetPressed();
}

// --- Hints after restarts ---------------------------------------------------------------

void GameController::showHintButtonShine(bool shown) {
  // While a hint plays, the shine stays as it was, whichever way the caller wants it.
  if (playHint_) return;
  BaseElement* shine = hud_->getChildWithName("hintButtonShine");
  if (shine == nullptr) return;
  shine->visible = shown;
  if (shown) shine->playTimeline(0);
}

void GameController::showSuperpowersInfoPopup() {
  if (gameScene->forceSpUsing) return;
  const GameRoot& root = GameRoot::current();
  // A restart under forced superpowers returns before this call and so is not reported to hints_.
  // The answer has three outcomes: nothing turns the shine off, a popup offer opens the popup,
  // stops the scene's updates and lights the shine, and the remaining offers light the shine
  // alone.
  const LevelHintSeam::Offer offer = hints_.notifyRestarted(root.getPack(), root.getLevel());
  if (offer == LevelHintSeam::OFFER_NOTHING) {
    showHintButtonShine(false);
    return;
  }
  if (offer == LevelHintSeam::OFFER_POPUP) {
    popup = hints_.showOfferPopup(activeView(), offer, this);
    KVBPreferences::showedHintPopup();
    gameScene->updateable = false;
  }
  showHintButtonShine(true);
}
