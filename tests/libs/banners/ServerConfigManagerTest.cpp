/*
 * Checks that ServerConfigManager accepts a config document only when its signature fits, and what
 * follows from that: the delegates see the root node, and the seq value is stored and sent with
 * the next request. The signature check and the attribute extraction are tested directly on text,
 * the rest through a loopback server. The stored seq carries over from one fetch to the next
 * within a test, and SetUp and TearDown reset it between tests.
 */
#include "banners/ServerConfigManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/helpers/ApplicationInfo.h"

namespace {

// Signed by the server's rule with the default integrity text; the seq value
// also stands as a gift amount, which the signature covers.
const std::string kSigned =
    R"(<config seq="7" signature="906edd5b492b45ea9ac5da69dfd3162ae2a5e7856ba57ec50f3a4c294bfddf53">
  <gift_period passed="1" periods_passed="1" period_size="86400" time_ticket="B+1/x"/>
  <kvb_daily_gift>
    <big_gift><gift type="superpower" amount="7"/></big_gift>
    <small_gift><gift type="hint" amount="1"/><gift type="magnet" amount="2"/></small_gift>
  </kvb_daily_gift>
</config>)";

// Changes the first occurrence only, in a copy. The searched text must be present: otherwise find
// returns npos and replace throws out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// Notes the name of each root it is handed instead of the pointer, so the tests don't depend on
// how long the node lives.
class RecordingClient : public ServerConfigDelegate {
public:
  explicit RecordingClient(std::vector<std::string> params) : params(std::move(params)) {}
  void onXmlLoadedFromServer(XMLNode* root) override { roots.push_back(root->name); }
  std::vector<std::string> getRequestParams() override { return params; }

  std::vector<std::string> params;
  std::vector<std::string> roots;
};

class ServerConfigManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The application info is shared by the whole process, so it is copied before the version is
    // changed and put back in TearDown.
    info = applicationInfo();
    applicationInfo().shortVersion = "2.5";
    Paths::setDataDir(dir.path());
    UserDefaults::resetStandardUserDefaults();
    env.set(Config::environmentName("config_server_url"), server.url(""));
    Config::reload();
    manager->setDelegates({client});
  }
  void TearDown() override {
    // The variables go back first, so that the reload reads the original values.
    env.restore();
    Config::reload();
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
    applicationInfo() = info;
  }

  // Fetches once and waits for the reply.
  void fetch() {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    manager->fetchXML();
    ASSERT_TRUE(drainMainThreadUntil([this] { return !manager->isLoading(); }));
  }
  // Needs at least one request, since back() on an empty list is undefined. A target without a
  // question mark comes back whole, because npos + 1 is 0.
  std::string lastQuery() const {
    const std::string target = server.requests().back().target;
    return target.substr(target.find('?') + 1);
  }

  LoopbackServer server;
  TempDir dir;
  ScopedEnv env;
  ApplicationInfo info;
  // Declared after the server, so it is destroyed before it.
  Ref<ServerConfigManager> manager = create<ServerConfigManager>();
  Ref<RecordingClient> client = create<RecordingClient>(std::vector<std::string>{});
};

// Only the six unsigned values may change; white space anywhere is ignored.
TEST_F(ServerConfigManagerTest, TheSignatureCoversAllButTheSixUnsignedValues) {
  // The seq may go from 7 to 8, but the gift amount, also 7, may not become 70: what is exempt is
  // the attribute, not its text. The last two cases have no complete signature to read and must
  // simply be refused.
  const struct {
    std::string document;
    bool valid;
  } cases[] = {
      {kSigned, true},
      {replaced(kSigned, "B+1/x", "C"), true},
      {replaced(replaced(kSigned, "seq=\"7\"", "seq=\"8\""), "passed=\"1\"", "passed=\"0\""), true},
      {replaced(kSigned, "period_size=\"86400\"", "period_size=\"60\""), true},
      {replaced(replaced(kSigned, "<big_gift>", "\r\n  <big_gift >"), "amount=\"1\"",
                "amount=\" 1\t\""),
       true},
      {replaced(kSigned, "amount=\"7\"", "amount=\"70\""), false},
      {replaced(kSigned, "big_gift>", "huge_gift>"), false},
      {replaced(kSigned, "signature=\"9", "signature=\"8"), false},
      {replaced(kSigned, " signature=", " sig="), false},
      {replaced(kSigned, "type=\"hint\"", "type=\"h\xC3\xAFnt\""), false},
      {"", false},
      {"<config signature=\"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(ServerConfigManager::isDataValid(c.document), c.valid);
  }
}

// The value's own span becomes the placeholder; the same text elsewhere stays.
TEST_F(ServerConfigManagerTest, ExtractingAValueReplacesOnlyItsSpan) {
  // The 7 of b comes first, so replacing by text instead of by position would hit the wrong
  // attribute.
  std::string text = "<a b=\"7\" seq=\"7\" c=\"7\"/>";
  EXPECT_EQ(ServerConfigManager::extractQuotedAttributeValue(text, " seq=", "$seq"), "7");
  EXPECT_EQ(text, "<a b=\"7\" seq=\"$seq\" c=\"7\"/>");
  EXPECT_EQ(ServerConfigManager::extractQuotedAttributeValue(text, " d=", "$d"), "");
  std::string open = "<a seq=\"7/>";
  EXPECT_EQ(ServerConfigManager::extractQuotedAttributeValue(open, " seq=", "$seq"), "");
  // Without a closing quote there is no span, and the text stays untouched.
  EXPECT_EQ(open, "<a seq=\"7/>");
}

TEST_F(ServerConfigManagerTest, AValidDocumentReachesTheClientsAndItsSeqIsSentNextTime) {
  server.serve("/configuration-feeder/config", LoopbackReply::with(200, kSigned));
  // The parameter is already encoded and must go out as it is; encoding it again would give
  // A%252B.
  Ref<RecordingClient> second =
      create<RecordingClient>(std::vector<std::string>{"gift_time_ticket=A%2B", "x=1"});
  manager->addDelegate(second.get());
  fetch();
  // No seq is stored yet, so the delegate's parameters follow the protocol version directly.
  EXPECT_EQ(lastQuery().rfind("protocol_version=1&gift_time_ticket=A%2B&x=1&app=kvb&platform=", 0),
            0u)
      << lastQuery();
  EXPECT_NE(lastQuery().find("&store=AppleAppStore&version=2.5"), std::string::npos);
  EXPECT_EQ(client->roots, std::vector<std::string>{"config"});
  EXPECT_EQ(second->roots, std::vector<std::string>{"config"});
  EXPECT_EQ(Preferences::sharedGetStringForKey(ServerConfigManager::SEQ_KEY).asString(), "7");
  fetch();
  // The stored 7 now goes between the protocol version and the delegates' parameters.
  EXPECT_EQ(lastQuery().rfind("protocol_version=1&seq=7&gift_time_ticket=", 0), 0u);
}

// Failures tell no client and keep the stored sequence number.
TEST_F(ServerConfigManagerTest, RefusedRepliesChangeNothing) {
  Preferences::sharedSetStringForKey("3", ServerConfigManager::SEQ_KEY);
  // Each reply fails at another point: the status, the signature, the transfer, the parsing. The
  // last one carries seq 9, so storing the number before parsing would replace the 3.
  const LoopbackReply replies[] = {
      LoopbackReply::with(500, kSigned),
      LoopbackReply::with(200, replaced(kSigned, "amount=\"2\"", "amount=\"20\"")),
      LoopbackReply::cutOff(kSigned),
      // Signed, but not well-formed.
      LoopbackReply::with(200,
                          "<config seq=\"9\" signature=\"b0bb867f8bd3589e0781ee39fc41579d"
                          "9538f4f92f9f0cb51a9aea848fe81fff\"><a></config>"),
  };
  for (const LoopbackReply& reply : replies) {
    server.serve("/configuration-feeder/config", reply);
    fetch();
  }
  // All four requests went out, so each refused reply also ended its load and let the next one
  // start.
  EXPECT_EQ(server.requests().size(), 4u);
  EXPECT_TRUE(client->roots.empty());
  EXPECT_EQ(Preferences::sharedGetStringForKey(ServerConfigManager::SEQ_KEY).asString(), "3");
}

TEST_F(ServerConfigManagerTest, OneRequestAtATimeAndOnlyOverHttps) {
  server.serve("/configuration-feeder/config", LoopbackReply::with(200, kSigned));
  manager->fetchXML();
  // Comes while the first request is still loading and is dropped, not queued: one request is
  // counted after the wait.
  manager->fetchXML();
  ASSERT_TRUE(drainMainThreadUntil([this] { return !manager->isLoading(); }));
  EXPECT_EQ(server.requests().size(), 1u);

  // Each address is refused before a load starts, so isLoading can be read at once.
  for (const char* url : {"http://config.example.org", "ftp://127.0.0.1", ""}) {
    env.set(Config::environmentName("config_server_url"), url);
    Config::reload();
    manager->fetchXML();
    EXPECT_FALSE(manager->isLoading()) << url;
  }
}

}  // namespace
