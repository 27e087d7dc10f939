/*
 * Builds the settings side of the menu, one method for each view. Most make a MenuView on the logo
 * background, fill a centred column with texts and buttons, add a back button and register the
 * view under its id; the movie and loading views have no buttons. The buttons carry an id and name
 * the menu as their delegate, so nothing is decided here about what a press does. The back ids
 * form the tree: options leads to the main menu, progress and about to options, cloud to progress,
 * credits to about, and reset to whichever view offered it. Preferences and cloud support are read
 * during the build, so the cloud label shows the state of that moment.
 */
#include <vector>

#include "classes/menu/MenuController.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/QuadPictures.h"
#include "classes/widgets/TimedButton.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/visual/HBox.h"
#include "tillerkit/visual/MenuView.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/ToggleButton.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/font/FontGeneric.h"
#include "tillerkit/visual/font/Text.h"

// The options, the reset and cloud questions, the progress, about and
// credits views, the movie view and the view shown while the language
// changes.

namespace {

constexpr float kTallShift = 88;
// Twice kTallShift: the credits are centred, so they grow by 88 upwards and 88 downwards.
constexpr float kTallCreditsGrowth = 176;
constexpr float kAboutMargin = 40;  // either side of the about text, on the phone
// How long the yes button of the reset question has to be held, in seconds.
constexpr float kResetHoldSeconds = 3.0f;
constexpr int kSoundQuad = 2;
constexpr int kMusicQuad = 3;
constexpr int kLeaderboardsQuad = 6;
constexpr int kAchievementsQuad = 7;
constexpr int kCreditsArt = 128;  // quads 5 and 6: the credits' pictures
// Texts.
constexpr int kReset = 4;
constexpr int kCredits = 5;
constexpr int kResetTitle = 14;
constexpr int kYes = 25;
constexpr int kNo = 26;
constexpr int kLoading = 30;
constexpr int kResetMessage = 63;
constexpr int kProgress = 64;
constexpr int kCloudOn = 66;
constexpr int kCloudOff = 67;
constexpr int kCloudQuestion = 68;
constexpr int kVersion = 90;
constexpr int kThanks = 91;
constexpr int kAboutText = 92;
constexpr int kPrivacyPolicy = 93;
constexpr int kTermsOfUse = 94;
constexpr int kAbout = 98;

// Takes an index from the list above, not a string id.
std::string text(int index) { return gameString(gameStringID(index)); }

Ref<Text> wrappedText(int font, const std::string& string, float width) {
  // Created empty so that the alignment is in place before the text is broken to the width.
  Ref<Text> element = Text::createWithFontAndString(font, "");
  element->setAlignment(HCENTER);
  element->setStringAndWidth(string, width);
  return element;
}

Ref<VBox> centredColumn(float offset, float width) {
  Ref<VBox> column = create<VBox>(offset, HCENTER, width);
  column->setAnchors(CENTER);
  return column;
}

// The back button at the bottom left; 88 lower on the tall screen, where the
// wallpaper is stretched but its children are not.
void addBackButton(BaseElement& background, ButtonDelegate* delegate, int buttonID) {
  Ref<GenericButton> back = MenuButtons::createBackButtonWithDelegateID(delegate, buttonID);
  if (IS_TALL_SCREEN) back->y += kTallShift;
  background.addChild(back.get());
}

}  // namespace

void MenuController::createOptions() {
  Ref<MenuView> view = create<MenuView>();
  Ref<BaseElement> background = createBackgroundWithLogo(false);
  view->addChild(background.get());
  Ref<VBox> column = centredColumn(byArt(10, 20), SCREEN_WIDTH);

  Ref<ToggleButton> sound =
      createAudioButtonWithQuadDelegateID(kSoundQuad, this, MENU_BUTTON_SOUND);
  Ref<ToggleButton> music =
      createAudioButtonWithQuadDelegateID(kMusicQuad, this, MENU_BUTTON_MUSIC);
  // A new toggle button shows on, so it is flipped once when the stored preference is off. The
  // same goes for the music.
  if (!KVBPreferences::sharedGetBooleanForKey("SOUND_ON")) sound->toggle();
  if (!KVBPreferences::sharedGetBooleanForKey("MUSIC_ON")) music->toggle();
  // The row takes its height from the music button, so the buttons are made before it.
  Ref<HBox> audio = create<HBox>(byDevice(13, 26, 52), VCENTER, music->height);
  audio->addChild(sound.get());
  audio->addChild(music.get());
  column->addChild(audio.get());

  column->addChild(createLanguageButtonWithIDDelegate(MENU_BUTTON_LANGUAGE, this).get());
  // With cloud support the reset moves one level down, into the progress view, beside the cloud
  // switch. Without it the progress view would have little to offer, and the reset stands here.
  // createReset makes the same test for its back button, and the two must agree.
  if (CloudSupport::isAvailable()) {
    column->addChild(
        createButtonWithTextIDDelegate(text(kProgress), MENU_BUTTON_PROGRESS, this).get());
  } else {
    column->addChild(createButtonWithTextIDDelegate(text(kReset), MENU_BUTTON_RESET, this).get());
  }
  column->addChild(createButtonWithTextIDDelegate(text(kAbout), MENU_BUTTON_ABOUT, this).get());
  // The row is left out altogether when Game Center is off, and the column closes up around the
  // rest.
  if (GameRoot::current().gameCenterEnabled()) {
    Ref<GenericButton> achievements = createSuperShortButtonWithImageQuadIDDelegate(
        MenuArt::AUDIO_ICONS, kAchievementsQuad, MENU_BUTTON_ACHIEVEMENTS, this);
    Ref<GenericButton> leaderboards = createSuperShortButtonWithImageQuadIDDelegate(
        MenuArt::AUDIO_ICONS, kLeaderboardsQuad, MENU_BUTTON_LEADERBOARDS, this);
    Ref<HBox> row = create<HBox>(byDevice(13, 26, 52), VCENTER, leaderboards->height);
    row->addChild(achievements.get());
    row->addChild(leaderboards.get());
    column->addChild(row.get());
  }
  background->addChild(column.get());
  addBackButton(*background, this, MENU_BUTTON_BACK_TO_MAIN);
  addViewWithID(view.get(), MENU_VIEW_OPTIONS);
}

// A title of more than three lines tightens the column so that it fits.
void MenuController::createReset() {
  Ref<MenuView> view = create<MenuView>();
  Ref<BaseElement> background = createBackgroundWithLogo(false);
  view->addChild(background.get());
  const float width = SCREEN_WIDTH - byArt(40, 80);
  // Made before the column, because its height decides the column's spacing.
  Ref<Text> title = wrappedText(MenuArt::BIG_FONT, text(kResetTitle), width);
  const float lineHeight = title->font ? title->font->fontHeight() : 0;
  Ref<VBox> column = centredColumn(title->height > 3 * lineHeight ? -15 : 10, width);
  // Raised from the centre to leave the lower part of the screen to the two buttons.
  column->y = byArt(-65, -130);
  column->addChild(title.get());
  column->addChild(wrappedText(MenuArt::SMALL_FONT, text(kResetMessage), width).get());
  background->addChild(column.get());

  // The yes button needs a hold and the no button a plain press, so that progress isn't wiped by a
  // stray touch.
  Ref<TimedButton> yes = createTimedButtonWithTextIDDelegateTimer(text(kYes), MENU_BUTTON_RESET_YES,
                                                                  this, kResetHoldSeconds);
  yes->setAnchors(BOTTOM | HCENTER);
  // Both buttons are measured up from the bottom edge, this one 60 higher than the no button, or
  // 120 with the larger art.
  yes->y = byArt(-140, -280);
  background->addChild(yes.get());
  Ref<GenericButton> no = createButtonWithTextIDDelegate(text(kNo), MENU_BUTTON_RESET_NO, this);
  no->setAnchors(BOTTOM | HCENTER);
  no->y = byArt(-80, -160);
  background->addChild(no.get());
  // Goes back to the view that holds the reset button, by the same test as in createOptions.
  addBackButton(
      *background, this,
      CloudSupport::isAvailable() ? MENU_BUTTON_BACK_TO_PROGRESS : MENU_BUTTON_BACK_TO_OPTIONS);
  addViewWithID(view.get(), MENU_VIEW_RESET);
}

void MenuController::createCloudView() {
  Ref<MenuView> view = create<MenuView>();
  Ref<BaseElement> background = createBackgroundWithLogo(false);
  view->addChild(background.get());
  Ref<VBox> column = centredColumn(byArt(8, 16), SCREEN_WIDTH);
  column->addChild(wrappedText(MenuArt::BIG_FONT, text(kCloudQuestion), SCREEN_WIDTH - 5).get());
  column->addChild(createButtonWithTextIDDelegate(text(kYes), MENU_BUTTON_CLOUD_YES, this).get());
  column->addChild(createButtonWithTextIDDelegate(text(kNo), MENU_BUTTON_CLOUD_NO, this).get());
  background->addChild(column.get());
  addBackButton(*background, this, MENU_BUTTON_BACK_TO_PROGRESS);
  addViewWithID(view.get(), MENU_VIEW_CLOUD);
}

void MenuController::createProgressView() {
  Ref<MenuView> view = create<MenuView>();
  Ref<BaseElement> background = createBackgroundWithLogo(false);
  view->addChild(background.get());
  Ref<VBox> column = centredColumn(byArt(8, 16), SCREEN_WIDTH);
  column->addChild(
      createButtonWithTextAutoScaleFromIDDelegate(text(kReset), 1.0f, MENU_BUTTON_RESET, this)
          .get());
  // The label tells the present state and the button keeps one id for both, so the view has to be
  // built again after a change for the label to follow.
  const bool cloudOn = KVBPreferences::sharedGetBooleanForKey("CLOUD_ON");
  column->addChild(createButtonWithTextAutoScaleFromIDDelegate(text(cloudOn ? kCloudOn : kCloudOff),
                                                               1.0f, MENU_BUTTON_CLOUD, this)
                       .get());
  background->addChild(column.get());
  addBackButton(*background, this, MENU_BUTTON_BACK_TO_OPTIONS);
  addViewWithID(view.get(), MENU_VIEW_PROGRESS);
}

void MenuController::createAbout() {
  Ref<MenuView> view = create<MenuView>();
  Ref<BaseElement> background = createBackgroundWithLogo(false);
  view->addChild(background.get());
  const float width = SCREEN_WIDTH - byDevice(20, 40, 80);
  Ref<VBox> column = centredColumn(byDevice(5, 10, 20), width);
  // Raised a little, since the text and three buttons fill most of the height above the back
  // button.
  column->y = byDevice(-20, -40, -80);
  // The text keeps a margin on either side within the layout's frame (the
  // column's width would run it to the screen's edges). The box keeps its
  // whole height: cut short, as a layout for a shorter text would have it,
  // its last line would lie on the first button.
  const float textWidth = layoutFrameSize().x - 2 * byArt(kAboutMargin, 2 * kAboutMargin);
  Ref<Text> about = wrappedText(MenuArt::SMALL_FONT, text(kAboutText), textWidth);
  column->addChild(about.get());
  // The taller screen's extra room goes between the text and the buttons.
  if (IS_TALL_SCREEN) {
    Ref<BaseElement> gap = create<BaseElement>();
    gap->height = kTallShift;
    column->addChild(gap.get());
  }
  // The three buttons, one above the other, share one label size.
  std::vector<GenericButton*> buttons;
  // The order of the pairs is the order on the screen, and each label is tied to its button id
  // here.
  for (const auto& [label, id] :
       {std::pair{kPrivacyPolicy, MENU_BUTTON_PRIVACY_LINK},
        std::pair{kTermsOfUse, MENU_BUTTON_TERMS_LINK}, std::pair{kCredits, MENU_BUTTON_CREDITS}}) {
    Ref<GenericButton> button =
        createButtonWithTextAutoScaleFromIDDelegate(text(label), 0.8f, id, this);
    column->addChild(button.get());
    // Plain pointers: the column keeps the buttons alive after the local reference is gone, and
    // the list is used only within this method.
    buttons.push_back(button.get());
  }
  // Has to wait for all three buttons, since the common size depends on every label.
  shareLabelScale(buttons);
  background->addChild(column.get());
  addBackButton(*background, this, MENU_BUTTON_BACK_TO_OPTIONS);
  addViewWithID(view.get(), MENU_VIEW_ABOUT);
}

void MenuController::createCredits() {
  Ref<MenuView> view = create<MenuView>();
  Ref<BaseElement> background = createBackgroundWithLogo(false);
  view->addChild(background.get());
  const ApplicationInfo& info = applicationInfo();
  // Gives a text of the form "1.2 (34)", the short version followed by the bundle version.
  const std::string version = info.shortVersion + " (" + info.bundleVersion + ")";
  // Both macros are filled in when this source file is compiled, so the stamp doesn't change in a
  // build that compiles other files alone.
  const std::string buildStamp = std::string(__DATE__) + " " + __TIME__;

  const float width = byArt(310, 620);
  // The column, its texts and the container around it share one width, so the credits scroll only
  // up and down.
  Ref<VBox> column = create<VBox>(0, HCENTER, width);
  column->addChild(quadPicture(kCreditsArt, 5).get());
  // The version comes first and the stamp second, and translations of the text rely on that order.
  column->addChild(wrappedText(MenuArt::SMALL_FONT,
                               formatGameString(gameStringID(kVersion), {version, buildStamp}),
                               width)
                       .get());
  column->addChild(quadPicture(kCreditsArt, 6).get());
  column->addChild(wrappedText(MenuArt::SMALL_FONT, text(kThanks), width).get());

  // With the smaller art the tall screen shows 350 + 176 = 526 of the credits at once.
  const float height = byArt(350, 700) + (IS_TALL_SCREEN ? kTallCreditsGrowth : 0);
  Ref<ScrollableContainer> credits = create<ScrollableContainer>(width, height, column.get());
  credits->setAnchors(CENTER);
  credits->shouldBounceVertically = true;
  // Set anew with each build, so it refers to the container of the latest credits view.
  creditsContainer = credits.get();
  background->addChild(credits.get());
  addBackButton(*background, this, MENU_BUTTON_BACK_TO_ABOUT);
  addViewWithID(view.get(), MENU_VIEW_CREDITS);
}

void MenuController::createMovieView() {
  Ref<MenuView> view = create<MenuView>();
  // Opaque and as large as the screen, so nothing of the menu shows around the movie.
  Ref<RectangleElement> black = create<RectangleElement>();
  black->setSize({SCREEN_WIDTH, SCREEN_HEIGHT});
  black->color = RGBAColor{0, 0, 0, 1};
  view->addChild(black.get());
  addViewWithID(view.get(), MENU_VIEW_MOVIE);
}

void MenuController::createEmptyView() {
  Ref<MenuView> view = create<MenuView>();
  Ref<BaseElement> background = createBackgroundWithLogo(false);
  background->setAnchors(CENTER);
  view->addChild(background.get());
  Ref<Text> loading = Text::createWithFontAndString(MenuArt::BIG_FONT, text(kLoading));
  loading->setAnchors(CENTER);
  // Added to the view after the background and not to the background itself, so it is drawn on top
  // and centred on the view.
  view->addChild(loading.get());
  addViewWithID(view.get(), MENU_VIEW_EMPTY);
}
