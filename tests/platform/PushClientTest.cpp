/*
 * Drives the shared push client against a transport that records each form and answers it inside
 * the same call. The fixture gives every test its own data folder, resets the client and starts a
 * session before the test body runs. The tests cover a device token that outlasts a reset, a
 * registration the server accepts, and registrations that are refused or have no server to go to.
 */
#include "platform/PushClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "platform/AtomicFile.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/PushTransport.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

// Answers each form at once with the reply the test sets.
class RecordingTransport : public PushTransport {
public:
  // Calls done before returning, so a test can check the client right after registering, without
  // waiting. The fields go into a map for lookup by name, so a repeated name would show only once.
  void postForm(const std::string& url,
                const std::vector<std::pair<std::string, std::string>>& fields,
                Completion done) override {
    urls.push_back(url);
    forms.emplace_back(fields.begin(), fields.end());
    done(completed, status, body);
  }
  std::vector<std::string> urls;
  std::vector<std::map<std::string, std::string>> forms;
  bool completed = true;
  long status = 200;
  std::string body;
};

class PushClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    Paths::setDataDir(data.path());
    client.reset();
    client.setTransport(&transport);
    client.startSession("app-key", {}, false, false);
  }
  // The client outlives the fixture, but the transport is a member of it, so the client's pointer
  // must be cleared here or it would dangle.
  void TearDown() override {
    env.restore();
    client.setTransport(nullptr);
    client.reset();
    Paths::setDataDir("");
  }

  static PlistValue::Array tags() {
    return {PlistValue::Dictionary{{"name", "age"}, {"value", 14}, {"type", "numeric"}},
            PlistValue::Dictionary{{"name", "language"}, {"value", "fr"}, {"type", "string"}}};
  }

  TempDir data;
  ScopedEnv env;
  RecordingTransport transport;
  PushClient& client = PushClient::shared();
};

TEST_F(PushClientTest, TheTokenIsMadeOnceAndKept) {
  std::vector<uint8_t> first;
  std::vector<uint8_t> second;
  client.registerForRemoteNotifications([&](const std::vector<uint8_t>& t) { first = t; });
  client.reset();
  client.registerForRemoteNotifications([&](const std::vector<uint8_t>& t) { second = t; });
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first, second);
}

// The registration goes to "<server>/register"; the server's tags come back.
TEST_F(PushClientTest, RegistrationPostsTheTokenAndTagsToTheServer) {
  // The address ends in a slash here, yet the expected one has a single slash before "register";
  // the other test sets it without.
  env.set(Config::environmentName("push_server_url"), "https://push.example.test/");
  client.setTrackingIdentifier("DEVICE-1");
  transport.body = R"({"tags": {"gift": "abc"}})";
  client.registerDeviceToken("0aff", tags());
  ASSERT_EQ(transport.urls, std::vector<std::string>{"https://push.example.test/register"});
  std::map<std::string, std::string>& form = transport.forms[0];
  EXPECT_EQ(form["token"], "0aff");
  EXPECT_EQ(form["tracking_id"], "DEVICE-1");
  EXPECT_EQ(form["app_key"], "app-key");
  EXPECT_NE(form["tags"].find(R"("name":"language")"), std::string::npos) << form["tags"];
  // The gift tag comes from the reply alone, language and age from the tags sent; the number 14
  // reads back as text.
  EXPECT_EQ(client.tagValue("gift"), "abc");
  EXPECT_EQ(client.tagValue("language"), "fr");
  EXPECT_EQ(client.tagValue("age"), "14");
  EXPECT_EQ(client.tagValue("none"), std::nullopt);
  EXPECT_EQ(client.confirmedRegistrations(), 1);
  // The application key stays in memory.
  const std::string state = AtomicFile::read(Paths::dataFile("push.json")).value_or("");
  EXPECT_EQ(state.find("app-key"), std::string::npos);
  EXPECT_NE(state.find("DEVICE-1"), std::string::npos);
}

TEST_F(PushClientTest, ARefusedRegistrationOrNoServerKeepsTheRegistrationLocal) {
  // The body would be a good answer with status 200, so the missing gift tag below shows that the
  // status decides.
  transport.status = 503;
  transport.body = R"({"tags": {"gift": "abc"}})";
  client.registerDeviceToken("0aff", tags());  // no server configured
  EXPECT_TRUE(transport.urls.empty());
  env.set(Config::environmentName("push_server_url"), "https://push.example.test");
  client.registerDeviceToken("0aff", tags());
  // One post in all: the first call sent none, and the refused one is not repeated within the
  // call.
  EXPECT_EQ(transport.urls.size(), 1u);
  EXPECT_EQ(client.tagValue("gift"), std::nullopt);
  EXPECT_EQ(client.confirmedRegistrations(), 0);
}

}  // namespace
