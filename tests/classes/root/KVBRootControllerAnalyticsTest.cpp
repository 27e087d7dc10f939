/*
 * Checks what happens to an event between the game's logging call and the analytics clients: which
 * figures are added, which of the two clients receives it and when a report is made. Most tests
 * launch the game, log through KVBRootController and read the newest matching record back from a
 * client. The others check figures that go with events, the launch week and the list of sister
 * applications. For that list, fakes stand in for the device and the banner feed.
 */
#include <gtest/gtest.h>

#include "classes/app/LaunchedGame.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/root/KVBRootController.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/BannerFeedParameters.h"
#include "platform/AnalyticsClient.h"
#include "platform/InstalledApps.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

using Dictionary = PlistValue::Dictionary;

class AnalyticsFunnelTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(launch().ready()) << game->error();
  }

  // The last record of the client, or none.
  static std::optional<AnalyticsClient::Record> last(AnalyticsClient& client,
                                                     const std::string& event) {
    std::vector<AnalyticsClient::Record> records = client.records();
    // Searched from the newest record back, since the launch or an earlier step may have logged
    // the same event.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
      if (it->event == event) return *it;
    }
    return std::nullopt;
  }
};

TEST_F(AnalyticsFunnelTest, EveryEventCarriesTheProgressFiguresUnderTheCallersValues) {
  // Opening box 1 on top of those three makes the boxes_unlocked of 4 expected below.
  KVBPreferences::setUnlockedForPackLevel(1, 3, 0);  // boxes 0, 5 and 10 are open from the start
  KVBRootController::logEventWithParameters("MMENU_SCREEN_SHOWN",
                                            {{"levels_won", 99}, {"screen", "main"}});
  const std::optional<AnalyticsClient::Record> record =
      last(AnalyticsClient::events(), "MMENU_SCREEN_SHOWN");
  ASSERT_TRUE(record);
  // The caller's 99 replaces the global levels_won, while the other global figures stay beside the
  // caller's own screen. The whole dictionary is compared, so an extra parameter fails the test as
  // well.
  const Dictionary expected = {{"levels_won", 99},
                               {"stars_collected", 0},
                               {"times_played", 1},
                               {"boxes_unlocked", 4},
                               {"SP_left", KVBPreferences::getSuperpowersCount()},
                               {"screen", "main"}};
  EXPECT_EQ(record->parameters, expected);
}

// Events of the allow-list also reach the people analytics, with the profile;
// each service has a switch that turns it off.
TEST_F(AnalyticsFunnelTest, TheAllowListAndTheSwitchesDecideWhereAnEventGoes) {
  const struct {
    const char* event;
    bool eventsOff;
    bool peopleOff;
    bool toEvents;
    bool toPeople;
  } cases[] = {
      {"LEVSCR_LEVEL_WON", false, false, true, true},
      {"LEVSCR_LEVEL_LOST", false, false, true, false},
      {"LEVSCR_HINT_USED", true, false, false, true},
      {"LEVSCR_DRAWING_FOUND", false, true, true, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    // True turns a service off. Both switches are written in each round, so none keeps its value
    // from the case before.
    Preferences::sharedSetBooleanForKey(c.eventsOff, "BANNER_PARAMS_128");
    Preferences::sharedSetBooleanForKey(c.peopleOff, "BANNER_PARAMS_256");
    // The clients keep their records from earlier rounds, so each round compares the growth and
    // not the total.
    const size_t events = AnalyticsClient::events().records().size();
    const size_t people = AnalyticsClient::people().records().size();
    // The running number marks the round: the people record of LEVSCR_LEVEL_WON read after the
    // loop must hold 1, from the first case.
    KVBRootController::logEventWithParameters(c.event, {{"n", ++n}});
    EXPECT_EQ(AnalyticsClient::events().records().size(), events + (c.toEvents ? 1 : 0));
    EXPECT_EQ(AnalyticsClient::people().records().size(), people + (c.toPeople ? 1 : 0));
  }
  const std::optional<AnalyticsClient::Record> person =
      last(AnalyticsClient::people(), "LEVSCR_LEVEL_WON");
  ASSERT_TRUE(person);
  const Dictionary& p = person->parameters;
  EXPECT_EQ(p.at("app"), PlistValue("Marrowbell"));
  EXPECT_EQ(p.at("version"), PlistValue(KVBRootController::getAppVersion()));
  EXPECT_EQ(p.at("lastplayed_level"), PlistValue("none"));
  EXPECT_EQ(p.at("start_date"), PlistValue("01-03-2024"));
  EXPECT_EQ(p.at("days_in_game"), PlistValue(0));
  EXPECT_EQ(p.at("n"), PlistValue(1));
  // 5 global, 18 of the profile (its "levels_won" replaces the global one), 2
  // registered by the client, 1 of the caller.
  EXPECT_EQ(p.size(), 5u + 17u + 2u + 1u);
}

TEST_F(AnalyticsFunnelTest, MoreThanTenParametersAreReportedAndStillSent) {
  AssertionCapture reports;
  // Resources still loading in the background report too: only the funnel's
  // reports count.
  const auto funnelReports = [&reports] {
    std::vector<std::string> found;
    for (const std::string& m : reports.messages()) {
      if (m.find("parameters") != std::string::npos) found.push_back(m);
    }
    return found;
  };
  PlistValue::Dictionary parameters;
  // Five values of the caller and the five global figures make exactly ten, which is still within
  // the limit; p5 then makes eleven.
  for (int i = 0; i < 5; ++i) parameters["p" + std::to_string(i)] = i;
  KVBRootController::logEventWithParameters("TEN", parameters);
  EXPECT_TRUE(funnelReports().empty());
  parameters["p5"] = 5;
  KVBRootController::logEventWithParameters("ELEVEN", parameters);
  // The capture keeps its messages for the whole test, so a count of one covers both events:
  // nothing for TEN, one report for ELEVEN.
  ASSERT_EQ(funnelReports().size(), 1u);
  EXPECT_NE(funnelReports()[0].find("11"), std::string::npos);
  EXPECT_NE(funnelReports()[0].find("ELEVEN"), std::string::npos);
  EXPECT_TRUE(last(AnalyticsClient::events(), "ELEVEN"));
}

// Classes that log through AnalyticsEvents reach the funnel.
TEST_F(AnalyticsFunnelTest, EventsOfOtherClassesGoThroughTheFunnel) {
  AnalyticsEvents::current().logEvent("TUTORIAL_SUPERPOWER_COMPLETED", {});
  EXPECT_TRUE(last(AnalyticsClient::events(), "TUTORIAL_SUPERPOWER_COMPLETED"));
  EXPECT_TRUE(last(AnalyticsClient::people(), "TUTORIAL_SUPERPOWER_COMPLETED"));
}

// A week is 604800 seconds and only whole ones count: 1357603200 - 1356998400 is exactly 604800
// and gives 1, while a minute less gives 0.
TEST_F(AnalyticsFunnelTest, TheCohortCountsWholeWeeksFromTheFirstOf2013) {
  const struct {
    double firstLaunch;
    int cohort;
  } cases[] = {
      {1357603200, 1},       // 8 January 2013, 00:00 UTC
      {1357603200 - 60, 0},  // 7 January 2013, 23:59 UTC
      {1356998400, 0},
      {kNow, 582},
  };
  for (const auto& c : cases) {
    KVBPreferences::setFirstLaunchDate(c.firstLaunch);
    EXPECT_EQ(KVBRootController::launchWeekNumber(), c.cohort) << c.firstLaunch;
  }
}

// What the device says about the maker's other applications.
class FakeApps : public InstalledApps {
public:
  // There are three outcomes: no such pasteboard gives nullopt, one without text gives a
  // Pasteboard holding nullopt, and one with text gives a Pasteboard holding it.
  std::optional<Pasteboard> namedPasteboard(const std::string& name) override {
    auto found = pasteboards.find(name);
    if (found == pasteboards.end()) return std::nullopt;
    return Pasteboard{found->second};
  }
  // The whole string has to match, so the scheme is registered with its "://".
  bool canOpenURL(const std::string& url) override { return schemes.count(url) != 0; }

  std::map<std::string, std::optional<std::string>> pasteboards;
  std::set<std::string> schemes;
};

class FeedApps : public BannerFeedParameters {
public:
  PlistValue additionalParameter(const std::string& name) override {
    return name == "app_list" ? list : PlistValue();
  }
  PlistValue list;
};

TEST_F(AnalyticsFunnelTest, SisterApplicationsAreFoundByPasteboardOrScheme) {
  FakeApps apps;
  // A pasteboard is found both under the prefixed name, as here, and under the bare code, as for
  // kvb_3.
  apps.pasteboards["org.marrowbell.kvb_2"] = std::string("2.1");
  apps.pasteboards["kvb_3"] = std::nullopt;                          // exists, holds no text
  // The application still counts as installed; only its version is dropped, so it is listed as
  // plain kvb_4.
  apps.pasteboards["org.marrowbell.kvb_4"] = std::string("1;drop");  // not a plain version
  apps.schemes = {"kvbhd://"};
  FeedApps feed;
  // kvb_hd is found through its scheme and listed without the underscore. The last three entries
  // have neither a pasteboard nor a scheme here and must not appear.
  feed.list = PlistValue::Array{"kvb_2", "kvb_3", "kvb_4", "kvb_hd", "kvb_5", "bad code", "../x"};
  InstalledApps::install(&apps);
  BannerFeedParameters::install(&feed);
  // Without this the list remembered from the launch would be returned and the fakes would not be
  // asked.
  KVBRootController::forgetSisterApps();  // the launch looked already
  const std::vector<std::string> codes = KVBRootController::getSisterAppsWithVersions(false);
  const std::vector<std::string> paired = KVBRootController::getSisterAppsOL();
  const std::vector<std::string> versions = KVBRootController::getSisterAppsWithVersions(true);
  // Both fakes are locals installed by pointer, so they are taken out before an assertion can
  // leave the test early.
  InstalledApps::install(nullptr);
  BannerFeedParameters::install(nullptr);
  EXPECT_EQ(codes, (std::vector<std::string>{"kvb_2", "kvb_3", "kvb_4", "kvbhd"}));
  // The list made by the first request keeps the versions for later ones.
  EXPECT_EQ(versions, (std::vector<std::string>{"kvb_2:2.1", "kvb_3", "kvb_4", "kvbhd"}));
  // This form writes the equals sign even without a version, unlike the colon form, which then
  // gives the bare code.
  EXPECT_EQ(paired, (std::vector<std::string>{"kvb_2=2.1", "kvb_3=", "kvb_4=", "kvbhd="}));
  // The fakes are gone by now, so the installed_ parameters have to come from the remembered list.
  KVBRootController::logEvent("MMENU_SCREEN_SHOWN");
  const std::optional<AnalyticsClient::Record> person =
      last(AnalyticsClient::people(), "MMENU_SCREEN_SHOWN");
  ASSERT_TRUE(person);
  EXPECT_EQ(person->parameters.count("installed_kvb_2"), 1u);
  EXPECT_EQ(person->parameters.count("installed_kvbhd"), 1u);
}

}  // namespace
