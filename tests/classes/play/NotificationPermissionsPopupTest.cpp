/*
 * Checks when the level screen asks for permission to send notifications and what each answer
 * does. The first suite replaces the root, the registration and the analytics with recorders, so a
 * win is just a pack and a level set on the root, and an answer is a direct call to the popup's
 * button delegate. Marks saved in the preferences carry over from one win to the next within a
 * test, which makes the order of wins matter. The second suite launches the game, presses the next
 * button and follows the question until the following level is open.
 */
#include "classes/play/NotificationPermissionsPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classes/app/LaunchedGame.h"
#include "classes/play/GameController.h"
#include "classes/progress/SavedProgressFixture.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/GameRoot.h"
#include "classes/services/NotificationRegistration.h"
#include "classes/widgets/ElementTree.h"
#include "tillerkit/visual/View.h"

namespace {

using P = KVBPreferences;

// The box and level the root controller would play.
struct TestRoot : GameRoot {
  int getPack() const override { return pack; }
  int getLevel() const override { return level; }
  // Pack and level count from 0 here: the tenth level of the first box is pack 0, level 9.
  int pack = 0;
  int level = 0;
};

struct Registrations : NotificationRegistration {
  void registerForNotification() override { ++count; }
  int count = 0;
};

struct EventLog : AnalyticsEvents {
  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters) override {
    events.push_back({name, parameters});
  }
  std::vector<std::pair<std::string, PlistValue::Dictionary>> events;
};

class NotificationQuestionTest : public SavedProgressTest {
protected:
  // Age restrictions are lifted as the last step because the question stays away while they are
  // on; without it no win in this suite would ask.
  void SetUp() override {
    SavedProgressTest::SetUp();
    GameRoot::install(&root);
    NotificationRegistration::install(&registrations);
    AnalyticsEvents::install(&log);
    launch(deviceA);
    P::turnAgeRestrictionsOff();
  }
  // The installed objects are members of this fixture, so the global pointers are cleared here,
  // before the fixture is destroyed.
  void TearDown() override {
    AnalyticsEvents::install(nullptr);
    NotificationRegistration::install(nullptr);
    GameRoot::install(nullptr);
    SavedProgressTest::TearDown();
  }

  // What the level screen does when its next-level button is pressed: the
  // question, when it is due, marked as asked on that level.
  Ref<NotificationPermissionsPopup> winLevel(int pack, int level) {
    root.pack = pack;
    root.level = level;
    // The check has to come before the mark: once a level is marked as asked, the same level is
    // not asked again, so marking first would suppress the question.
    if (!shouldAskForNotificationPermission()) return nullptr;
    P::setAskedForNotificationOnLevel(level);
    return create<NotificationPermissionsPopup>();
  }
  // Calls the delegate directly instead of tapping, so no layout or frames are needed. A missing
  // button ends this helper but not the calling test.
  static void answer(NotificationPermissionsPopup& popup, int buttonID) {
    GenericButton* button = findButton(&popup, buttonID);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->delegate, &popup);
    button->delegate->onButtonPressed(buttonID);
    EXPECT_EQ(popup.getCurrentTimelineIndex(), Popup::HIDE_TIMELINE);
  }

  TestRoot root;
  Registrations registrations;
  EventLog log;
};

TEST_F(NotificationQuestionTest, AskedOnTheTenthAndTwentiethLevelOfTheFirstBoxOnce) {
  struct Win {
    int pack, level;
    bool asked;
  };
  // The rows share one set of preferences. The second win on 0_9 is refused because the first was
  // marked, while 1_19 is refused for its box and leaves no mark, so 0_19 still asks afterwards.
  const Win wins[] = {{0, 8, false}, {0, 9, true},   {0, 9, false}, {1, 19, false},
                      {0, 19, true}, {0, 19, false}, {2, 9, false}};
  for (const Win& w : wins) {
    EXPECT_EQ(winLevel(w.pack, w.level) != nullptr, w.asked) << w.pack << "_" << w.level;
  }
  EXPECT_EQ(NotificationPermissionsPopup::timesAskedForNotificationPermission(), 2);
}

TEST_F(NotificationQuestionTest, NeverAskedWithAgeRestrictionsOrOnceRegistered) {
  // Writes the key directly to undo what the set-up switched off.
  Preferences::sharedSetBooleanForKey(false, "PREFS_AGE_RESTRICTIONS_OFF");
  EXPECT_FALSE(winLevel(0, 9));
  P::turnAgeRestrictionsOff();
  // With the restrictions lifted again and level 9 still unmarked, since the refused win returned
  // before marking, registration is the one reason left to refuse.
  P::setRegisteredForNotification();
  EXPECT_FALSE(winLevel(0, 9));
}

TEST_F(NotificationQuestionTest, AcceptingRegistersAndLogsHowOftenItWasAsked) {
  Ref<NotificationPermissionsPopup> first = winLevel(0, 9);
  ASSERT_TRUE(first);
  answer(*first, NotificationPermissionsPopup::DECLINE);
  EXPECT_EQ(registrations.count, 0);
  EXPECT_TRUE(log.events.empty());
  EXPECT_FALSE(P::isRegisteredForNotification());

  Ref<NotificationPermissionsPopup> second = winLevel(0, 19);
  ASSERT_TRUE(second);
  answer(*second, NotificationPermissionsPopup::ACCEPT);
  EXPECT_EQ(registrations.count, 1);
  EXPECT_TRUE(P::isRegisteredForNotification());
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0].first, "LEVWONSCR_PUSH-POPUP_ACCEPTED");
  // The declined question on level 9 counts too: levels 9 and 19 make 2.
  EXPECT_EQ(log.events[0].second.at("times_shown"), PlistValue(2));
  EXPECT_FALSE(winLevel(0, 19));
}

// The level screen asks between the first box's tenth level and the next:
// the next level waits for the answer; after any other level it comes at once.
class LevelNotificationQuestionTest : public GameTest {};

TEST_F(LevelNotificationQuestionTest, TheNextButtonAsksAfterTheTenthLevelAndGoesOnOnceAnswered) {
  // The launch counts levels from 1 but the root's getLevel() from 0, so launching level 10 plays
  // index 9.
  for (const int level : {10, 11}) {  // counted from 1
    SCOPED_TRACE(level);
    ASSERT_TRUE(launch({}, "phone", 1, level).ready()) << game->error();
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME));
    P::turnAgeRestrictionsOff();
    EventLog log;
    AnalyticsEvents::install(&log);
    auto& screen = *dynamic_cast<GameController*>(game->root().getChild(ROOT_CHILD_GAME));
    screen.onButtonPressed(GAME_BUTTON_NEXT);
    BaseElement* question = screen.activeView()->getChildWithName("notificationPermissionsPopup");
    const bool shown = std::any_of(log.events.begin(), log.events.end(), [](const auto& event) {
      return event.first == "LEVWONSCR_PUSH-POPUP_SHOWN" &&
             event.second.at("times_shown") == PlistValue(1);
    });
    // Uninstalled before the next assertion that could leave the function, because the log lives
    // for just one pass of the loop.
    AnalyticsEvents::install(nullptr);
    if (level == 11) {
      EXPECT_EQ(question, nullptr);
      EXPECT_FALSE(shown);
      // Level 11 is index 10, so the level after it has index 11, the same number as the launched
      // level.
      EXPECT_EQ(game->root().getLevel(), level) << "the next level came at once";
      continue;
    }
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(shown);
    // The mark is set when the question appears, not when it is answered.
    EXPECT_TRUE(P::isAskedForNotificationOnLevel(9));
    EXPECT_EQ(game->root().getLevel(), 9) << "the next level waits for the answer";
    game->frames(40);  // the question has opened
    GenericButton* decline = findButton(question, NotificationPermissionsPopup::DECLINE);
    ASSERT_NE(decline, nullptr);
    EXPECT_TRUE(tapOn(*screen.activeView(), *decline));
    game->frames(30);  // and closed
    EXPECT_EQ(screen.activeView()->getChildWithName("notificationPermissionsPopup"), nullptr);
    // Declining moves on as well: the question delays the next level, from index 9 to 10, but does
    // not block it.
    EXPECT_EQ(game->root().getLevel(), 10);
    EXPECT_EQ(game->root().activeChildID(), ROOT_CHILD_GAME);
  }
}

}  // namespace
