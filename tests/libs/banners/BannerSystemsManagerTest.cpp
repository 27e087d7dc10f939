/*
 * Drives BannerSystemsManager against a loopback feed and checks what a reply does to the slots,
 * the parameters, the stored hash and the verified flag. A test sets up its replies and slots
 * first, calls fetch, which waits until loading has ended, and only then looks at the results. The
 * data folder and the preferences are the shared state: a second manager or slot created in the
 * same test starts from what the first one stored there.
 */
#include "banners/BannerSystemsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libs/banners/BannerFeedFixture.h"
#include "support/ScopedDeviceFlags.h"
#include "tillerkit/core/Preferences.h"

namespace {

class BannerSystemsManagerTest : public BannerFeedFixture {
protected:
  // The slot loads its stored banners when it is created and is then registered, so a later fetch
  // through the manager can fill it.
  Ref<BaseBannerSystem> slot(const std::string& type, const std::string& location) {
    Ref<BaseBannerSystem> system =
        BaseBannerSystem::createWithStoredBannersWithTypeLocation<BaseBannerSystem>(type, location);
    manager->addBannerSystem(system.get());
    return system;
  }
  // Keeps the order of the list, so a comparison with expected ids checks the order too.
  static std::vector<int> ids(const BaseBannerSystem& system) {
    std::vector<int> result;
    for (const Ref<BaseBanner>& b : system.bannersList()) result.push_back(b->identifier);
    return result;
  }

  // Built with the fixture object, before SetUp has set the server address, so the tests rely on
  // fetchXML reading the address when it is called.
  Ref<BannerSystemsManager> manager = create<BannerSystemsManager>();
};

TEST_F(BannerSystemsManagerTest, TheRequestCarriesTheDeviceAndTheStoredHashEncoded) {
  ScopedDeviceFlags flags(true, true, false);
  // The space and the ampersand make missing encoding visible: a raw ampersand would end the hash
  // parameter after "a b".
  Preferences::sharedSetStringForKey("a b&c", BannerSystemsManager::HASH_KEY);
  serve("<feed><response>same</response></feed>");
  fetch(*manager);
  const std::string target = server.requests().back().target;
  // rfind with position 0 matches only at the start, so this pins the order of the first
  // parameters. Colons arrive as %3A and commas as %2C; the locale's value is left open.
  EXPECT_EQ(target.rfind("/feeder/csp?app=kvb&platform=iphone&d=interstitial%3A768x1024%2C"
                         "curtain%3A1536x800%2Cmore_games%3A240x240&fv=2&locale=",
                         0),
            0u)
      << target;
  EXPECT_NE(target.find("&store=AppleAppStore&"), std::string::npos);
  EXPECT_NE(target.find("&hash=a%20b%26c&first_launch_time="), std::string::npos) << target;
}

// Parameters come in with the reply itself; banners once their pictures are
// in; the hash only after the last picture.
TEST_F(BannerSystemsManagerTest, AChangeFillsTheParametersAndTheSlotsAndStoresTheHash) {
  Ref<BaseBannerSystem> curtain = slot("curtain", "main_menu");
  // Banner 4 names two places in one location attribute and must still land in main_menu. Banner 6
  // has a type for which no slot is registered.
  serve(changeReply(
      "<bms_game_parameter_interstitials_max_per_day>3</"
      "bms_game_parameter_interstitials_max_per_day>"
      "<app_list><a>kvb_free</a><a>gulpo_paint</a></app_list>"
      "<hidesocialnetworks value=\"true\"/><hide-coppa-popup>no</hide-coppa-popup>"
      "<other>x</other>" +
      banner(4, "curtain", "main_menu, pause_menu", "p1") +
      banner(5, "curtain", "main_menu", "p2") + banner(6, "interstitial", "main_menu", "p3")));
  fetch(*manager);

  AdditionalParametersSystem* parameters = manager->parameters();
  // The key loses its bms_game_parameter_ prefix.
  EXPECT_EQ(parameters->objectForKey("interstitials_max_per_day").asString(), "3");
  EXPECT_EQ(parameters->objectForKey("app_list"),
            PlistValue(PlistValue::Array{"kvb_free", "gulpo_paint"}));
  // This value comes from an attribute, the next one from the element's text.
  EXPECT_EQ(parameters->objectForKey("hidesocialnetworks").asString(), "true");
  EXPECT_EQ(parameters->objectForKey("hide-coppa-popup").asString(), "no");
  // An element with neither the prefix nor a known name is dropped.
  EXPECT_TRUE(parameters->objectForKey("other").isNone());

  EXPECT_EQ(ids(*curtain), (std::vector<int>{4, 5}));
  EXPECT_TRUE(curtain->bannersList()[0]->getImage());
  EXPECT_EQ(curtain->bannersList()[0]->getString(), "Caption 4");
  // Banner 6's picture is downloaded too, although no registered slot shows it.
  EXPECT_EQ(picturesRequested(), 3);
  EXPECT_EQ(Preferences::sharedGetStringForKey(BannerSystemsManager::HASH_KEY).asString(), "h2");

  // The next run starts from the archives and downloads nothing it has.
  Ref<BannerSystemsManager> next = create<BannerSystemsManager>();
  // Created before the second fetch, so the ids checked next can only come from the data folder.
  Ref<BaseBannerSystem> stored =
      BaseBannerSystem::createWithStoredBannersWithTypeLocation<BaseBannerSystem>("curtain",
                                                                                  "main_menu");
  EXPECT_EQ(ids(*stored), (std::vector<int>{4, 5}));
  EXPECT_EQ(next->parameters()->objectForKey("hide-coppa-popup").asString(), "no");
  next->addBannerSystem(stored.get());
  fetch(*next);
  // The same change was served again, yet the count stays at 3 because the pictures are already
  // stored.
  EXPECT_EQ(picturesRequested(), 3);
}

// A reply that is not news, or not a feed, or too big, changes nothing.
TEST_F(BannerSystemsManagerTest, BadOrUnchangedRepliesChangeNothing) {
  Ref<BaseBannerSystem> curtain = slot("curtain", "main_menu");
  // The starting state that must survive: banner 4, one picture and the hash h1.
  serve(changeReply(banner(4, "curtain", "main_menu", "p1"), "h1"));
  fetch(*manager);
  ASSERT_EQ(ids(*curtain), std::vector<int>{4});

  const std::string other = banner(9, "curtain", "main_menu", "p9");
  // The reply cut to 60 characters keeps 48 up to the end of the hash element and 12 of the
  // banner's opening, so its response and hash are whole but the document is not. The padding
  // alone fills kMaxFeedBytes, which puts that reply over the limit.
  const std::string replies[] = {
      "<feed><response>same</response>" + other + "</feed>",
      "garbage \x01\x02",
      changeReply(other).substr(0, 60),
      changeReply(other + "<pad>" + std::string(BannerSystemsManager::kMaxFeedBytes, 'x') +
                  "</pad>"),
      "<!DOCTYPE feed [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><feed><response>change"
      "</response>&e;</feed>",
  };
  for (const std::string& reply : replies) {
    // A new manager and slot for each reply, so that a change written to storage by an earlier
    // reply would show up here as well.
    Ref<BannerSystemsManager> fresh = create<BannerSystemsManager>();
    Ref<BaseBannerSystem> again =
        BaseBannerSystem::createWithStoredBannersWithTypeLocation<BaseBannerSystem>("curtain",
                                                                                    "main_menu");
    fresh->addBannerSystem(again.get());
    serve(reply);
    fetch(*fresh);
    EXPECT_EQ(ids(*again), std::vector<int>{4}) << reply.substr(0, 80);
    EXPECT_EQ(fresh->parameters()->parametersList(), manager->parameters()->parametersList());
  }
  // The one request is from the first fetch; p9 was never asked for.
  EXPECT_EQ(picturesRequested(), 1);
  EXPECT_EQ(Preferences::sharedGetStringForKey(BannerSystemsManager::HASH_KEY).asString(), "h1");
}

// The preferences keep short texts of a server only: every save writes them.
TEST_F(BannerSystemsManagerTest, AHashTooLongToKeepIsNotKept) {
  Preferences::sharedSetStringForKey("h1", BannerSystemsManager::HASH_KEY);
  // One character over the limit, in a change without banners, so no picture can be what holds the
  // hash back.
  serve(changeReply("", std::string(Preferences::kMaxServerTextLength + 1, 'h')));
  fetch(*manager);
  EXPECT_EQ(Preferences::sharedGetStringForKey(BannerSystemsManager::HASH_KEY).asString(), "h1");
}

// Ids that are not plain names never become paths; bytes that do not
// decode are never written; a failed picture keeps the old hash.
TEST_F(BannerSystemsManagerTest, BadPicturesAreNeitherFetchedNorWritten) {
  Ref<BaseBannerSystem> curtain = slot("curtain", "main_menu");
  serve(changeReply(banner(1, "curtain", "main_menu", "../escape") +
                    banner(2, "curtain", "main_menu", "a/b") +
                    banner(3, "curtain", "main_menu", "bad")),
        "not a picture");
  fetch(*manager);
  // Only "bad" is a plain name, so it alone is requested; the other two ids are dropped before any
  // request.
  EXPECT_EQ(picturesRequested(), 1);
  // A banner without a usable picture stays in its slot, just with no image.
  EXPECT_EQ(ids(*curtain), (std::vector<int>{1, 2, 3}));
  for (const Ref<BaseBanner>& b : curtain->bannersList()) EXPECT_FALSE(b->getImage());
  EXPECT_FALSE(std::filesystem::exists(dir.file("bannerImage_bad.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/../escape.png"));

  Preferences::sharedSetStringForKey("old", BannerSystemsManager::HASH_KEY);
  Ref<BannerSystemsManager> fresh = create<BannerSystemsManager>();
  // The routes are set one by one because the serve helper would answer the pictures with status
  // 200, and this part needs a 404.
  server.serve("/feeder/csp",
               LoopbackReply::with(200, changeReply(banner(7, "curtain", "x", "q"))));
  server.serve("/feeder/images", LoopbackReply::with(404, ""));
  fetch(*fresh);
  EXPECT_EQ(Preferences::sharedGetStringForKey(BannerSystemsManager::HASH_KEY).asString(), "old");
}

// The feed counts as verified (which lets it decide the age question) only
// when it came over https: a reply asked over https that redirects to plain
// http is not taken at all.
TEST_F(BannerSystemsManagerTest, AFeedIsVerifiedOnlyWhenItCameOverHttps) {
  LoopbackServer secure(LoopbackServer::Scheme::Https);
  // The client needs the test server's certificate to accept the connection. Both settings take
  // effect only with the reload below.
  env.set(Config::environmentName("http_ca_file"), secure.certificateFile());
  env.set(Config::environmentName("banner_server_url"), secure.url(""));
  Config::reload();
  const std::string feed = "<feed><response>same</response></feed>";
  server.serve("/feeder/csp", LoopbackReply::with(200, feed));
  secure.serve("/feeder/csp", LoopbackReply::redirect(server.url("/feeder/csp")));
  fetch(*manager);
  EXPECT_EQ(manager->xmlRootNode(), nullptr);
  EXPECT_FALSE(manager->isVerified());
  // The plain server had a good reply ready, so an empty request list shows that the redirect was
  // not followed.
  EXPECT_TRUE(server.requests().empty());

  secure.serve("/feeder/csp", LoopbackReply::with(200, feed));
  fetch(*manager);
  // A "same" reply still leaves its root node to read, even though it brings no banners.
  EXPECT_NE(manager->xmlRootNode(), nullptr);
  EXPECT_TRUE(manager->isVerified());
}

// No waiting is needed, since a refused address never starts a load. Plain http is refused for a
// remote host, while the other tests use it on the loopback address; the ftp case shows that a
// loopback address does not excuse another scheme.
TEST_F(BannerSystemsManagerTest, WithoutAServerOrOverPlainHttpNothingIsAsked) {
  for (const char* url : {"", "http://banners.example.org", "ftp://127.0.0.1"}) {
    env.set(Config::environmentName("banner_server_url"), url);
    Config::reload();
    manager->fetchXML();
    EXPECT_FALSE(manager->isLoading()) << url;
  }
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(manager->xmlRootNode(), nullptr);
}

}  // namespace
