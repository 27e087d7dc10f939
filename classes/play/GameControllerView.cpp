// The game view: the level scene, the heads-up display, the pause menu.

#include "classes/play/GameController.h"
#include "classes/play/promo/CrossPromoKvb3View.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/LayoutFrame.h"
#include "classes/widgets/MenuButtons.h"
#include "classes/widgets/QuadPictures.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/GameView.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kHudButtons = 227;
// The pressed picture is the quad after the up one: 0 and 1 for restart, 4 and 5 for pause.
constexpr int kRestartUp = 0;
constexpr int kPauseUp = 4;
constexpr int kResultArt = 229;
constexpr int kPauseMenuQuad = 14;
constexpr int kGetSuperpowersArt = 235;
constexpr int kSmallFont = 7;
constexpr int kStringBestScore = 23;
constexpr int kStringContinue = 41;
constexpr int kStringLevelSelect = 43;
constexpr int kStringMainMenu = 44;
constexpr float kTallShift = 88;

}  // namespace

// Builds the view in the order its parts need each other: the HUD asks the scene for its stars,
// and the cross promotion looks for a holder in the box's result panel. The three counts are
// refreshed last, when the HUD is in place.
void GameController::createGameView() {
  // Fingers still held from an earlier scene must not keep slots in the new one.
  touchAddressMap.clear();
  view_ = create<GameView>();
  Ref<GameScene> scene = create<GameScene>();
  // A plain pointer: once the local reference goes, the scene lives as a child of view_, so
  // gameScene must not be used after that view is gone.
  gameScene = scene.get();
  gameScene->gameController = this;
  gameScene->setGameSceneDelegate(this);
  view_->addChildWithID(scene.get(), VIEW_SCENE);
  createHud();
  createPauseMenu();
  box_ = create<BoxOpenClose>(this);
  box_->setDelegate(this);
  view_->addChildWithID(box_.get(), VIEW_BOX);
  createCrossPromo();
  addViewWithID(view_.get(), 0);
  updateSuperpowersCountAnimated(false);
  updateHintsCountAnimated(false);
  updateCandyMagnetCountAnimate(false);
}

void GameController::createCrossPromo() {
  crossPromo_ = create<CrossPromoKvb3View>();
  crossPromo_->initMenu(this);
  view_->addChildWithID(crossPromo_.get(), VIEW_CROSS_PROMO);
  // A result panel without the holder is accepted; the letter is then never asked for.
  if (BaseElement* holder = box_->result()->getChildWithName("crosspromo3_holder")) {
    holder->addChildWithID(crossPromo_->showResultScreenLetter(),
                           CrossPromoKvb3View::LETTER_HOLDER_CHILD);
  }
}

void GameController::createHud() {
  // The HUD is laid out at the quads' places: on a tablet it stands
  // centred, over the level centred with it.
  hud_ = Ref<BaseElement>(create<LayoutFrame>().get());
  addHudButtons();
  addHudShines();
  view_->addChildWithID(hud_.get(), VIEW_HUD);
}

namespace {

// A toggle whose two states show the same pair of quads, placed where the
// artist drew the up quad, moved right by dx.
Ref<ToggleButton> hudToggle(int res, int up, int down, int buttonID, float dx,
                            ButtonDelegate* delegate) {
  Ref<ToggleButton> button =
      create<ToggleButton>(quadPicture(res, up).get(), quadPicture(res, down).get(),
                           quadPicture(res, up).get(), quadPicture(res, down).get(), buttonID);
  setElementPositionWithQuadOffset(button.get(), res, up);
  // Added after the placing, which sets x itself; the other way round the shift would be lost.
  button->x += dx;
  button->setDelegate(delegate);
  return button;
}

// The glow that pulses on a booster button: from grey, `pulses` times to
// white and back, 0.5 s a step; with fadeOut a last step to transparent.
Ref<Timeline> glowTimeline(int pulses, bool fadeOut) {
  const RGBAColor grey{0.4f, 0.4f, 0.4f, 0.4f};
  // The track is sized for the starting key, two keys a pulse and the optional fade. Three pulses
  // with a fade need 1 + 6 + 1 = 8 keys and last 3.5 s; one pulse without it needs 3 and lasts 1
  // s. Any key added below must be counted here.
  const int frames = 1 + 2 * pulses + (fadeOut ? 1 : 0);
  Ref<Timeline> glow = Timeline::createWithMaxKeyFramesOnTrack(frames);
  glow->addKeyFrame(KeyFrame::makeColor(0, grey, FRAME_TRANSITION_LINEAR));
  for (int i = 0; i < pulses; ++i) {
    glow->addKeyFrame(KeyFrame::makeColor(0.5f, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
    glow->addKeyFrame(KeyFrame::makeColor(0.5f, grey, FRAME_TRANSITION_LINEAR));
  }
  if (fadeOut) {
    glow->addKeyFrame(KeyFrame::makeColor(0.5f, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
  } else {
    // The loop starts and ends on the same grey, so it repeats without a jump. With a fade it is
    // left to play once and end transparent.
    glow->setTimelineLoopType(TIMELINE_REPLAY);
  }
  return glow;
}

// A named glow image at its quad (moved right by dx), its timeline started.
void addGlow(BaseElement& hud, const char* name, int res, int quad, float dx, int pulses,
             bool shown) {
  Ref<BaseElement> glow = quadPicture(res, quad);
  setElementPositionWithQuadOffset(glow.get(), res, quad);
  glow->x += dx;
  glow->setName(name);
  glow->visible = shown;
  // No fade is asked for, so these glows loop without end; showing or hiding one is a matter of
  // its visible flag.
  glow->addTimelineWithID(glowTimeline(pulses, false).get(), 0);
  glow->playTimeline(0);
  hud.addChild(glow.get());
}

}  // namespace

void GameController::addHudButtons() {
  const float s = byDeviceScale(1);
  // Pause and restart are stored under their button ids, while the toggles below are told apart by
  // name.
  hud_->addChildWithID(MenuButtons::createButtonWithImageQuad1Quad2IDDelegate(
                           kHudButtons, kPauseUp, kPauseUp + 1, GAME_BUTTON_PAUSE, this)
                           .get(),
                       GAME_BUTTON_PAUSE);
  hud_->addChildWithID(MenuButtons::createButtonWithImageQuad1Quad2IDDelegate(
                           kHudButtons, kRestartUp, kRestartUp + 1, GAME_BUTTON_RESTART, this)
                           .get(),
                       GAME_BUTTON_RESTART);
  // The shift must match the one addHudShines gives this button's glows, or they part from it: 35
  // units for superpowers and 70 for the magnet, both times the device scale. At a scale of 2 that
  // is 70 and 140.
  superpowersButton_ = hudToggle(SUPERPOWERS_HUD, 0, 1, GAME_BUTTON_SUPERPOWERS, 35 * s, this);
  superpowersButton_->setName("superpowersButton");
  hud_->addChild(superpowersButton_.get());
  candyMagnetButton_ = hudToggle(MAGNET_HUD, 0, 1, GAME_BUTTON_CANDY_MAGNET, 70 * s, this);
  candyMagnetButton_->setName("candyMagnetButton");
  hud_->addChild(candyMagnetButton_.get());
}

void GameController::addHudShines() {
  const float s = byDeviceScale(1);
  // Only the idle glow is visible from the start, with one pulse a loop; the two after it pulse
  // three times a loop and begin hidden.
  addGlow(*hud_, "buttonIdleShine", SUPERPOWERS_HUD, 2, 35 * s, 1, true);
  addGlow(*hud_, "buttonShine", SUPERPOWERS_HUD, 4, 35 * s, 3, false);
  addGlow(*hud_, "buttonShineMagnet", MAGNET_HUD, 3, 70 * s, 3, false);
  playHintButton_ = hudToggle(HINTS_HUD, 0, 1, GAME_BUTTON_HINT, 0, this);
  playHintButton_->setName("playHintButton");
  hud_->addChild(playHintButton_.get());
  // Built by hand instead of through addGlow, because it carries an icon and its timeline ends in
  // a fade: three pulses, then transparent.
  Ref<BaseElement> hintShine = quadPictureWithIcon(HINTS_HUD, 1, 2);
  setElementPositionWithQuadOffset(hintShine.get(), HINTS_HUD, 1);
  hintShine->passTransformationsToChilds = true;
  hintShine->setName("hintButtonShine");
  hintShine->visible = false;
  hintShine->addTimelineWithID(glowTimeline(3, true).get(), 0);
  hintShine->playTimeline(0);
  hud_->addChild(hintShine.get());
  addCounterBadges();
  // The stars are made by the scene but hang on the HUD, so the scene has to exist before this
  // runs.
  hud_->addChild(gameScene->createHudStars().get());
}

void GameController::createPauseMenu() {
  Ref<Image> menu = Image::createWithResIDQuad(kResultArt, kPauseMenuQuad);
  // If the picture cannot be made, a plain element takes its place, so the label and buttons still
  // have a parent.
  pauseMenu_ = menu ? Ref<BaseElement>(menu.get()) : create<BaseElement>();
  pauseMenu_->setName("pause_menu_image");
  pauseMenu_->setAnchorParentAnchor(TOP | HCENTER, TOP | HCENTER);
  mapNameLabel = Text::createWithFontAndString(kSmallFont, std::string());
  mapNameLabel->setAnchorParentAnchor(TOP | LEFT, TOP | LEFT);
  mapNameLabel->x = byArt(10, 20);
  mapNameLabel->y = byArt(-5, -10);
  pauseMenu_->addChild(mapNameLabel.get());
  // Needs mapNameLabel to exist already. setPaused calls it again at every pause, so a best score
  // reached since then is shown.
  refreshPauseLabel();
  pauseMenuButtonsBox = create<VBox>(5.0f, HCENTER, static_cast<float>(SCREEN_WIDTH));
  pauseMenuButtonsBox->setName("pause_button_box");
  pauseMenuButtonsBox->setAnchorParentAnchor(TOP | HCENTER, TOP | HCENTER);
  // The tall screen's shift comes on top of the value chosen for the art: 140 becomes 228.
  pauseMenuButtonsBox->y = byArt(140, 280) + (IS_TALL_SCREEN ? kTallShift : 0);
  const struct {
    int text;
    int id;
  } buttons[] = {{kStringContinue, GAME_BUTTON_CONTINUE},
                 {kStringLevelSelect, GAME_BUTTON_LEVEL_SELECT},
                 {kStringMainMenu, GAME_BUTTON_MAIN_MENU}};
  // Long labels (Russian "Main menu") shrink to the button as the menu's do.
  for (const auto& button : buttons) {
    pauseMenuButtonsBox->addChild(MenuButtons::createButtonWithTextIDDelegateScaleText(
                                      gameString(gameStringID(button.text)), button.id, this, true)
                                      .get());
  }
  // Tested once, while the menu is being built; a later change of the unlimited state does not
  // pass through here.
  if (!unlimited.superpowers()) {
    pauseMenuButtonsBox->addChild(MenuButtons::createButton2WithImageQuad1Quad2IDDelegate(
                                      kGetSuperpowersArt, 0, 1, GAME_BUTTON_GET_SUPERPOWERS, this)
                                      .get());
  }
  pauseMenu_->addChild(pauseMenuButtonsBox.get());
  // Stays off until setPaused(true) turns it on.
  pauseMenu_->setEnabled(false);
  view_->addChildWithID(pauseMenu_.get(), VIEW_PAUSE_MENU);
}

// The development list shows the level file's name; a box's level its best score.
void GameController::refreshPauseLabel() {
  const GameRoot& root = GameRoot::current();
  if (root.isPicker()) {
    mapNameLabel->setString(root.getMapName());
    return;
  }
  const int best = KVBPreferences::getScoreForPackLevel(root.getPack(), root.getLevel());
  mapNameLabel->setString(
      fillFormat("%@: %d", {gameString(gameStringID(kStringBestScore)), std::to_string(best)}));
}

// Swaps the pause menu and the HUD and stops or starts the scene and the sounds. dimTime is not
// touched here: pausePressed saves it before calling and resumeFromPause puts it back.
void GameController::setPaused(bool paused) {
  isGamePaused = paused;
  pauseMenu_->setEnabled(paused);
  hud_->setEnabled(!paused);
  gameScene->touchable = !paused;
  gameScene->updateable = !paused;
  // Leaving a pause hides no banners here; onButtonPressed has hidden the banner and
  // resumeFromPause hides the curtain one.
  if (!paused) {
    KVBSoundMgr::sharedUnpause();
    return;
  }
  KVBSoundMgr::sharedPause();
  refreshPauseLabel();
  banners_.showCurtainBanner();
  banners_.showBanner();
}

// Stops the level without opening the pause menu. isGamePaused is set all the same, so openShop
// treats a frozen level as a paused one and does not resume it when no shop opens.
void GameController::freezeScene(bool frozen) {
  isGamePaused = frozen;
  // The cast gives both list entries the same pointer type, without which the loop's list would
  // not compile.
  for (BaseElement* element : {static_cast<BaseElement*>(gameScene), hud_.get()}) {
    element->touchable = !frozen;
    element->updateable = !frozen;
  }
  gameScene->setMainGulpoVisible(!frozen);
  // Freezing leaves the sounds as they are; only the thaw touches them, letting paused ones go on.
  if (!frozen) KVBSoundMgr::sharedUnpause();
}
