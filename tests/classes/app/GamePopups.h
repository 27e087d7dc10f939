#pragma once

// The game's popups whose texts come from its string tables, for the tests
// that go through them all in every language: how each opens over the screen
// it comes on (the menu's active view or the running level), as the game
// opens it, and how it is taken away again.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "classes/Superpowers/FreeSuperpowersChecker.h"
#include "classes/app/LaunchedGame.h"
#include "classes/hints/HintPopup.h"
#include "classes/menu/GameCenterLists.h"
#include "classes/menu/MenuController.h"
#include "classes/play/GameController.h"
#include "classes/play/NotificationPermissionsPopup.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/DailyReward.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/BoosterShopService.h"
#include "classes/widgets/GameStrings.h"
#include "platform/AchievementsService.h"
#include "platform/Random.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/helpers/ReviewRequestDelegate.h"
#include "tillerkit/visual/View.h"

namespace game_popups {

// An open popup and what it borrows while it is up.
struct Opened {
  explicit Opened(BaseElement* popup, Ref<Object> lent = nullptr)
      : popup(popup), lent(std::move(lent)) {}
  BaseElement* popup;  // on the screen's view; null when nothing opened
  Ref<Object> lent;    // the daily reward the reward popup shows
};

struct GamePopup {
  const char* name;
  bool overALevel;  // else over the menu
  std::function<Opened(LaunchedGame&)> open;
};

inline std::string text(int index) { return gameString(gameStringID(index)); }

inline MenuController& menuOf(LaunchedGame& game) { return *game.menu(); }

inline View* menuView(LaunchedGame& game) {
  return menuOf(game).getView(menuOf(game).activeViewID());
}

inline GameController& levelOf(LaunchedGame& game) {
  return *dynamic_cast<GameController*>(game.root().getChild(ROOT_CHILD_GAME));
}

// The child `open` adds on top of the view.
inline BaseElement* addedTo(View* view, const std::function<void()>& open) {
  const int before = view->childsCount();
  open();
  return view->childsCount() > before ? view->getChild(view->childsCount() - 1) : nullptr;
}

// A popup made by the test, put over the level and opened.
inline BaseElement* overLevel(LaunchedGame& game, Ref<Popup> popup) {
  View* view = levelOf(game).getView(0);
  view->addChild(popup.get());
  popup->showPopup();
  return popup.get();
}

// Today's daily gifts: a big and three small ones.
inline Ref<DailyReward> dailyReward() {
  Ref<XMLDocument> xml = create<XMLDocument>();
  xml->parseData(
      "<kvb_daily_gift><big_gift><gift type='superpower' amount='10'/></big_gift>"
      "<small_gift><gift type='hint' amount='1'/><gift type='magnet' amount='2'/>"
      "</small_gift></kvb_daily_gift>");
  Random random(7);
  Ref<DailyReward> reward = create<DailyReward>(xml->root(), random);
  reward->setShouldShowPopup(true);
  return reward;
}

inline Opened shopTab(LaunchedGame& game, BoosterShopTab tab) {
  return Opened{addedTo(menuView(game), [&] {
    BoosterShopService::current().openShop(menuView(game), &menuOf(game), tab);
  })};
}

// The popups (the free gift's opening leaves its gift pending).
inline const std::vector<GamePopup>& all() {
  static const std::vector<GamePopup> popups = {
      {"booster shop, superpowers", false,
       [](LaunchedGame& g) { return shopTab(g, BOOSTER_TAB_SUPERPOWERS); }},
      {"booster shop, hints", false, [](LaunchedGame& g) { return shopTab(g, BOOSTER_TAB_HINTS); }},
      {"booster shop, magnets", false,
       [](LaunchedGame& g) { return shopTab(g, BOOSTER_TAB_MAGNETS); }},
      {"free gift", false,
       [](LaunchedGame& g) {
         // Its words come with the gift from the configuration feed: here
         // the upgrade gift's, in the player's language.
         KVBPreferences::sharedSetIntForKey(5, FreeSuperpowersChecker::AMOUNT_KEY);
         KVBPreferences::sharedSetStringForKey(text(169), FreeSuperpowersChecker::HEADER_KEY);
         KVBPreferences::sharedSetStringForKey(text(170), FreeSuperpowersChecker::BODY_KEY);
         return Opened{addedTo(menuView(g), [&] {
           BoosterShopService::current().openFreeGift(menuView(g), &menuOf(g));
         })};
       }},
      {"upgrade gift", false,
       [](LaunchedGame& g) {
         return Opened{addedTo(menuView(g), [&] {
           BoosterShopService::current().openUpgradeGift(menuView(g), &menuOf(g));
         })};
       }},
      {"daily reward", false,
       [](LaunchedGame& g) {
         Ref<DailyReward> reward = dailyReward();
         BaseElement* popup = addedTo(menuView(g), [&] {
           BoosterShopService::current().openDailyReward(menuView(g), reward.get(), &menuOf(g),
                                                         &menuOf(g));
         });
         return Opened{popup, reward};
       }},
      {"age question", false,
       [](LaunchedGame& g) {
         return Opened{addedTo(menuView(g), [&] {
           menuView(g)->addChildTopmost(menuOf(g).createAgeRestrictionsPopup().get());
         })};
       }},
      {"locked box", false,
       [](LaunchedGame& g) {
         return Opened{addedTo(menuView(g), [&] { menuOf(g).showCantUnlockPopupForPack(1); })};
       }},
      {"new cartoon", false,
       [](LaunchedGame& g) {
         return Opened{addedTo(menuView(g), [&] { menuOf(g).showNewCartoonPopup(); })};
       }},
      {"finished game", false,
       [](LaunchedGame& g) {
         return Opened{addedTo(menuView(g), [&] { menuOf(g).showGameFinishedPopup(); })};
       }},
      {"cloud question", false,
       [](LaunchedGame& g) {
         return Opened{addedTo(menuView(g), [] { CloudSupport::showCloudNotification(); })};
       }},
      {"rating question", false,
       [](LaunchedGame& g) {
         return Opened{addedTo(menuView(g), [] {
           showReviewRequest(text(226), text(227), text(58), text(61), text(59), 1);
         })};
       }},
      {"daily gift reminder", false,
       [](LaunchedGame& g) {
         return Opened{addedTo(menuView(g), [] {
           presentAlert(AlertRequest{"Gulpo", text(292), {"Ok"}, 0, false, {}});
         })};
       }},
      {"achievements", false,
       [](LaunchedGame& g) {
         return Opened{addedTo(menuView(g), [&] {
           menuView(g)->addChildTopmost(GameCenterLists::createAchievementsPopup({}).get());
         })};
       }},
      {"leaderboards", false,
       [](LaunchedGame& g) {
         return Opened{addedTo(menuView(g), [&] {
           menuView(g)->addChildTopmost(GameCenterLists::createLeaderboardsPopup(
                                            {}, AchievementsService::shared().playerID())
                                            .get());
         })};
       }},
      {"hint offer", true,
       [](LaunchedGame& g) {
         return Opened{overLevel(g, create<HintPopup>(HINT_POPUP_PROMOTION, &levelOf(g)))};
       }},
      {"notification question", true,
       [](LaunchedGame& g) {
         return Opened{overLevel(g, create<NotificationPermissionsPopup>())};
       }},
  };
  return popups;
}

// Takes the popup away at once, as its closing would.
inline void close(LaunchedGame& game, const Opened& opened) {
  if (opened.popup != nullptr && opened.popup->parent != nullptr) {
    opened.popup->parent->removeChild(opened.popup);
  }
  if (game.menu() != nullptr) game.menu()->popup = nullptr;
}

}  // namespace game_popups
