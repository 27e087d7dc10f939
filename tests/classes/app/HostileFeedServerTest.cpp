// Every feed the game reads, served in turn by a hostile https server on this
// machine: replies too large, nested too deep, trickling in, redirected to
// plain http or round in a loop, at each request of a feed's run (the ones
// before answered well). Nothing may crash or hang, memory stays bounded,
// nothing is written outside the data folder and the preferences stay small.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "FeedClients.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The process's peak resident memory so far, in bytes.
long long peakMemory() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    long long kilobytes = 0;
    if (std::sscanf(line.c_str(), "VmHWM: %lld kB", &kilobytes) == 1) return kilobytes * 1024;
  }
  return 0;
}

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

uintmax_t bytesUnder(const std::string& folder) {
  uintmax_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) total += entry.file_size();
  }
  return total;
}

class HostileFeedServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    Paths::setDataDir(data);
    UserDefaults::resetStandardUserDefaults();
    env.set(Config::environmentName("http_ca_file"), secure.certificateFile());
    // Short limits: a trickle ends in 0.4 s.
    env.set(Config::environmentName("http_idle_limit_ms"), "200");
    env.set(Config::environmentName("http_total_limit_ms"), "400");
    for (const FeedClient& client : feeds::all()) {
      env.set(Config::environmentName(client.serverEntry), secure.url(""));
    }
    Config::reload();
  }
  void TearDown() override {
    env.restore();
    Config::reload();
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
  }

  // The hostile replies to a request for the path of a JSON or XML feed.
  std::vector<std::pair<std::string, LoopbackReply>> hostileReplies(const std::string& path,
                                                                    bool json) const {
    constexpr int kLevels = 100000;
    const std::string nested = json ? std::string(kLevels, '[') + std::string(kLevels, ']') : [] {
      std::string text;
      for (int i = 0; i < kLevels; ++i) text += "<a>";
      return text;
    }();
    return {
        // Larger than any feed's cap.
        {"oversized", LoopbackReply::with(200, std::string(5 * 1024 * 1024, 'x'))},
        {"nested", LoopbackReply::with(200, nested)},
        {"trickle", LoopbackReply::trickle(std::string(100000, 'x'), 20)},
        {"redirect to http", LoopbackReply::redirect(plain.url(path))},
        {"redirect loop", LoopbackReply::redirect(secure.url(path))},
    };
  }

  TempDir dir;
  const std::string data = dir.file("data");
  LoopbackServer secure{LoopbackServer::Scheme::Https};
  LoopbackServer plain;
  ScopedEnv env;
};

TEST_F(HostileFeedServerTest, EveryFeedOutlivesEveryHostileReply) {
  const std::string workingFolder = fs::current_path().string();
  const std::set<std::string> workingFolderBefore = namesIn(workingFolder);
  const long long memoryBefore = peakMemory();
  for (const FeedClient& client : feeds::all()) {
    for (size_t hostile = 0; hostile < client.steps.size(); ++hostile) {
      for (const auto& [kind, reply] : hostileReplies(client.steps[hostile].path, client.json)) {
        SCOPED_TRACE(client.name + " " + client.steps[hostile].path + ": " + kind);
        for (size_t i = 0; i < client.steps.size(); ++i) {
          secure.serve(client.steps[i].path,
                       i == hostile ? reply : LoopbackReply::with(200, client.steps[i].goodReply));
        }
        const std::function<bool()> ended = client.start();
        ASSERT_TRUE(drainMainThreadUntil(ended, 30.0));
      }
    }
  }
  EXPECT_TRUE(plain.requests().empty()) << "a redirect from https was followed into plain http";
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer keeps freed blocks aside for a while.
  constexpr long long kMemoryBound = 768ll << 20;
#else
  constexpr long long kMemoryBound = 192ll << 20;
#endif
  EXPECT_LT(peakMemory() - memoryBefore, kMemoryBound);
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"data"});
  EXPECT_EQ(namesIn(workingFolder), workingFolderBefore);
  EXPECT_LT(fs::file_size(data + "/preferences.plist"), 16u * 1024);
  EXPECT_LT(bytesUnder(data), 2u * 1024 * 1024);
}

}  // namespace
