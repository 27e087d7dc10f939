#pragma once

// The feed targets: every request of one of the game's feed clients is
// answered with the input, by a loopback server of the process, and the
// client runs through one request and everything that follows it (parsing,
// caching, pictures, the store), as in the game. A run that never ends is a
// finding too.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "classes/app/FeedClients.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/LoopbackServer.h"

class FeedReplay {
public:
  explicit FeedReplay(FeedClient client) : client_(std::move(client)) {
    std::string folder = (std::filesystem::temp_directory_path() / "gulpo-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder_ = folder;
    Paths::setDataDir(folder_);
    UserDefaults::resetStandardUserDefaults();
    setenv(Config::environmentName(client_.serverEntry).c_str(), server_.url("").c_str(), 1);
    Config::reload();
    for (const FeedStep& step : client_.steps) {
      server_.on(step.path, [this](const LoopbackRequest&) {
        std::lock_guard<std::mutex> lock(mutex_);
        return LoopbackReply::with(200, reply_);
      });
    }
  }
  ~FeedReplay() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  FeedReplay(const FeedReplay&) = delete;
  FeedReplay& operator=(const FeedReplay&) = delete;

  void run(std::string reply) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reply_ = std::move(reply);
    }
    const std::function<bool()> ended = client_.start();
    if (!drainMainThreadUntil(ended, 60.0)) std::abort();
  }

private:
  FeedClient client_;
  std::string folder_;
  LoopbackServer server_;
  std::mutex mutex_;
  std::string reply_;
};
