#include "classes/play/promo/CrossPromoKvb3Loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "classes/play/promo/ServerAnswer.h"
#include "platform/AtomicFile.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/helpers/ApplicationInfo.h"

namespace {

using nlohmann::json;

const json kServerRecord = {
    {"promo_id", "kvb3"},
    {"device_id", "D1"},
    {"platform", nullptr},
    {"bundle_id", nullptr},
    {"shared_data", "1"},
    {"promo_active", true},
    {"promo_time", "1448946000"},
    {"server_time", "1443515788"},
    {"email", nullptr},
    {"tel", nullptr},
    {"age", nullptr},
    {"country_code", nullptr},
    {"released", false},
    {"apple_link", "lk:app:42"},
    {"extra", 7},
};

class RecordingAnswer : public ServerAnswer {
public:
  void loaderFinishedWith(bool success) override { answers.push_back(success); }
  std::vector<bool> answers;
};

// A loader of its own over a fresh data folder, with the promotion server on
// this machine (or none).
class CrossPromoKvb3LoaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    info = applicationInfo();
    applicationInfo().bundleIdentifier = "org.example.gulpo";
    Paths::setDataDir(dir.path());
    UserDefaults::resetStandardUserDefaults();
    useServer(server.url(""));
  }
  void TearDown() override {
    env.restore();
    Config::reload();
    UserDefaults::resetStandardUserDefaults();
    applicationInfo() = info;
  }

  void useServer(const std::string& url) {
    if (url.empty()) {
      env.unset(Config::environmentName(CrossPromoKvb3Loader::SERVER_ENTRY));
    } else {
      env.set(Config::environmentName(CrossPromoKvb3Loader::SERVER_ENTRY), url);
    }
    Config::reload();
  }

  // Starts the request with `start`, listens like the campaign view and
  // waits for the loader to be ready again.
  template <class Start>
  void request(Start start) {
    start();
    loader->setDelegate(&answer);
    ASSERT_TRUE(drainMainThreadUntil([this] { return loader->getStatus() == PROMO_LOADER_READY; }));
  }

  void answerWith(int status, const std::string& body) {
    server.serve("/promo", LoopbackReply::with(status, body));
  }

  void post(int phase, std::optional<std::string> email, std::optional<std::string> tel) {
    request(
        [&] { loader->sendToServerEmailUrlTelDataUserAgeCountryCode(phase, email, tel, 9, "DE"); });
  }

  static json cached() {
    return json::parse(AtomicFile::read(CrossPromoKvb3Loader::cacheFilePath()).value_or("null"));
  }

  std::vector<LoopbackRequest> requestsWithMethod(const std::string& method) {
    std::vector<LoopbackRequest> found;
    for (const LoopbackRequest& r : server.requests()) {
      if (r.method == method) found.push_back(r);
    }
    return found;
  }

  ApplicationInfo info;
  TempDir dir;
  ScopedEnv env;
  LoopbackServer server;
  Ref<CrossPromoKvb3Loader> loader = create<CrossPromoKvb3Loader>();
  RecordingAnswer answer;
};

TEST_F(CrossPromoKvb3LoaderTest, AFreshLoaderIsReadyWithNoRecord) {
  EXPECT_EQ(loader->getStatus(), PROMO_LOADER_READY);
  EXPECT_EQ(loader->getValue("promo_active"), json(""));
  EXPECT_FALSE(CrossPromoKvb3Loader::boolValue(loader->getValue("promo_active")));
}

// Without a server, or when it cannot be reached or answers with an error,
// the built-in inactive record stands in and is kept.
TEST_F(CrossPromoKvb3LoaderTest, WithoutAnAnswerTheBuiltInRecordIsTakenAndCached) {
  for (const std::string mode : {"no server", "error status", "refused port"}) {
    SCOPED_TRACE(mode);
    UserDefaults::resetStandardUserDefaults();
    std::filesystem::remove(CrossPromoKvb3Loader::cacheFilePath());
    Ref<CrossPromoKvb3Loader> fresh = create<CrossPromoKvb3Loader>();
    loader = fresh;
    answer.answers.clear();
    if (mode == "no server") useServer("");
    if (mode == "error status") answerWith(500, kServerRecord.dump());
    if (mode == "refused port") useServer("http://127.0.0.1:1");
    request([&] { loader->loadFromServer(); });
    // Without a server the answer is handled before anyone listens.
    EXPECT_EQ(answer.answers, mode == "no server" ? std::vector<bool>{} : std::vector<bool>{false});
    EXPECT_FALSE(CrossPromoKvb3Loader::boolValue(loader->getValue("promo_active")));
    EXPECT_EQ(loader->getValue("released"), std::nullopt);
    EXPECT_EQ(cached(), CrossPromoKvb3Loader::defaultRecord());
    useServer(server.url(""));
  }
}

TEST_F(CrossPromoKvb3LoaderTest, AServerRecordIsTakenCachedAndAnsweredYes) {
  answerWith(200, kServerRecord.dump());
  request([&] { loader->loadFromServer(); });
  EXPECT_EQ(answer.answers, std::vector<bool>{true});
  EXPECT_EQ(loader->values(), kServerRecord);
  EXPECT_EQ(cached(), kServerRecord);
  ASSERT_EQ(server.requests().size(), 1u);
  const LoopbackRequest sent = server.requests()[0];
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.target.rfind("/promo?promo_id=kvb3&device_id=", 0), 0u) << sent.target;

  // Later failures fall back to the cached server record, not the built-in one.
  answerWith(503, "");
  request([&] { loader->loadFromServer(); });
  EXPECT_EQ(answer.answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(loader->values(), kServerRecord);
}

// The cache is the record's compact text in a file of its own, never in the
// preferences.
TEST_F(CrossPromoKvb3LoaderTest, TheCacheIsCompactJsonInAFileOfItsOwn) {
  answerWith(200, kServerRecord.dump(4));
  request([&] { loader->loadFromServer(); });
  EXPECT_EQ(AtomicFile::read(CrossPromoKvb3Loader::cacheFilePath()), kServerRecord.dump());
  EXPECT_TRUE(Preferences::sharedGetObjectForKey(CrossPromoKvb3Loader::CACHE_KEY).isNone());
  EXPECT_EQ(AtomicFile::read(dir.file("preferences.plist")).value_or("").find("promo_time"),
            std::string::npos);
}

// Hostile replies: nesting that would overflow the stack when the record is
// copied or written out, nesting whose pretty-printed text grows with its
// square, and a reply larger than any record. None is taken or cached; the
// record in hand and the cache stay.
TEST_F(CrossPromoKvb3LoaderTest, RepliesTooDeepOrTooLargeAreRefusedAndTheRecordStays) {
  const auto nested = [](int levels) {
    return R"({"promo_active": true, "x": )" + std::string(levels, '[') + std::string(levels, ']') +
           "}";
  };
  json large = kServerRecord;
  large["x"] = std::string(CrossPromoKvb3Loader::kMaxRecordBytes, 'x');
  struct Case {
    const char* name;
    std::string body;
    bool transferFails;
  };
  const Case cases[] = {
      {"100000 levels", nested(100000), false},
      {"65 levels", nested(64), false},
      {"larger than the cap", large.dump(), true},
  };
  answerWith(200, kServerRecord.dump());
  request([&] { loader->loadFromServer(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer.answers.clear();
    answerWith(200, c.body);
    testing::internal::CaptureStderr();
    request([&] { loader->loadFromServer(); });
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer.answers, std::vector<bool>{!c.transferFails});
    EXPECT_EQ(loader->values(), kServerRecord);
    EXPECT_EQ(cached(), kServerRecord);
    EXPECT_NE(logged.find("warning"), std::string::npos) << logged;
  }
  // One level less is a record like any other.
  answerWith(200, nested(63));
  request([&] { loader->loadFromServer(); });
  EXPECT_EQ(cached(), json::parse(nested(63)));
}

// An earlier version kept the record pretty-printed in the preferences. A
// loader moves it to its file and removes it there, and every other
// preference stays; a record too deep or too large is dropped.
TEST_F(CrossPromoKvb3LoaderTest, ARecordLeftInThePreferencesMovesToItsFile) {
  // Built as text: a tree this deep is what must never be made.
  const std::string nestedRecord =
      R"({"promo_id": "kvb3", "x": )" + std::string(10000, '[') + std::string(10000, ']') + "}";
  struct Case {
    const char* name;
    std::string stored;
    std::optional<json> moved;
  };
  const Case cases[] = {
      {"a record", kServerRecord.dump(2), kServerRecord},
      {"nested 10000 levels", nestedRecord, std::nullopt},
      {"not a record", "[1, 2]", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(CrossPromoKvb3Loader::cacheFilePath());
    Preferences::sharedSetStringForKey(c.stored, CrossPromoKvb3Loader::CACHE_KEY);
    Preferences::sharedSetIntForKey(42, "PREFS_STARS");
    Preferences::sharedSetBooleanForKey(true, CrossPromoKvb3Loader::POST_PENDING_KEY);
    Preferences::sharedSavePreferences();
    UserDefaults::resetStandardUserDefaults();

    create<CrossPromoKvb3Loader>();
    UserDefaults::resetStandardUserDefaults();  // what the file holds now
    EXPECT_TRUE(Preferences::sharedGetObjectForKey(CrossPromoKvb3Loader::CACHE_KEY).isNone());
    EXPECT_EQ(Preferences::sharedGetIntForKey("PREFS_STARS"), 42);
    EXPECT_TRUE(CrossPromoKvb3Loader::isPostPending());
    EXPECT_LT(std::filesystem::file_size(dir.file("preferences.plist")), 4096u);
    if (c.moved) {
      EXPECT_EQ(cached(), *c.moved);
    } else {
      EXPECT_FALSE(std::filesystem::exists(CrossPromoKvb3Loader::cacheFilePath()));
    }
  }
}

TEST_F(CrossPromoKvb3LoaderTest, AReplyThatIsNotARecordKeepsTheRecordInHand) {
  answerWith(200, kServerRecord.dump());
  request([&] { loader->loadFromServer(); });
  answerWith(200, "<html>not json</html>");
  request([&] { loader->loadFromServer(); });
  EXPECT_EQ(answer.answers, (std::vector<bool>{true, true}));
  EXPECT_EQ(loader->values(), kServerRecord);
  EXPECT_EQ(cached(), kServerRecord);
}

// Each installation has an identifier of its own, kept in its preferences;
// none uses a shared placeholder.
TEST_F(CrossPromoKvb3LoaderTest, TheDeviceIdIsThisInstallationsOwn) {
  const std::string first = loader->getIdentifierForAdvertising();
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(loader->getIdentifierForAdvertising(), first);
  EXPECT_EQ(create<CrossPromoKvb3Loader>()->getIdentifierForAdvertising(), first);
  EXPECT_NE(loader->getServeruUrl().find("device_id=" + first), std::string::npos);

  TempDir other;
  Paths::setDataDir(other.path());
  UserDefaults::resetStandardUserDefaults();
  const std::string second = create<CrossPromoKvb3Loader>()->getIdentifierForAdvertising();
  EXPECT_NE(second, first);
  for (const std::string shared : {"undefinedDeviceId", "29rk19ez079jchg09mo13de3c8cy"}) {
    EXPECT_NE(second, shared);
  }
}

// The record goes over https only (plain http only to this machine).
TEST_F(CrossPromoKvb3LoaderTest, PlainHttpToAnotherMachineIsNeverUsed) {
  useServer("http://203.0.113.7");
  loader->sendToServerEmailUrlTelDataUserAgeCountryCode(2, "ann@example.org", std::nullopt, 9,
                                                        "DE");
  // Refused before anything is sent: answered at once.
  EXPECT_EQ(loader->getStatus(), PROMO_LOADER_READY);
  EXPECT_TRUE(CrossPromoKvb3Loader::isPostPending());
}

// The post carries the cached record with the phase and contact data set, as
// JSON; a missing e-mail or telephone leaves its key out.
TEST_F(CrossPromoKvb3LoaderTest, APostSendsTheCachedRecordWithPhaseAndContactAsJSON) {
  answerWith(200, kServerRecord.dump());
  request([&] { loader->loadFromServer(); });
  answerWith(200, R"({"result": "ok"})");
  testing::internal::CaptureStderr();
  post(2, "ann@example.org", std::nullopt);
  const std::string logged = testing::internal::GetCapturedStderr();

  const std::vector<LoopbackRequest> posts = requestsWithMethod("POST");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].header("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(posts[0].target, server.requests()[0].target);
  json sent = json::parse(posts[0].body);
  EXPECT_EQ(sent["email"], "ann@example.org");
  EXPECT_FALSE(sent.contains("tel"));
  EXPECT_EQ(sent["shared_data"], "2");
  EXPECT_EQ(sent["age"], "9");
  EXPECT_EQ(sent["country_code"], "DE");
  EXPECT_EQ(sent["platform"], "iphone");
  EXPECT_EQ(sent["bundle_id"], "org.example.gulpo");
  for (const char* kept : {"promo_active", "released", "promo_time", "apple_link", "extra"}) {
    EXPECT_EQ(sent[kept], kServerRecord[kept]) << kept;
  }
  // The acknowledgement changes nothing but the status; nobody is told.
  EXPECT_TRUE(answer.answers.size() == 1);
  EXPECT_EQ(loader->values(), kServerRecord);
  EXPECT_EQ(cached(), sent);
  EXPECT_FALSE(CrossPromoKvb3Loader::isPostPending());
  EXPECT_EQ(logged.find("ann@example.org"), std::string::npos);
  // Contact data is kept only in the owner-only cache file.
  struct stat info {};
  ASSERT_EQ(stat(CrossPromoKvb3Loader::cacheFilePath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CrossPromoKvb3LoaderTest, APostAnsweredWithARecordTakesIt) {
  json reply = kServerRecord;
  reply["shared_data"] = "2";
  answerWith(200, reply.dump());
  post(2, std::nullopt, "+4912345678");
  EXPECT_EQ(answer.answers, std::vector<bool>{true});
  EXPECT_EQ(loader->values(), reply);
  EXPECT_EQ(cached(), reply);
}

// A post that does not reach the server stays pending and goes again, before
// the record is fetched, at the next load (the next activation).
TEST_F(CrossPromoKvb3LoaderTest, AFailedPostIsSentAgainAtTheNextLoad) {
  answerWith(200, kServerRecord.dump());
  request([&] { loader->loadFromServer(); });
  answerWith(500, "");
  post(2, "ann@example.org", std::nullopt);
  EXPECT_EQ(answer.answers, (std::vector<bool>{true, false}));
  EXPECT_TRUE(CrossPromoKvb3Loader::isPostPending());
  EXPECT_EQ(loader->values()["email"], "ann@example.org");  // read back from the cache
  const std::string firstBody = requestsWithMethod("POST").at(0).body;

  // Still failing: still pending.
  request([&] { loader->loadFromServer(); });
  EXPECT_TRUE(CrossPromoKvb3Loader::isPostPending());

  // A fresh start (another loader, as after a restart) sends it again.
  server.on("/promo", [](const LoopbackRequest& r) {
    return r.method == "POST" ? LoopbackReply::with(200, R"({"result": 1})")
                              : LoopbackReply::with(200, kServerRecord.dump());
  });
  loader = create<CrossPromoKvb3Loader>();
  answer.answers.clear();
  const size_t before = server.requests().size();
  request([&] { loader->loadFromServer(); });
  std::vector<LoopbackRequest> all = server.requests();
  ASSERT_EQ(all.size(), before + 2);
  EXPECT_EQ(all[before].method, "POST");
  EXPECT_EQ(all[before].body, firstBody);
  EXPECT_EQ(all[before + 1].method, "GET");
  EXPECT_FALSE(CrossPromoKvb3Loader::isPostPending());
  EXPECT_EQ(answer.answers, std::vector<bool>{true});
}

// A load asked for while a post is on its way waits for it instead of
// cancelling it.
TEST_F(CrossPromoKvb3LoaderTest, ALoadDuringAPostFollowsIt) {
  server.on("/promo", [](const LoopbackRequest& r) {
    return r.method == "POST" ? LoopbackReply::with(200, R"({"result": 1})")
                              : LoopbackReply::with(200, kServerRecord.dump());
  });
  request([&] {
    loader->sendToServerEmailUrlTelDataUserAgeCountryCode(2, "ann@example.org", std::nullopt, 9,
                                                          "DE");
    loader->loadFromServer();
  });
  std::vector<LoopbackRequest> all = server.requests();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].method, "POST");
  EXPECT_EQ(all[1].method, "GET");
  EXPECT_FALSE(CrossPromoKvb3Loader::isPostPending());
  EXPECT_EQ(loader->values(), kServerRecord);
}

TEST_F(CrossPromoKvb3LoaderTest, ValuesReadAsThePlatformReadsThem) {
  struct Case {
    std::optional<json> value;
    bool asBool;
    int asInt;
  };
  const Case cases[] = {
      {std::nullopt, false, 0},
      {json(nullptr), false, 0},
      {json(""), false, 0},
      {json(true), true, 1},
      {json("true"), true, 0},
      {json("3"), true, 3},
      {json("0"), false, 0},
      {json(4.0), true, 4},
      {json("1448946000"), true, 1448946000},
      {json("99999999999"), true, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value->dump() : "none");
    EXPECT_EQ(CrossPromoKvb3Loader::boolValue(c.value), c.asBool);
    EXPECT_EQ(CrossPromoKvb3Loader::intValue(c.value), c.asInt);
  }
}

}  // namespace
