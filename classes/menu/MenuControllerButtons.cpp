/*
 * Turns a pressed button's id, or a banner's link, into a change of view, a stored setting, a
 * popup or a departure from the menu. onButtonPressed plays the click, takes out the ids that
 * carry an index and sends the others through a switch, often to the methods below it. Choices
 * travel in the controller's fields: pack and level are set before the level select or the level
 * opens, and vpTransition before the controller deactivates. Work that cannot finish at once
 * continues from the timer queue, the shadow's timeline or a service's callback.
 */
#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "GameCenter/GameCenter.h"
#include "classes/menu/GameCenterLists.h"
#include "classes/menu/MapPickerController.h"
#include "classes/menu/MenuController.h"
#include "classes/play/promo/CurtainBanner.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/ActiveScreen.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/BoosterShopService.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/GameStrings.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/TimerQueue.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/Strings.h"
#include "tillerkit/helpers/ApplicationFunctionality.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/View.h"

// What the menu's buttons and the banners' links do.

namespace {

constexpr int kClickSound = 54;
// Sizes the range of level button ids, so it must agree with the number of buttons the level
// select numbers from MENU_BUTTON_LEVEL.
constexpr int kLevelsPerPack = KVBPreferences::LEVELS_PER_PACK;
constexpr int kPageBullets = 16;
// The addresses the about view's links open.
constexpr int kPrivacyPolicyURL = 95;
constexpr int kTermsOfUseURL = 96;
// The alert when nobody is signed in to the achievements service.
constexpr int kGameCenterDisabled = 400;
constexpr int kGameCenterSignIn = 401;
constexpr int kCancelLabel = 321;
constexpr int kOkLabel = 32;
// The languages in the order the language button goes through them.
constexpr std::array<const char*, 11> kLanguages = {"en", "ru", "de", "fr", "ko", "ja",
                                                    "br", "es", "it", "nl", "zh"};
constexpr float kLeaveAfterLinkSeconds = 0.1f;
// Just long enough for the button's call to return before the level select is deleted.
constexpr float kFreeLevelSelectSeconds = 0.01f;

void log(const char* event, const PlistValue::Dictionary& parameters = {}) {
  AnalyticsEvents::current().logEvent(event, parameters);
}

void logWithCartoonsSeen(const char* event) {
  log(event, {{"cartoonscr_seen", PlistValue(KVBPreferences::getUserSawVideoplayer())}});
}

// The locales the game's string table holds, in the language button's order;
// every language when the table is not loaded.
std::vector<std::string> shippedLanguages() {
  // The reference holds the string table while its locales are looked at. Going through kLanguages
  // rather than the table's own keys is what keeps the button's order.
  ResourceMgr* resources = Application::sharedResourceMgr();
  Ref<Object> loaded =
      resources != nullptr ? resources->getResource(GAME_STRINGS_RESOURCE) : nullptr;
  auto* strings = dynamic_cast<Strings*>(loaded.get());
  std::vector<std::string> languages;
  for (const char* language : kLanguages) {
    if (strings == nullptr || strings->locales.count(language) != 0) languages.push_back(language);
  }
  return languages;
}

// The page opens in the browser; its address is a setting.
void openSettingPage(const char* entry, const char* defaultURL) {
  ApplicationFunctionality::openURL(Config::string(entry, defaultURL));
}

// The fallback when the follow request fails or access to the account is refused.
void openMicroblogAccount() {
  openSettingPage("microblog_account_url", "https://microblog.example.org/gulpogame");
}

}  // namespace

// Ids in a range carry an index: MENU_BUTTON_LEVEL + 3 means level 3, counted from 0. The ranges
// are tested before the switch, so a single button's id must lie outside all of them or its case
// is never reached. An id that matches nothing only makes the click.
void MenuController::onButtonPressed(int buttonID) {
  // These two ids do nothing and make no sound; MENU_BUTTON_NONE is what hidden social buttons
  // carry.
  if (buttonID == MENU_BUTTON_NONE || buttonID == 1) return;
  KVBSoundMgr::sharedPlaySound(kClickSound);
  if (buttonID >= MENU_BUTTON_LEVEL && buttonID < MENU_BUTTON_LEVEL + kLevelsPerPack) {
    pressLevel(buttonID - MENU_BUTTON_LEVEL);
    return;
  }
  if (buttonID >= MENU_BUTTON_BOX && buttonID < MENU_BUTTON_BOX + KVBPreferences::PACKS_COUNT) {
    pressBox(buttonID - MENU_BUTTON_BOX);
    return;
  }
  if (buttonID >= MENU_BUTTON_PAGE_BULLET && buttonID < MENU_BUTTON_PAGE_BULLET + kPageBullets) {
    if (packContainer != nullptr) {
      packContainer->moveToScrollPointMoveMultiplier(buttonID - MENU_BUTTON_PAGE_BULLET, 1.0f);
    }
    return;
  }
  if (buttonID >= MENU_BUTTON_SEASON && buttonID < MENU_BUTTON_SEASON + 3) {
    openSeason(buttonID - MENU_BUTTON_SEASON);
    return;
  }
  // The offset is the season whose box list comes back. That list is shown first and touches are
  // blocked; the level select is deleted from a timer, because the pressed button may belong to
  // the view being deleted and its call must return first.
  if (buttonID >= MENU_BUTTON_BACK_TO_BOXES && buttonID < MENU_BUTTON_BACK_TO_BOXES + 3) {
    log("LEVSEL_BACKBT_PRESSED");
    showSeasonViewWithMovie(MENU_VIEW_PACK_SELECT + buttonID - MENU_BUTTON_BACK_TO_BOXES, false);
    blockTouches = true;
    TimerQueue::shared().schedule(this, "deleteLevelSelectWithItsResources",
                                  kFreeLevelSelectSeconds,
                                  [this] { deleteLevelSelectWithItsResources(); });
    return;
  }
  switch (buttonID) {
    case MENU_BUTTON_PLAY: pressPlay(); break;
    case MENU_BUTTON_OPTIONS:
      log("MMENU_SETBT_PRESSED");
      showView(MENU_VIEW_OPTIONS);
      break;
    case MENU_BUTTON_CARTOONS:
      log("MMENU_CARTOONBT_PRESSED");
      leaveForGallery(GALLERY_FROM_MAIN_MENU);
      break;
    // The sound switch only stores its flag, while the music switch below must also start or stop
    // the track that plays on by itself.
    case MENU_BUTTON_SOUND: {
      const bool on = !KVBPreferences::sharedGetBooleanForKey("SOUND_ON");
      KVBPreferences::sharedSetBooleanForKey(on, "SOUND_ON");
      log("SETSCR_SOUNDBT_PRESSED", {{"sound_on", PlistValue(on)}});
      break;
    }
    case MENU_BUTTON_MUSIC: {
      const bool on = !KVBPreferences::sharedGetBooleanForKey("MUSIC_ON");
      KVBPreferences::sharedSetBooleanForKey(on, "MUSIC_ON");
      log("SETSCR_MUSICBT_PRESSED", {{"music_on", PlistValue(on)}});
      if (on) {
        KVBSoundMgr::playMusic(KVBSoundMgr::MENU_MUSIC);
      } else {
        KVBSoundMgr::stopMusic();
      }
      break;
    }
    case MENU_BUTTON_ABOUT:
      log("SETSCR_ABOUTBT_PRESSED");
      aboutAutoScroll = true;
      showView(MENU_VIEW_ABOUT);
      break;
    case MENU_BUTTON_CREDITS:
      // The credits start from the top each time, wherever the last visit left the scroll.
      if (creditsContainer != nullptr) creditsContainer->setScroll({0, 0});
      aboutAutoScroll = true;
      showView(MENU_VIEW_CREDITS);
      break;
    case MENU_BUTTON_RESET: showView(MENU_VIEW_RESET); break;
    case MENU_BUTTON_LANGUAGE: changeLanguage(); break;
    case MENU_BUTTON_BACK_TO_MAIN:
      updateNewDrawingsCounter();
      showView(MENU_VIEW_MAIN);
      if (gulpoArtist != nullptr) gulpoArtist->setPosition({0, 0});
      break;
    case MENU_BUTTON_BACK_TO_PROGRESS: showView(MENU_VIEW_PROGRESS); break;
    case MENU_BUTTON_BACK_TO_OPTIONS: showView(MENU_VIEW_OPTIONS); break;
    case MENU_BUTTON_PROGRESS:
      log("SETSCR_PROGRESSBT_PRESSED");
      showView(MENU_VIEW_PROGRESS);
      break;
    case MENU_BUTTON_CLOUD: showView(MENU_VIEW_CLOUD); break;
    case MENU_BUTTON_RESET_YES: resetProgress(); break;
    case MENU_BUTTON_RESET_NO:
      // Without the cloud there is no progress page to return to, so the options take its place.
      // resetProgress makes the same choice; the two should stay alike.
      showView(CloudSupport::isAvailable() ? MENU_VIEW_PROGRESS : MENU_VIEW_OPTIONS);
      break;
    case MENU_BUTTON_CLOUD_YES: setCloud(true); break;
    case MENU_BUTTON_CLOUD_NO: setCloud(false); break;
    case MENU_BUTTON_BOX_MISSING_OK:
      log("BOXSEL_MISSING-OK_PRESSED", {{"box_id", PlistValue(currentPackIndex)}});
      closePopup();
      break;
    case MENU_BUTTON_SISTER_APP:
      // The link is put together only to be taken apart again, so that application links have a
      // single way out: "lk:app:1000000001" leaves as the id "1000000001".
      openInternalAppLinkWithDelegate(
          "lk:app:" + Config::string("sister_app_store_id", "1000000001"), this);
      closePopup();
      break;
    case MENU_BUTTON_GAME_FINISHED_CLOSE: closePopup(); break;
    case MENU_BUTTON_CARTOON_WATCH:
      logWithCartoonsSeen("CARTOONPOPUP_WATCH_PRESSED");
      vpTransition = GALLERY_FROM_SEASON_SELECT;
      deactivate();
      break;
    case MENU_BUTTON_CARTOON_CLOSE:
      logWithCartoonsSeen("CARTOONPOPUP_CLOSEBT_PRESSED");
      if (popup) popup->hidePopup();
      break;
    case MENU_BUTTON_MICROBLOG:
      log("MMENU_TWITTER_PRESSED");
      // The processing sign stays up until one of the two social network callbacks below hides it,
      // so the delegate has to be set before the request is made.
      showProcessing();
      SocialNetworksRequester::sharedInstance().setDelegate(this);
      SocialNetworksRequester::sharedInstance().followOnTwitter();
      break;
    case MENU_BUTTON_SOCIAL_PAGE:
      log("MMENU_FACEBOOK_PRESSED");
      openSettingPage("social_page_url", "https://social.example.org/marrowbell");
      break;
    case MENU_BUTTON_LOGO_CANDY: nextCandy(); break;
    case MENU_BUTTON_AGE_OK: answerAgeQuestion(); break;
    case MENU_BUTTON_DRAWINGS:
      KVBPreferences::setNewDrawingsCounter(0);
      showView(MENU_VIEW_DRAWINGS);
      if (gulpoArtist != nullptr) gulpoArtist->playTimeline(0);
      log("MMENU_DRAWBT_PRESSED");
      break;
    case MENU_BUTTON_PROMO_BANNER:
      log("BOXSEL_BANNER_PRESSED",
          {{"location", PlistValue("bottom")}, {"banner_id", PlistValue("0")}});
      ApplicationFunctionality::openAppWithDelegateAndAppID(
          this, Config::string("sister_app_store_id", "1000000001"));
      break;
    case MENU_BUTTON_BACK_TO_ABOUT: showView(MENU_VIEW_ABOUT); break;
    case MENU_BUTTON_PRIVACY_LINK:
      ApplicationFunctionality::openURL(gameString(gameStringID(kPrivacyPolicyURL)));
      break;
    case MENU_BUTTON_TERMS_LINK:
    case MENU_BUTTON_AGE_GATE_LINK:
      ApplicationFunctionality::openURL(gameString(gameStringID(kTermsOfUseURL)));
      break;
    // The difference from MENU_BUTTON_SUPERPOWERS indexes both tables, so the three ids must be
    // consecutive and in the tables' order: superpowers 0, hints 1, magnets 2. A new booster needs
    // an entry in each table as well as a case.
    case MENU_BUTTON_SUPERPOWERS:
    case MENU_BUTTON_HINTS:
    case MENU_BUTTON_MAGNETS: {
      static constexpr std::array<const char*, 3> kTabs = {"sp", "hint", "magnet"};
      static constexpr std::array<BoosterShopTab, 3> kShopTabs = {
          BOOSTER_TAB_SUPERPOWERS, BOOSTER_TAB_HINTS, BOOSTER_TAB_MAGNETS};
      if (buttonID == MENU_BUTTON_SUPERPOWERS) logSPButtonEvent();
      // The shop opens on the view that is active now, so it covers whichever screen the button
      // was pressed on.
      BoosterShopService::current().openShop(getView(activeViewID()), this,
                                             kShopTabs[buttonID - MENU_BUTTON_SUPERPOWERS]);
      log("SUPPOWSCR_SCREEN_SHOWN",
          {{"tab", PlistValue(kTabs[buttonID - MENU_BUTTON_SUPERPOWERS])}});
      break;
    }
    case MENU_BUTTON_CARTOONS_TILE:
      log("SEASONSEL_CARTOONS_PRESSED");
      leaveForGallery(GALLERY_FROM_SEASON_SELECT);
      break;
    case MENU_BUTTON_BACK_TO_SEASONS: showView(MENU_VIEW_SEASON_SELECT); break;
    case MENU_BUTTON_LEADERBOARDS:
    case MENU_BUTTON_ACHIEVEMENTS: {
      const bool leaderboards = buttonID == MENU_BUTTON_LEADERBOARDS;
      if (!GameRoot::current().gameCenterEnabled()) reportAssertion("Game Center is not enabled");
      log(leaderboards ? "SETSCR_LEADERBOARDS_PRESSED" : "SETSCR_ACHIEVEMENTS_PRESSED");
      // Enabled is not enough: the player must be signed in to see them.
      const GameCenter* center = GameCenter::instance();
      if (center != nullptr && center->isLoggedIn()) {
        leaderboards ? showLeaderboard() : showAchievements();
      } else {
        // The labels are numbered from 0, so 1 is the OK label; choosing it writes a log line and
        // nothing more.
        presentAlert(AlertRequest{
            gameString(gameStringID(kGameCenterDisabled)),
            gameString(gameStringID(kGameCenterSignIn)),
            {gameString(gameStringID(kCancelLabel)), gameString(gameStringID(kOkLabel))},
            1,
            false,
            [](int index) {
              if (index == 1) Log::info("no Game Center application to open");
            }});
      }
      break;
    }
    default: break;
  }
}

// The level select closes; the level starts when its shadow's zoom ends. A
// level select without that animation starts the level at once.
void MenuController::pressLevel(int chosen) {
  // Stored before either way out, since startLevel takes no argument and the zoom's end comes long
  // after this call's own parameter is gone.
  level = chosen;
  log("LEVSEL_LEVEL_PRESSED",
      {{"alredy_won", PlistValue(KVBPreferences::getStarsForPackLevel(pack, chosen) > 0)},
       {"box_id", PlistValue(pack)},
       {"level_id", PlistValue(chosen)}});
  // The shadow is looked for only on an active level select. On another view there is nothing to
  // animate and the level starts directly.
  View* view = activeViewID() == MENU_VIEW_LEVEL_SELECT ? activeView() : nullptr;
  BaseElement* shadow = view != nullptr ? view->getChildWithName("shadow") : nullptr;
  if (shadow == nullptr || !shadow->hasTimeline(0)) {
    startLevel();
    return;
  }
  // Elements that are not on the view are skipped, as are timelines they do not have. A timeline
  // of -1 means that the element is only made deaf to touches, which keeps a second press from
  // disturbing the closing.
  auto play = [view](const char* name, int timeline, bool untouchable) {
    BaseElement* element = view->getChildWithName(name);
    if (element == nullptr) return;
    if (timeline >= 0 && element->hasTimeline(timeline)) element->playTimeline(timeline);
    if (untouchable) element->touchable = false;
  };
  play("levelsBox", 2, true);
  play("shadow", 0, false);
  play("levelsBack", 0, false);
  play("starText", 0, false);
  play("backButton", 2, true);
  for (const char* name : {"spButton", "magnetsButton", "hintButton"}) play(name, -1, true);
  // Only the shadow's timeline reports back, so its length decides when the level starts, however
  // long the others run. The test above has made sure that it exists.
  shadow->getTimeline(0)->setDelegate(this);
}

// The box becomes the current pack even when it is locked; what differs is whether the level
// select or the popup follows. Level 0 speaks for the whole box: the box counts as unlocked when
// its first level is.
void MenuController::pressBox(int box) {
  pack = box;
  const bool unlocked = KVBPreferences::getUnlockedForPackLevel(box, 0) != 0;
  log("BOXSEL_BOX_PRESSED", {{"box_id", PlistValue(box)}, {"box_unlocked", PlistValue(unlocked)}});
  if (unlocked) {
    // The level select is prepared for the pack just set before it is shown.
    preLevelSelect();
    showView(MENU_VIEW_LEVEL_SELECT);
  } else {
    showCantUnlockPopupForPack(box);
  }
  if (packContainer != nullptr) {
    // Positions count through all seasons and the container's pages only through its own, so the
    // season's start is taken off. A box at position 12 in a season starting at 10 scrolls to page
    // 2.
    packContainer->moveToScrollPointMoveMultiplier(
        KVBPreferences::getPosIdForPack(box) - currentSeasonPackRange().location, 0.8f);
  }
}

// While shouldPlayVideo holds, that is in the first session with no attempt at the first level,
// the movie replaces the season select and leads into the game by itself.
void MenuController::pressPlay() {
  log("MMENU_PLAYBT_PRESSED");
  if (shouldPlayVideo()) {
    playIntroVideo();
    return;
  }
  showView(MENU_VIEW_SEASON_SELECT);
}

void MenuController::openSeason(int chosen) {
  log("SEASONSEL_SEASON_PRESSED", {{"season_id", PlistValue(std::to_string(chosen))}});
  // Both tests read which box list is being left, so they must come before the new view is shown.
  // Leaving the first list passes 1 and leaving the second passes 2; leaving any other view stores
  // nothing.
  if (activeViewID() == MENU_VIEW_PACK_SELECT) KVBPreferences::setLastPackForSeason(0, 1);
  if (activeViewID() == MENU_VIEW_PACK_SELECT + 1) KVBPreferences::setLastPackForSeason(0, 2);
  // Only the first season asks for its movie here; the way back from the level select never does.
  showSeasonViewWithMovie(MENU_VIEW_PACK_SELECT + chosen, chosen == 0);
}

// The next shipped language; one outside the list counts as the first.
void MenuController::changeLanguage() {
  // With en, ru and de shipped, ru leads to de and de wraps round to en. An unlisted locale is
  // treated as en and so moves on to ru.
  ApplicationSettings* settings = Application::sharedAppSettings();
  const std::string current =
      settings != nullptr ? settings->getString(SETTING_LOCALE) : currentLocale();
  const std::vector<std::string> languages = shippedLanguages();
  // An empty list has no first entry to fall back on, and stepping past its end would be
  // undefined.
  if (languages.empty()) return;
  auto found = std::find(languages.begin(), languages.end(), current);
  const bool known = found != languages.end();
  if (!known) found = languages.begin();
  // The iterator moves first and is compared afterwards, so the last language is caught before the
  // end is read.
  const std::string next = ++found == languages.end() ? languages.front() : *found;
  // The choice goes to the application's settings, the locale in use and the preferences, so that
  // all three name the same language.
  if (settings != nullptr) settings->setString(SETTING_LOCALE, next);
  setCurrentLocale(next);
  KVBPreferences::sharedSetStringForKey(next, "PREFS_LOCALE");
  if (known) log("SETSCR_LANGBT_PRESSED", {{"lang_id", PlistValue(next)}});
  // The menu retires to a freshly made empty view and only raises a flag; the rest of the change
  // is not done inside the button's call.
  rebuildView(MENU_VIEW_EMPTY, &MenuController::createEmptyView);
  showView(MENU_VIEW_EMPTY);
  changeLangRequested = true;
}

void MenuController::resetProgress() {
  log("SETSCR_RESET_APPLIED");
  // If the preferences are not of the game's own kind nothing is reset, though the views are still
  // made again. The defaults must be in place before the save, or the old progress would be what
  // is written.
  if (KVBPreferences* preferences =
          dynamic_cast<KVBPreferences*>(Application::sharedPreferences())) {
    preferences->resetToDefaults();
    preferences->acceptProgressLoss();
    preferences->savePreferences();
  }
  // These views were built from the old progress and would go on showing it.
  recreateSeasonsPackSelect();
  recreateDrawings();
  showView(CloudSupport::isAvailable() ? MENU_VIEW_PROGRESS : MENU_VIEW_OPTIONS);
}

void MenuController::setCloud(bool on) {
  // The flag is stored first because the progress view is rebuilt after it, and an update of the
  // cloud should find it set. Switching off ends after the view is shown, with no event and no
  // update.
  KVBPreferences::sharedSetBooleanForKey(on, "CLOUD_ON");
  rebuildView(MENU_VIEW_PROGRESS, &MenuController::createProgressView);
  showView(MENU_VIEW_PROGRESS);
  if (!on) return;
  log("SETSCR_ICLOUD_ENABLED");
  CloudSupport::update();
}

void MenuController::nextCandy() {
  log("MMENU_CANDY_PRESSED");
  const int candy = KVBPreferences::sharedGetIntForKey("PREFS_SELECTED_CANDY");
  // Goes round 0, 1, 2 and back to 0. A stored value above 2 also returns to 0.
  const int next = candy > 1 ? 0 : candy + 1;
  KVBPreferences::sharedSetIntForKey(next, "PREFS_SELECTED_CANDY");
  showLogoCandy(next);
  KVBPreferences::sharedSetBooleanForKey(true, "PREFS_CANDY_WAS_CHANGED");
}

// The view stops taking touches first, so nothing else can be pressed while the menu leaves. The
// request is stored before deactivate, so it is in place whenever the departure is handled.
void MenuController::leaveForGallery(int request) {
  if (View* view = activeView()) view->touchable = false;
  vpTransition = request;
  deactivate();
}

// The event depends on the active view: a box list and the level select each have their own, other
// views log nothing. It has to be called once the view in question is active, which is why
// openInternalLink shows the box list first.
void MenuController::logSPButtonEvent() {
  if (activeViewID() >= MENU_VIEW_PACK_SELECT && activeViewID() < MENU_VIEW_PACK_SELECT + 3) {
    log("BOXSEL_GETSUPPOWBT_PRESSED");
  } else if (activeViewID() == MENU_VIEW_LEVEL_SELECT) {
    log("LEVSEL_GETSUPPOWBT_PRESSED", {{"box_id", PlistValue(pack)}});
  }
}

// The achievements service has no views of its own to show.
void MenuController::socialNetworkFollowRequestDidFinishWithSuccessInNetwork(bool success,
                                                                             int network) {
  // The waiting ends whichever network answered, but only a failed microblog request falls back to
  // the account's page.
  hideProcessing();
  if (network == SocialNetworksRequester::NETWORK_MICROBLOG && !success) openMicroblogAccount();
}

void MenuController::socialNetworkAccountAccessWasNotGrantedInNetwork(int network) {
  hideProcessing();
  if (network == SocialNetworksRequester::NETWORK_MICROBLOG) openMicroblogAccount();
}

// The platform's achievement and leaderboard screens are the game's own
// popups, on the screen the player sees when the records arrive.
namespace {

// The popup needs a view to stand on before it can be shown. If the active screen does not take
// it, it is dropped quietly.
void showListPopup(Ref<ListPopup> popup) {
  if (!ActiveScreen::current().addPopupToActiveView(popup.get())) return;
  popup->showPopup();
}

}  // namespace

// The service's records of the player, or this device's own when the service
// cannot be reached.
void MenuController::showAchievements() {
  // The callback captures nothing of the menu, so it does not matter whether this controller is
  // still there when the answer comes.
  AchievementsService::shared().loadAchievements(
      [](const std::vector<AchievementsService::Achievement>& loaded, bool /*failed*/) {
        std::map<std::string, double> percents;
        const GameCenter* center = GameCenter::instance();
        if (center != nullptr && center->cachedAchievementsDictionary()) {
          for (const auto& [identifier, percent] : *center->cachedAchievementsDictionary()) {
            percents[identifier] = percent;
          }
        }
        for (const AchievementsService::Achievement& achievement : loaded) {
          // The higher percentage wins: 40 in the cache and 25 loaded gives 40. An identifier that
          // the cache lacks is inserted at 0, so the loaded value stands. Progress shown to the
          // player therefore never drops because one source is behind.
          double& percent = percents[achievement.identifier];
          percent = std::max(percent, achievement.percentComplete);
        }
        showListPopup(GameCenterLists::createAchievementsPopup(percents));
      });
}

// Unlike the achievements, this loads nothing: it shows the scores the service holds at this
// moment.
void MenuController::showLeaderboard() {
  const AchievementsService& service = AchievementsService::shared();
  showListPopup(GameCenterLists::createLeaderboardsPopup(service.scores(), service.playerID()));
}

void MenuController::openInternalLink(const std::string& link) {
  if (link == "lk:sp") {
    // A dropped curtain rolls up as its close button does: the shop covers
    // the menu.
    if (curtainBanner != nullptr && !curtainBanner->promoMainHidden) {
      curtainBanner->onButtonPressed(CurtainBanner::BUTTON_CLOSE);
    }
    // The box list must be active before the next two calls, since the event and the shop both go
    // by the active view.
    showView(MENU_VIEW_PACK_SELECT + season);
    logSPButtonEvent();
    BoosterShopService::current().openShop(getView(activeViewID()), this, BOOSTER_TAB_SUPERPOWERS);
    log("SUPPOWSCR_SCREEN_SHOWN", {{"tab", PlistValue("sp")}});
  } else if (link == "lk:cartoons") {
    vpTransition = GALLERY_FROM_SEASON_SELECT;
    // The state is checked again when the timer fires, because in that tenth of a second the menu
    // may already have been left by other means.
    TimerQueue::shared().schedule(this, "deactivate", kLeaveAfterLinkSeconds, [this] {
      if (controllerState() == CONTROLLER_ACTIVE) deactivate();
    });
  } else if (link.rfind("lk:app", 0) == 0) {
    // The test here is looser than the one in the callee: "lk:apple" gets this far and is then
    // refused for lacking the second colon.
    openInternalAppLinkWithDelegate(link, this);
  } else if (link.rfind("http", 0) == 0) {
    // The prefix covers https addresses as well.
    ApplicationFunctionality::openURL(link);
  } else {
    Log::warning("a link of an unknown kind is ignored");
  }
}

void MenuController::openInternalAppLinkWithDelegate(const std::string& link, Object* delegate) {
  static const std::string kPrefix = "lk:app:";
  // Searching backwards from position 0 can match only at the start, so this is a plain prefix
  // test. What follows the seven characters is passed on unchecked as the application's id, even
  // when it is empty.
  if (link.rfind(kPrefix, 0) != 0) {
    Log::warning("an application link of an unknown form is ignored");
    return;
  }
  ApplicationFunctionality::openAppWithDelegateAndAppID(delegate, link.substr(kPrefix.size()));
}
