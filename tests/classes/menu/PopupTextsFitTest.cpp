// Every text of the popups the menu shows fits the room its popup gives it
// (TextsFit.h), in every language the game ships, at both device scales, on
// the tall screen: the booster shop on each tab, the free
// and upgrade gifts, the daily reward, the age question, the locked box, the
// new cartoon, the finished game, the cloud question and the platform's
// alerts the game shows as popups (the rating question, the daily gift's
// reminder).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classes/app/LaunchedGame.h"
#include "classes/menu/MenuController.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/DailyReward.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/BoosterShopService.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/TextsFit.h"
#include "platform/Random.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/helpers/ReviewRequestDelegate.h"
#include "tillerkit/visual/View.h"

namespace {

std::string text(int index) { return gameString(gameStringID(index)); }

class PopupTextsFitTest : public GameTest, public ::testing::WithParamInterface<const char*> {
protected:
  // The popup that `open` puts over the menu's active view, opened all the
  // way, checked and taken away again.
  void check(const std::string& where, const std::function<void()>& open) {
    View* view = menu->getView(menu->activeViewID());
    const int before = view->childsCount();
    open();
    BaseElement* popup =
        view->childsCount() > before ? view->getChild(view->childsCount() - 1) : nullptr;
    ASSERT_NE(popup, nullptr) << where << " opened nothing";
    Ref<BaseElement> hold(popup);
    popup->update(1.0f);  // its opening stretch has ended
    layOut(*view);
    for (const std::string& overflow : texts_fit::overflows(*popup, where)) {
      ADD_FAILURE() << overflow;
    }
    view->removeChild(popup);
    menu->popup = nullptr;
  }

  // Today's daily gifts: a big and three small ones.
  Ref<DailyReward> dailyReward() {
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

  MenuController* menu = nullptr;
};

TEST_P(PopupTextsFitTest, EveryPopupTextFitsItsPopupInEveryLanguage) {
  ASSERT_TRUE(launch({}, GetParam()).ready()) << game->error();
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  menu = game->menu();
  BoosterShopService& shop = BoosterShopService::current();
  const Ref<DailyReward> reward = dailyReward();
  KVBPreferences::sharedSetIntForKey(5, "PREFS_FREE_SUPERPOWERS_PENDING_AMOUNT");
  for (const char* language : texts_fit::kLanguages) {
    SCOPED_TRACE(language);
    texts_fit::useLanguage(language);
    menu->changeLang();
    menu->showView(MENU_VIEW_MAIN);
    const std::string lang = std::string(language) + " ";
    for (BoosterShopTab tab : {BOOSTER_TAB_SUPERPOWERS, BOOSTER_TAB_HINTS, BOOSTER_TAB_MAGNETS}) {
      check(lang + "booster shop tab " + std::to_string(tab),
            [&] { shop.openShop(menu->getView(menu->activeViewID()), menu, tab); });
    }
    check(lang + "free gift",
          [&] { shop.openFreeGift(menu->getView(menu->activeViewID()), menu); });
    check(lang + "upgrade gift",
          [&] { shop.openUpgradeGift(menu->getView(menu->activeViewID()), menu); });
    check(lang + "daily reward", [&] {
      shop.openDailyReward(menu->getView(menu->activeViewID()), reward.get(), menu, menu);
    });
    check(lang + "age question", [&] {
      menu->getView(menu->activeViewID())
          ->addChildTopmost(menu->createAgeRestrictionsPopup().get());
    });
    check(lang + "locked box", [&] { menu->showCantUnlockPopupForPack(1); });
    check(lang + "new cartoon", [&] { menu->showNewCartoonPopup(); });
    check(lang + "finished game", [&] { menu->showGameFinishedPopup(); });
    check(lang + "cloud question", [] { CloudSupport::showCloudNotification(); });
    check(lang + "rating question",
          [] { showReviewRequest(text(226), text(227), text(58), text(61), text(59), 1); });
    check(lang + "daily gift reminder", [] {
      presentAlert(AlertRequest{"Gulpo", text(292), {"Ok"}, 0, false, {}});
    });
  }
}

// The tablet is not yet among them: its popups still draw the phone's art
// under texts laid out at its own scale.
INSTANTIATE_TEST_SUITE_P(Devices, PopupTextsFitTest, ::testing::Values("phone", "retina", "tall"));

}  // namespace
