/*
 * Feeds daily gift documents to a DailyRewardServerConfig as if a server had sent them, and checks
 * when a gift is due and what it holds. Each text goes through receive into onXmlLoadedFromServer,
 * which updates the reward and, for the very first ticket, the stored preferences. The stored
 * ticket then decides whether later documents offer a gift, so tests set it or take the gift
 * before sending the next one. Data directory, defaults and clock are process-wide and are
 * replaced for each test.
 */
#include "classes/progress/DailyRewardServerConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/UserDefaults.h"
#include "platform/WallClock.h"
#include "support/TempDir.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/Preferences.h"

namespace {

// The list holds a gift type that is not known, an element that is no gift, a second small_gift
// and a negative amount, all of which the last test expects the reader to cope with.
const char* const kGifts = R"(<kvb_daily_gift>
    <big_gift><gift type="superpower" amount="3"/><gift type="toy" amount="1"/></big_gift>
    <small_gift><gift type="hint" amount="1"/><note/></small_gift>
    <medium_gift><gift type="hint" amount="9"/></medium_gift>
    <small_gift><gift type="magnet" amount="-2"/></small_gift>
  </kvb_daily_gift>)";

// A configuration document; periods < 0 leaves out "gift_period".
std::string document(int periods, const std::string& ticket) {
  std::string period;
  if (periods >= 0) {
    period = "<gift_period passed=\"1\" periods_passed=\"" + std::to_string(periods) +
             "\" period_size=\"86400\" time_ticket=\"" + ticket + "\"/>";
  }
  return "<config seq=\"1\">" + period + "<group>" + kGifts + "</group></config>";
}

class DailyRewardServerConfigTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The directory comes first, so that the defaults opened after the reset belong to this test's
    // own directory.
    Paths::setDataDir(dir.path());
    UserDefaults::resetStandardUserDefaults();
    WallClock::setClock(&clock);
  }
  void TearDown() override {
    // The wall clock holds a pointer to a member of this fixture and must let go of it before the
    // fixture is destroyed.
    WallClock::setClock(nullptr);
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
  }

  void receive(const std::string& text) {
    Ref<XMLDocument> xml = create<XMLDocument>();
    xml->parseData(text);
    schedule->onXmlLoadedFromServer(xml->root());
  }
  bool due() const {
    return schedule->reward() != nullptr && schedule->reward()->shouldShowPopup();
  }
  static std::string storedTicket() {
    return Preferences::sharedGetStringForKey(DailyRewardServerConfig::TICKET_KEY).asString();
  }

  TempDir dir;
  ManualClock clock{1.7e9};
  Ref<DailyRewardServerConfig> schedule = create<DailyRewardServerConfig>();
};

// The first document only starts the schedule: its ticket is kept at once.
TEST_F(DailyRewardServerConfigTest, TheFirstDocumentStoresItsTicketAndOffersNoGift) {
  EXPECT_TRUE(schedule->getRequestParams().empty());
  EXPECT_EQ(schedule->reward(), nullptr);
  // Three periods have passed by the server's count, yet no gift is due, because there was no
  // stored ticket to compare with.
  receive(document(3, "A+/b"));
  ASSERT_NE(schedule->reward(), nullptr);
  EXPECT_FALSE(due());
  EXPECT_EQ(storedTicket(), "A+/b");
  EXPECT_EQ(Preferences::sharedGetDoubleForKey(DailyRewardServerConfig::TIME_STAMP_KEY), 1.7e9);
  // A ticket may hold characters with a meaning in a query, so + is sent as %2B and / as %2F.
  EXPECT_EQ(schedule->getRequestParams(), std::vector<std::string>{"gift_time_ticket=A%2B%2Fb"});
}

// With ticket A stored, the gift is due once a period has passed and a new
// ticket is offered, and stays due until it is taken.
TEST_F(DailyRewardServerConfigTest, TheGiftIsDueAfterAPeriodWithANewTicket) {
  const struct {
    int periods;
    const char* ticket;
    bool due;
  } cases[] = {
      {1, "B", true}, {5, "B", true}, {0, "B", false}, {2, "A", false}, {-1, "B", false},
  };
  // All rounds share one schedule, so {0, B} after {5, B} also shows that a later document
  // withdraws a gift that was due.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.periods << " " << c.ticket);
    Preferences::sharedSetStringForKey("A", DailyRewardServerConfig::TICKET_KEY);
    receive(document(c.periods, c.ticket));
    EXPECT_EQ(due(), c.due);
    receive(document(c.periods, c.ticket));
    EXPECT_EQ(due(), c.due) << "the same document again";
    EXPECT_EQ(storedTicket(), "A");
  }

  // Taking the gift stores the offered ticket: the next document of that
  // period offers nothing.
  receive(document(1, "B"));
  clock.advance(60);
  schedule->updateTimeTicket();
  EXPECT_EQ(storedTicket(), "B");
  EXPECT_EQ(Preferences::sharedGetDoubleForKey(DailyRewardServerConfig::TIME_STAMP_KEY),
            1.7e9 + 60);
  receive(document(0, "B"));
  EXPECT_FALSE(due());
}

TEST_F(DailyRewardServerConfigTest, ADocumentWithoutGiftsKeepsTheReward) {
  receive(document(1, "A"));
  DailyReward* first = schedule->reward();
  receive("<config seq=\"2\"><gift_period periods_passed=\"4\" time_ticket=\"C\"/></config>");
  EXPECT_EQ(schedule->reward(), first);
  EXPECT_EQ(storedTicket(), "A");
}

// Gift lists join their repeated elements and skip what they cannot read;
// today's gifts are one big gift and three small ones.
TEST_F(DailyRewardServerConfigTest, TodaysGiftsAreOneBigAndThreeSmall) {
  Random random(11);
  Ref<XMLDocument> xml = create<XMLDocument>();
  xml->parseData(kGifts);
  Ref<DailyReward> reward = create<DailyReward>(xml->root(), random);
  const DailyRewardContent superpower(DailyRewardContent::BIG, DAILY_GIFT_SUPERPOWER, 3);
  const DailyRewardContent hint(DailyRewardContent::SMALL, DAILY_GIFT_HINT, 1);
  const DailyRewardContent magnet(DailyRewardContent::SMALL, DAILY_GIFT_MAGNET, 0);
  EXPECT_EQ(reward->giftLists().at(DailyRewardContent::BIG),
            std::vector<DailyRewardContent>{superpower});
  EXPECT_EQ(reward->giftLists().at(DailyRewardContent::SMALL),
            (std::vector<DailyRewardContent>{hint, magnet}));
  const std::vector<DailyRewardContent>& today = reward->getTodayGifts();
  ASSERT_EQ(today.size(), 4u);
  EXPECT_EQ(today[0], superpower);
  // Three draws from a list of two must repeat at least one, so the check allows either gift in
  // each place and does not depend on the seed.
  for (size_t i = 1; i < today.size(); ++i) EXPECT_TRUE(today[i] == hint || today[i] == magnet);
  EXPECT_FALSE(reward->shouldShowPopup());

  Ref<XMLDocument> smallOnly = create<XMLDocument>();
  smallOnly->parseData(
      "<kvb_daily_gift><small_gift><gift type=\"hint\"/></small_gift></kvb_daily_gift>");
  // Without a big gift there are no gifts today at all, even though the list has a small one.
  EXPECT_TRUE(create<DailyReward>(smallOnly->root(), random)->getTodayGifts().empty());
}

}  // namespace
