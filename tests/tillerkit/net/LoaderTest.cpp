/*
 * Runs loads against a loopback server and checks what the delegate hears, how often and on which
 * thread. Answers from the network come through the main thread's queue, so a test starts a load
 * and then drains that queue in waitForCall. Refused URLs and loadFromBundle report before they
 * return, and are checked without draining. The data folder, resource folder and alert presenter
 * are shared beyond a single loader, so the fixture resets them after each test.
 */
#include "tillerkit/net/Loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/ResourceMgr.h"

namespace {

// One report to the delegate, copied so that it can be checked after the callback has ended. An
// empty data stands for the null pointer a failure passes, which differs from an empty body.
struct Call {
  std::optional<std::string> data;
  std::string url;
  bool success = false;
  std::thread::id thread;
};

class RecordingLoaderDelegate : public LoaderDelegate {
public:
  void loaderFinishedWithFromWithSuccess(const std::string* data, const std::string& url,
                                         bool success) override {
    // Notes the calling thread as well, so a test can prove that the report was made on the main
    // thread and not on the worker's.
    calls.push_back({data ? std::optional<std::string>(*data) : std::nullopt, url, success,
                     std::this_thread::get_id()});
  }
  std::vector<Call> calls;
};

class LoaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    Paths::setDataDir(dir.path());
    // Records alerts instead of showing them. The lambda holds this fixture's address, so TearDown
    // must remove it before the fixture goes.
    setAlertPresenter([this](const AlertRequest& request) { alerts.push_back(request); });
    loader->setLoaderDelegate(&delegate);
  }
  void TearDown() override {
    setAlertPresenter(nullptr);
    ResourceMgr::setResourceFolder("");
    Paths::setDataDir("");
  }

  // The delegate's latest call, once it has `count` calls.
  const Call& waitForCall(size_t count = 1) {
    // The count is of all calls since the list was last cleared, not of new ones: a second load in
    // the same test waits for 2.
    EXPECT_TRUE(drainMainThreadUntil([&] { return delegate.calls.size() >= count; }));
    // Returned when the wait runs out, so the caller's checks fail on an empty call instead of
    // reading past the end of the list. It is static because the function returns a reference.
    static const Call none;
    return delegate.calls.size() >= count ? delegate.calls[count - 1] : none;
  }

  TempDir dir;
  std::unique_ptr<LoopbackServer> server = std::make_unique<LoopbackServer>();
  RecordingLoaderDelegate delegate;
  // Declared after the delegate and the server, so it is destroyed before them and its pointer to
  // the delegate does not outlive the delegate.
  Ref<Loader> loader = create<Loader>();
  std::vector<AlertRequest> alerts;
};

TEST_F(LoaderTest, GetHandsTheBodyToTheDelegateOnTheMainThread) {
  server->serve("/feed", LoopbackReply::with(200, "hello"));
  const std::string url = server->url("/feed?a=1&b=%20");
  loader->load(url);
  // Holds even if the server has already answered, because nothing has drained the main thread's
  // queue yet.
  EXPECT_TRUE(delegate.calls.empty()) << "the answer arrives through the main thread's queue";

  const Call& call = waitForCall();
  EXPECT_TRUE(call.success);
  EXPECT_EQ(call.data, "hello");
  EXPECT_EQ(call.url, url);
  EXPECT_EQ(call.thread, std::this_thread::get_id());
  EXPECT_TRUE(loader->isResponseCorrect);
  ASSERT_EQ(server->requests().size(), 1u);
  EXPECT_EQ(server->requests()[0].method, "GET");
  // The query must arrive exactly as given: %20 is neither decoded nor escaped a second time.
  EXPECT_EQ(server->requests()[0].target, "/feed?a=1&b=%20");
}

TEST_F(LoaderTest, PostSendsTheBodyAsUtf8Xml) {
  server->serve("/post", LoopbackReply::with(200, "ok"));
  // The two escaped bytes are one accented letter in UTF-8. The body check below would fail if
  // they were converted to another encoding on the way.
  loader->loadWithPostPost(server->url("/post"), "<a>\xC3\xA9</a>");
  EXPECT_TRUE(waitForCall().success);
  const LoopbackRequest request = server->requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.header("content-type"), "application/xml; charset=utf-8");
  EXPECT_EQ(request.body, "<a>\xC3\xA9</a>");
}

TEST_F(LoaderTest, BasicAuthorizationGoesOnlyOverHttpsOrToThisMachine) {
  server->serve("/auth", LoopbackReply::with(200, "ok"));
  loader->loadAuthUserPass(server->url("/auth"), "u", "p");
  EXPECT_TRUE(waitForCall().success);
  // The Base64 form of "u:p".
  EXPECT_EQ(server->requests().at(0).header("authorization"), "Basic dTpw");

  loader->loadAuthUserPass("http://192.0.2.1/auth", "u", "p");
  // The size is 2 because the first load's call is still in the list. No draining comes between,
  // so the refusal has to be reported from inside the call.
  ASSERT_EQ(delegate.calls.size(), 2u) << "refused before returning";
  EXPECT_FALSE(delegate.calls[1].success);
  EXPECT_FALSE(delegate.calls[1].data);
}

TEST_F(LoaderTest, URLsThatAreNotHttpAreRefusedAtOnce) {
  // Two other schemes, a text with no scheme at all, and an http URL whose host contains a space.
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/hostname", "no url", "http://a b/"}) {
    SCOPED_TRACE(url);
    // Lets index 0 below mean this URL's report.
    delegate.calls.clear();
    loader->load(url);
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_FALSE(delegate.calls[0].success);
    EXPECT_EQ(delegate.calls[0].url, url);
  }
  EXPECT_TRUE(server->requests().empty());
}

// Whatever failed, the delegate alone hears of it.
TEST_F(LoaderTest, FailuresGiveNoneAndNo) {
  struct Case {
    const char* name;
    LoopbackReply reply;
    bool transportFailure;  // rather than an answer with a bad status
    // Rows that leave this out get 30 seconds; only the stalled reply sets its own, 0.2.
    double timeout = 30.0;  // long, unless the case is the timeout itself
  };
  const Case cases[] = {
      {"not found", LoopbackReply::with(404, "error page"), false},
      {"dropped connection", LoopbackReply::cutOff("partial"), true},
      {"oversized reply", LoopbackReply::with(200, std::string(5000, 'x')), true},
      {"no answer in time", LoopbackReply::stalled(), true, 0.2},
  };
  // Low enough for the 5000-byte reply to be too large, while the other replies stay under it.
  loader->setMaxReplyBytes(4096);  // the cut-off reply announces less than this
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // A loaded machine can take longer than a short timeout to answer.
    loader->setTimeout(c.timeout);
    const std::string path = "/case" + std::to_string(i);
    server->serve(path, c.reply);
    delegate.calls.clear();
    alerts.clear();
    loader->load(server->url(path + "?token=secret"));

    const Call& call = waitForCall();
    EXPECT_FALSE(call.success);
    EXPECT_FALSE(call.data);
    // A bad status clears the flag, while a transport failure leaves it as it was. Since it is set
    // back to true after every case, the expected value is the same as transportFailure: false for
    // the 404, true for the other three.
    EXPECT_EQ(loader->isResponseCorrect, c.transportFailure) << "unchanged by a transport failure";
    EXPECT_TRUE(alerts.empty()) << "the player is not told of a failed load";
    loader->isResponseCorrect = true;
  }
}

TEST_F(LoaderTest, RedirectsAreFollowedOnlyToHttpAndHttps) {
  server->serve("/final", LoopbackReply::with(200, "final"));
  server->serve("/web", LoopbackReply::redirect(server->url("/final")));
  server->serve("/file", LoopbackReply::redirect("file:///etc/hostname"));

  loader->load(server->url("/web"));
  EXPECT_EQ(waitForCall(1).data, "final");
  loader->load(server->url("/file"));
  // The redirect to a file is reported as a failed load, so the delegate still gets its second
  // call and the wait ends.
  EXPECT_FALSE(waitForCall(2).success);
  EXPECT_FALSE(delegate.calls[1].data);
}

TEST_F(LoaderTest, TheCacheKeepsTheLastGoodAnswerForOfflineUse) {
  std::atomic<int> served{0};
  // Only the first request gets the good answer. The second load then shows that an error status
  // neither reads nor overwrites the cache.
  server->on("/doc", [&served](const LoopbackRequest&) {
    return ++served == 1 ? LoopbackReply::with(200, "good")
                         : LoopbackReply::with(404, "error page");
  });
  // Kept in a variable because the last load needs the same URL after the server object is gone.
  const std::string url = server->url("/doc");
  const std::string cacheFile = Loader::cacheFilePath(url);
  // Searching backwards from position 0 can match only at the start, so this tests that the path
  // begins with the cache folder.
  EXPECT_EQ(cacheFile.rfind(dir.path() + "/caches/", 0), 0u) << cacheFile;
  loader->turnOnCache();

  loader->load(url);
  EXPECT_EQ(waitForCall(1).data, "good");
  loader->load(url);
  EXPECT_FALSE(waitForCall(2).success) << "a 404 is not replaced by the cache";
  EXPECT_EQ(AtomicFile::read(cacheFile), "good") << "an error page never replaces the cache";

  // With no server there is no status at all, and this is the case where the cached body is given
  // as a success.
  server.reset();  // the server is unreachable now
  loader->load(url);
  const Call& offline = waitForCall(3);
  EXPECT_TRUE(offline.success);
  EXPECT_EQ(offline.data, "good");
  EXPECT_TRUE(alerts.empty());
}

TEST_F(LoaderTest, ANewLoadOrTheLoadersEndCancelsTheRunningLoad) {
  server->serve("/slow", LoopbackReply::stalled());
  server->serve("/fast", LoopbackReply::with(200, "fast"));

  loader->load(server->url("/slow"));
  // Started while the first load is still held open. The first recorded call must be this one's,
  // so the earlier load gives way without a report.
  loader->load(server->url("/fast"));
  EXPECT_EQ(waitForCall(1).data, "fast");

  loader->load(server->url("/slow"));
  // Drops the fixture's reference with a load still running; the delegate must not hear of it
  // afterwards.
  loader = nullptr;
  // Lets the stalled replies go on now, giving the cancelled loads their chance to report wrongly
  // before the count is checked.
  server->releaseStalled();
  Ref<Loader> other = create<Loader>();
  other->setLoaderDelegate(&delegate);
  other->load(server->url("/fast"));
  waitForCall(2);
  // Runs whatever is still queued after the second call, so a late report from a cancelled load
  // would show up as a third.
  MainThreadQueue::shared().drain();
  ASSERT_EQ(delegate.calls.size(), 2u) << "neither cancelled load reported";
  EXPECT_EQ(delegate.calls[1].url, server->url("/fast"));
}

// A loader of JSON hands the delegate the answer's value with its bytes
// (parsed on the worker's thread); what is not JSON, or nests deeper than the
// limit, comes as bytes with no value.
TEST_F(LoaderTest, JsonAnswersComeWithTheirValue) {
  loader->setParsesJson(true);
  std::vector<bool> parsed;
  // A local class cannot use the test's local variables, so it takes the loader and the list by
  // reference.
  class ValueDelegate : public LoaderDelegate {
  public:
    explicit ValueDelegate(Loader& loader, std::vector<bool>& parsed)
        : loader_(loader), parsed_(parsed) {}
    void loaderFinishedWithFromWithSuccess(const std::string*, const std::string&, bool) override {
      // The value is read from the loader during the callback; the delegate's own arguments carry
      // only the bytes.
      parsed_.push_back(loader_.receivedJson != nullptr);
    }

  private:
    Loader& loader_;
    std::vector<bool>& parsed_;
  } values(*loader, parsed);
  loader->setLoaderDelegate(&values);
  const struct {
    std::string body;
    bool parsed;
  } cases[] = {{R"({"a": [1]})", true},
               {"<html/>", false},
               {std::string(100000, '[') + std::string(100000, ']'), false}};
  // The 100000 nested arrays in the last row are valid JSON, so it is their depth alone that
  // leaves them without a value.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string path = "/json" + std::to_string(i);
    server->serve(path, LoopbackReply::with(200, cases[i].body));
    loader->load(server->url(path));
    // The list is not cleared between rows, so row i is done once it holds i + 1 entries.
    ASSERT_TRUE(drainMainThreadUntil([&] { return parsed.size() > i; }));
    EXPECT_EQ(parsed[i], cases[i].parsed) << i;
  }
}

TEST_F(LoaderTest, BundleFilesAreReportedBeforeTheLoadReturns) {
  ResourceMgr::setResourceFolder(dir.path());
  std::ofstream(dir.file("level.xml")) << "<map/>";

  loader->loadFromBundle("level.xml");
  ASSERT_EQ(delegate.calls.size(), 1u);
  EXPECT_TRUE(delegate.calls[0].success);
  EXPECT_EQ(delegate.calls[0].data, "<map/>");
  EXPECT_EQ(delegate.calls[0].url, "level.xml");

  loader->loadFromBundle("missing.xml");
  ASSERT_EQ(delegate.calls.size(), 2u);
  EXPECT_FALSE(delegate.calls[1].success) << "a missing file is a failure";
  EXPECT_FALSE(delegate.calls[1].data);

  // The same file as before, but its report waits in the main thread's queue: the count stays at 2
  // until waitForCall drains it.
  loader->loadFromBundleAsync("level.xml");
  EXPECT_EQ(delegate.calls.size(), 2u) << "only on a later turn";
  EXPECT_EQ(waitForCall(3).data, "<map/>");
}

}  // namespace
