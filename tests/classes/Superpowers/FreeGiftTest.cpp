#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "classes/Superpowers/FreeSuperpowersChecker.h"
#include "classes/Superpowers/FreeSuperpowersPopup.h"
#include "classes/app/PushFormTransport.h"
#include "classes/progress/SavedProgressFixture.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/SuperpowersPopupDelegate.h"
#include "classes/widgets/MenuArtFixture.h"
#include "platform/MainThreadQueue.h"
#include "platform/PushClient.h"
#include "platform/PushTransport.h"
#include "support/LoopbackServer.h"

namespace {

using P = KVBPreferences;
using Checker = FreeSuperpowersChecker;

// What a push server does with the device's "gift" tag: "/tags" answers
// it, "/tags/set" changes it. Served over HTTP on this machine, or answered
// at once in memory.
class TagStore {
public:
  std::string reply() {
    std::lock_guard<std::mutex> lock(mutex_);
    return "{\"tags\": {\"gift\": \"" + gift_ + "\"}}";
  }
  void set(const std::string& form) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (form.find("name=gift") != std::string::npos && form.find("value=0") != std::string::npos) {
      gift_ = "0";
    }
    ++resets_;
  }
  void setGift(const std::string& tag) {
    std::lock_guard<std::mutex> lock(mutex_);
    gift_ = tag;
  }
  std::string gift() {
    std::lock_guard<std::mutex> lock(mutex_);
    return gift_;
  }
  int resets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return resets_;
  }

private:
  std::mutex mutex_;
  std::string gift_ = "0";
  int resets_ = 0;
};

class InMemoryServer : public PushTransport {
public:
  explicit InMemoryServer(TagStore& store) : store_(store) {}
  void postForm(const std::string& url,
                const std::vector<std::pair<std::string, std::string>>& fields,
                Completion done) override {
    std::string form;
    for (const auto& [name, value] : fields) form += name + "=" + value + "&";
    if (url.ends_with("/tags/set")) store_.set(form);
    done(true, 200, url.ends_with("/tags") ? store_.reply() : "{}");
  }

private:
  TagStore& store_;
};

struct GiftOwner : SuperpowersPopupDelegate {
  void superpowersCountChangedAnimated(bool animated) override { changes.push_back(animated); }
  void hintsCountChangedAnimated(bool) override {}
  void magnetsCountChangedAnimated(bool) override {}
  std::vector<bool> changes;
};

struct AddedSuperpowers : AnalyticsEvents {
  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters) override {
    if (name == "PRESSCR_SUPERPOWER_ADDED") added.push_back(parameters);
  }
  std::vector<PlistValue::Dictionary> added;
};

// The game's saved progress with the push client speaking to a push
// server: in memory, answering at once, unless the test uses HTTP.
class FreeGiftTest : public SavedProgressTest {
protected:
  void SetUp() override {
    SavedProgressTest::SetUp();
    launch(deviceA);
    env.set(Config::environmentName("push_server_url"), "http://push.test");
    client.reset();
    client.setTransport(&memory);
    client.startSession("app-key", {}, false, false);
    AnalyticsEvents::install(&log);
  }
  void TearDown() override {
    AnalyticsEvents::install(nullptr);
    client.setTransport(nullptr);
    client.reset();
    SavedProgressTest::TearDown();
  }

  // One periodical update answered at once; its answer is handled on the
  // main thread.
  void checkForGift() {
    Checker::sharedChecker().firePeriodicalUpdate();
    while (!MainThreadQueue::shared().empty()) MainThreadQueue::shared().drain();
  }

  static int pending() { return P::sharedGetIntForKey(Checker::AMOUNT_KEY); }

  MenuArtScope art{"phone"};  // before the launch: it sets the device up anew
  TagStore tags;
  InMemoryServer memory{tags};
  PushClient& client = PushClient::shared();
  AddedSuperpowers log;
};

// Over HTTP: the answer comes back through the main thread; the gift is
// booked before the tag is set back, and the gift popup gives it once.
TEST_F(FreeGiftTest, AGiftTagFromThePushServerIsBookedOnceAndGivenByTheGiftPopup) {
  LoopbackServer server;
  server.on("/tags",
            [&](const LoopbackRequest&) { return LoopbackReply::with(200, tags.reply()); });
  server.on("/tags/set", [&](const LoopbackRequest& request) {
    tags.set(request.body);
    return LoopbackReply::with(200, "{}");
  });
  env.set(Config::environmentName("push_server_url"), server.url(""));
  PushFormTransport http;
  client.setTransport(&http);
  const int before = P::getSuperpowersCount();
  tags.setGift("superpower;5;Hello;A present from us");

  Checker::sharedChecker().firePeriodicalUpdate();
  // Generous: under load the reply can take a while.
  ASSERT_TRUE(drainMainThreadUntil([&] { return tags.resets() == 1; }, 30));
  EXPECT_EQ(pending(), 5);
  EXPECT_EQ(P::sharedGetStringForKey(Checker::HEADER_KEY).asString(), "Hello");
  EXPECT_EQ(P::sharedGetStringForKey(Checker::BODY_KEY).asString(), "A present from us");
  EXPECT_TRUE(prefs->isGiftHashCorrect());
  EXPECT_EQ(tags.gift(), "0");
  client.setTransport(&memory);

  GiftOwner owner;
  Ref<FreeSuperpowersPopup> popup = FreeSuperpowersPopup::createWithDelegate(&owner);
  popup->onButtonPressed(FreeSuperpowersPopup::BUTTON_OK);
  checkForGift();  // the tag reads "0" now
  EXPECT_EQ(P::getSuperpowersCount(), before + 5);
  EXPECT_EQ(pending(), 0);
  EXPECT_TRUE(P::sharedGetObjectForKey(Checker::HEADER_KEY).isNone());
  EXPECT_TRUE(prefs->isGiftHashCorrect());
  EXPECT_EQ(owner.changes, std::vector<bool>{true});
  ASSERT_EQ(log.added.size(), 1u);
  EXPECT_EQ(log.added[0]["value_added"], PlistValue(5));
  EXPECT_EQ(log.added[0]["superpowers_left"], PlistValue(before));
}

// A newer gift replaces a pending one; what it leaves out keeps its text.
TEST_F(FreeGiftTest, ANewerGiftReplacesThePendingAmountAndKeepsTheOldTitle) {
  tags.setGift("superpower;5;Hello");
  checkForGift();
  tags.setGift("superpowers;3");
  checkForGift();
  EXPECT_EQ(pending(), 3);
  EXPECT_EQ(P::sharedGetStringForKey(Checker::HEADER_KEY).asString(), "Hello");
}

// Tags that are not a gift book nothing, and are set back unless they read
// "no gift"; titles are kept as plain text, cut to their cap.
TEST_F(FreeGiftTest, TagsThatAreNotAWholeAmountFromOneToTheCapBookNothing) {
  const std::string longBody(600, 'x');
  const struct {
    std::string tag;
    int booked;  // 0: nothing
    bool reset;
  } cases[] = {
      {"superpower;100", 100, true},
      {"superpower;101", 0, true},
      {"superpower;99999999999999999999", 0, true},
      {"superpower;-5", 0, true},
      {"superpower;+5", 0, true},
      {"superpower; 5", 0, true},
      {"superpower;5x", 0, true},
      {"superpower;0", 0, true},
      {"superpower;", 0, true},
      {"superpower", 0, true},
      {"hint;5", 0, true},
      {"0", 0, false},
      {"superpower;2;%s%n%d;" + longBody, 2, true},
  };
  int resets = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    prefs->resetGiftState();
    tags.setGift(c.tag);
    checkForGift();
    EXPECT_EQ(pending(), c.booked);
    resets += c.reset ? 1 : 0;
    EXPECT_EQ(tags.resets(), resets);
  }
  EXPECT_EQ(P::sharedGetStringForKey(Checker::HEADER_KEY).asString(), "%s%n%d");
  EXPECT_EQ(P::sharedGetStringForKey(Checker::BODY_KEY).asString(),
            std::string(Checker::MAX_BODY_BYTES, 'x'));
}

}  // namespace
