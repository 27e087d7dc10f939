/*
 * Checks how a promotion view turns the server's JSON record into a phase, a day count and the
 * letter's text, and how contact answers travel back as posts. Tests that need a view get it from
 * viewWith, which installs the reply, builds the view over the fixture's loader and pumps the main
 * thread until the view is ready. Text questions are collected in a vector instead of being shown,
 * and a test answers one by calling its stored callback. Requests finish through the main thread,
 * so results are read only after waiting. Configuration, defaults and presenters are global, so
 * SetUp and TearDown bracket each test with them.
 */
#include "classes/play/promo/CrossPromoKvb3View.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "classes/play/promo/CrossPromoKvb3Loader.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArtFixture.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/Preferences.h"

#include "PromoRecord.h"

namespace {

using nlohmann::json;

json record(const json& changes) { return promoRecord(changes); }

// A campaign view on its own (no level screen) over a loader of its own,
// with the promotion server on this machine and the questions recorded.
class CrossPromoKvb3ViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    Paths::setDataDir(dir.path());
    UserDefaults::resetStandardUserDefaults();
    // The variable has to be set before Config::reload, or the reload would not see this server's
    // address.
    env.set(Config::environmentName(CrossPromoKvb3Loader::SERVER_ENTRY), server.url(""));
    Config::reload();
    // Both presenters capture the fixture, so TearDown has to clear them before it is destroyed.
    setTextAlertPresenter([this](const TextAlertRequest& r) { textAlerts.push_back(r); });
    setAlertPresenter([this](const AlertRequest& r) { alerts.push_back(r); });
  }
  void TearDown() override {
    setTextAlertPresenter(nullptr);
    setAlertPresenter(nullptr);
    env.restore();
    Config::reload();
    UserDefaults::resetStandardUserDefaults();
  }

  // The view after it has taken in the server's record.
  Ref<CrossPromoKvb3View> viewWith(const json& served) {
    // The record is captured by value because the handler is still called after viewWith has
    // returned. A POST gets a plain success result, so posting contact data does not hand the
    // record back.
    server.on("/promo", [served](const LoopbackRequest& r) {
      return LoopbackReply::with(200, r.method == "POST" ? R"({"result": 1})" : served.dump());
    });
    Ref<CrossPromoKvb3View> view = create<CrossPromoKvb3View>(loader.get());
    view->initMenu(nullptr);
    // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void.
    EXPECT_TRUE(drainMainThreadUntil([&] { return view->isReady(); }));
    return view;
  }

  // Call this after a step that starts a request and before reading what the request changed.
  void settle() {
    EXPECT_TRUE(drainMainThreadUntil([&] { return loader->getStatus() == PROMO_LOADER_READY; }));
  }

  // Bodies come in the order the server recorded them, with requests other than POST left out. A
  // body that is not JSON throws and fails the test.
  std::vector<json> postedRecords() {
    std::vector<json> posted;
    for (const LoopbackRequest& r : server.requests()) {
      if (r.method == "POST") posted.push_back(json::parse(r.body));
    }
    return posted;
  }

  MenuArtScope art;  // the string table
  TempDir dir;
  ScopedEnv env;
  LoopbackServer server;
  // Declared after the server, so it is destroyed first. It is also created before SetUp runs, and
  // therefore before the server's address is configured.
  Ref<CrossPromoKvb3Loader> loader = create<CrossPromoKvb3Loader>();
  std::vector<TextAlertRequest> textAlerts;
  std::vector<AlertRequest> alerts;
};

TEST_F(CrossPromoKvb3ViewTest, ThePhaseComesFromTheRecordAndNeverGoesDown) {
  struct Case {
    json changes;
    int phase;
    bool finished;
  };
  // The stored phase and the release flag compete and the higher one wins: "2" with released gives
  // the released phase, while "4" stays finished although released is false. An inactive promotion
  // gives no phase, even with "2" stored.
  const Case cases[] = {
      {{{"shared_data", nullptr}}, PROMO_PHASE_TEASER, false},
      {{{"shared_data", nullptr}, {"released", true}}, PROMO_PHASE_RELEASED, false},
      {{{"shared_data", "2"}, {"released", true}}, PROMO_PHASE_RELEASED, false},
      {{{"shared_data", "4"}, {"released", false}}, PROMO_PHASE_FINISHED, true},
      {{{"shared_data", "2"}, {"promo_active", false}}, PROMO_PHASE_NONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changes.dump());
    // The key outlives each view, so the "true" left by the fourth case would otherwise fail the
    // fifth.
    Preferences::sharedSetStringForKey("", CrossPromoKvb3View::PHASE_FINISHED_KEY);
    Ref<CrossPromoKvb3View> view = viewWith(record(c.changes));
    EXPECT_EQ(view->getPhaseData(), c.phase);
    EXPECT_EQ(view->isActivePromo(), c.phase != PROMO_PHASE_NONE);
    EXPECT_EQ(
        Preferences::sharedGetStringForKey(CrossPromoKvb3View::PHASE_FINISHED_KEY).asString() ==
            "true",
        c.finished);
  }
  // A later record with a lower phase leaves the phase.
  Ref<CrossPromoKvb3View> view = viewWith(record({{"shared_data", "3"}}));
  server.serve("/promo", LoopbackReply::with(200, record({{"shared_data", "1"}}).dump()));
  view->updateServerConfig();
  // Without this wait the phase could be read before the lower record arrived, and the check would
  // prove nothing.
  settle();
  EXPECT_EQ(view->getPhaseData(), PROMO_PHASE_RELEASED);
}

TEST_F(CrossPromoKvb3ViewTest, TheLetterCountsTheDaysFromTheServersTimes) {
  struct Case {
    long long secondsLeft;
    int days;
    std::string text;
  };
  // Only whole days count: 86405 seconds give 1 and 86399 give 0. One day has its own string, and
  // zero and negative counts share another.
  const Case cases[] = {
      {62LL * 86400, 62, "62 days left"},
      {2 * 86400, 2, "2 days left"},
      {86400 + 5, 1, gameString(gameStringID(336))},
      {86399, 0, gameString(gameStringID(337))},
      {-3 * 86400, -3, gameString(gameStringID(337))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsLeft);
    // Both times come from the record, so a fixed value keeps the counts independent of the
    // machine's clock.
    const long long now = 1443515788;
    Ref<CrossPromoKvb3View> view =
        viewWith(record({{"server_time", std::to_string(now)},
                         {"promo_time", std::to_string(now + c.secondsLeft)}}));
    EXPECT_EQ(view->dayBeforeRelease(), c.days);
    EXPECT_EQ(view->getResultScreenLetterText(), c.text);
  }
}

TEST_F(CrossPromoKvb3ViewTest, ContactDataIsChecked) {
  // A plus sign and at least six digits are needed: "+123456" passes and "+12345" fails. Spaces
  // and letters are refused.
  const std::pair<const char*, bool> phones[] = {
      {"+123456", true},   {"+4915112345678", true}, {"+12345", false}, {"123456789", false},
      {"+12 3456", false}, {"+123456a", false},      {"", false}};
  for (const auto& [text, valid] : phones) {
    EXPECT_EQ(CrossPromoKvb3View::isPhoneValid(std::string(text)), valid) << text;
  }
  EXPECT_FALSE(CrossPromoKvb3View::isPhoneValid(std::nullopt));
  const std::pair<const char*, bool> emails[] = {
      {"ab@cd", false},                        // no dot
      {"ab.c@d", true},                        // the dot may stand before the at sign
      {"abc@d.e", true},  {"1bc@d.e", false},  // starts with a digit
      {"a@b@c.d", false},                      // two at signs
      {"abc.d@", false},                       // nothing after the at sign
      {"@bc.de", false},  {".bc@de", false},  {"a.b", false}, {"", false}};
  for (const auto& [text, valid] : emails) {
    EXPECT_EQ(CrossPromoKvb3View::isEMailValid(std::string(text)), valid) << text;
  }
  EXPECT_FALSE(CrossPromoKvb3View::isEMailValid(std::nullopt));
}

// The e-mail and telephone questions come back with the retry message until
// the text passes; valid contact data is posted with the phase.
TEST_F(CrossPromoKvb3ViewTest, ContactInputAsksAgainUntilValidThenPosts) {
  Ref<CrossPromoKvb3View> view = viewWith(record({{"shared_data", "2"}}));
  // E-mail goes first, so the first post can be checked for having no telephone entry.
  for (bool phone : {false, true}) {
    SCOPED_TRACE(phone ? "telephone" : "e-mail");
    textAlerts.clear();
    view->onButtonPressed(phone ? PROMO_BUTTON_PHONE : PROMO_BUTTON_EMAIL);
    ASSERT_EQ(textAlerts.size(), 1u);
    // Use this reference only until the next question is recorded, because growing the vector may
    // move its elements.
    const TextAlertRequest& asked = textAlerts[0];
    EXPECT_EQ(asked.message, gameString(gameStringID(phone ? 327 : 325)));
    EXPECT_EQ(asked.placeholder, gameString(gameStringID(phone ? 328 : 326)));
    EXPECT_EQ(asked.keyboard, phone ? AlertKeyboard::PhonePad : AlertKeyboard::EmailAddress);
    ASSERT_EQ(asked.buttons.size(), 2u);
    EXPECT_EQ(asked.buttons[0], gameString(gameStringID(330)));
    // The number would pass the telephone check, so in that round only the button index keeps it
    // from being posted.
    asked.onAnswer(1, "+4912345678");  // the second button: nothing happens
    EXPECT_EQ(textAlerts.size(), 1u);
    textAlerts[0].onAnswer(0, "not valid");
    ASSERT_EQ(textAlerts.size(), 2u);
    EXPECT_EQ(textAlerts[1].message, gameString(gameStringID(phone ? 350 : 349)));
    textAlerts[1].onAnswer(0, phone ? "+4912345678" : "ann@example.org");
    settle();
  }
  EXPECT_EQ(view->email(), "ann@example.org");
  EXPECT_EQ(view->phone(), "+4912345678");
  const std::vector<json> posted = postedRecords();
  // One post per accepted answer; the second button and the invalid text must add none.
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0]["email"], "ann@example.org");
  EXPECT_FALSE(posted[0].contains("tel"));
  EXPECT_EQ(posted[1]["tel"], "+4912345678");
  EXPECT_EQ(posted[1]["shared_data"], "2");
}

// An answer that comes after the view went away reaches nothing.
TEST_F(CrossPromoKvb3ViewTest, AQuestionOutlivingTheViewIsHarmless) {
  Ref<CrossPromoKvb3View> view = viewWith(record({}));
  view->showInputEmail(false);
  // Drops the test's reference while the recorded question, with its callback, stays in the
  // fixture.
  view = nullptr;
  ASSERT_EQ(textAlerts.size(), 1u);
  textAlerts[0].onAnswer(0, "ann@example.org");
  EXPECT_TRUE(postedRecords().empty());
}

}  // namespace

// The letter is built from the promotion's pictures; without them (not
// loaded, or a damaged resource) it is still built, with nothing drawn.
TEST_F(CrossPromoKvb3ViewTest, TheLetterIsBuiltWithoutItsPictures) {
  Ref<CrossPromoKvb3View> view = viewWith(record({}));
  // SetUp loads no resource pack, so finding the button by name shows that the letter's elements
  // do not depend on the pictures.
  BaseElement* letter = view->showResultScreenLetter();
  ASSERT_NE(letter, nullptr);
  EXPECT_NE(letter->getChildWithName("letter_button"), nullptr);
}
