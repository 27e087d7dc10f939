#pragma once

// Helpers for tests of the game's application and root controller: the game
// launched on a device with a fixed step, in a data folder of the test, over
// the generated resources, with a resource manager that records the packs it
// is asked to load and free.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Videoplayer/EpisodeListManager.h"
#include "Videoplayer/VideoPlayer.h"
#include "classes/app/KVBApp.h"
#include "classes/menu/MenuController.h"
#include "classes/resources/GameResourcesFixture.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/LevelDigests.h"
#include "classes/root/KVBRootController.h"
#include "platform/AchievementsService.h"
#include "platform/Clock.h"
#include "platform/CloudStore.h"
#include "platform/Config.h"
#include "platform/DeviceProfile.h"
#include "platform/LaunchOptions.h"
#include "platform/Paths.h"
#include "platform/PushClient.h"
#include "platform/UserDefaults.h"
#include "platform/WallClock.h"
#include "support/TempDir.h"
#include "tillerkit/app/ApplicationHost.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/core/ResourceMgr.h"

// The game's resource manager over the generated resources, recording every
// pack it is asked to load or free by the pack's first id, and the ids each
// pack it loads comes to on the screen.
class RecordingResources : public KVBResourceMgr {
public:
  void loadPack(const int* pack) override {
    loaded.push_back(pack[0]);
    std::vector<int>& ids = mappedPacks.emplace_back();
    for (const int* id = handleRetinaPack(pack); *id != RESOURCE_PACK_END; ++id) {
      ids.push_back(handleLocalizedResource(*id));
    }
    KVBResourceMgr::loadPack(pack);
  }
  void freePack(const int* pack) override {
    freed.push_back(pack[0]);
    KVBResourceMgr::freePack(pack);
  }
  void forget() {
    loaded.clear();
    freed.clear();
    mappedPacks.clear();
  }
  // Whether the resource, as the screen maps it, is in memory.
  bool isLoaded(int id) { return hasResource(mapResource(id)); }

  std::vector<int> loaded;
  std::vector<int> freed;
  std::vector<std::vector<int>> mappedPacks;
};

// The generated resources with level files of the test's own: a folder of
// links to every generated resource, into which the test writes levels.
// Make it the resource folder after the launch (the launch sets the
// generated one).
class FixtureResourceFolder {
public:
  FixtureResourceFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(generatedResourceFolder())) {
      std::filesystem::create_symlink(entry.path(), dir_.file(entry.path().filename().string()));
    }
  }
  // "<box + 1>_<level + 1>.xml" with that text. A shipped level's link is
  // removed first: writing through it would change the generated file.
  void writeLevel(int pack, int level, const std::string& text) {
    const std::string name = std::to_string(pack + 1) + "_" + std::to_string(level + 1) + ".xml";
    std::filesystem::remove(dir_.file(name));
    std::ofstream(dir_.file(name)) << text;
    digests_[pack * 25 + level] = md5HexString(text);
  }
  // Takes the level's file away.
  void removeLevel(int pack, int level) {
    std::filesystem::remove(
        dir_.file(std::to_string(pack + 1) + "_" + std::to_string(level + 1) + ".xml"));
  }
  // Also makes the written levels the shipped ones (their digests expected;
  // other slots keep none), until the folder goes away.
  void use() {
    ResourceMgr::setResourceFolder(dir_.path());
    table_.assign(LevelDigests::kCount, nullptr);
    for (const auto& [index, digest] : digests_) table_[index] = digest.c_str();
    LevelDigests::replaceTable(table_);
  }
  ~FixtureResourceFolder() { LevelDigests::replaceTable({}); }

private:
  TempDir dir_;
  std::map<int, std::string> digests_;
  std::vector<const char*> table_;
};

// A level the level screen can be given: one creature, one candy.
inline const char* fixtureLevelText() {
  return "<level><objects><candy x='160' y='100'/><target x='160' y='400'/></objects></level>";
}

// The game with the recording resource manager.
class TestGame : public KVBApp {
public:
  Ref<ResourceMgr> createResourceMgr() override {
    ResourceMgr::setResourceFolder(generatedResourceFolder());
    return create<RecordingResources>();
  }
};

// The game launched with a fixed step; the host stops never. The process-wide
// device values are put back when it goes. A level (box and level counted
// from 1) is opened at once as the command line's --level asks.
class LaunchedGame {
public:
  LaunchedGame(Ref<KVBApp> app, const char* device = "phone", int levelPack = 0,
               int levelNumber = 0, bool mapPicker = false)
      : app_(std::move(app)), locale_(currentLocale()) {
    LaunchOptions options;
    options.device = DeviceProfile::find(device);
    options.fixedStep = true;
    options.levelPack = levelPack;
    options.levelNumber = levelNumber;
    options.mapPicker = mapPicker;
    host_ = std::make_unique<ApplicationHost>(options);
    launched_ = host_->launch(*app_);
  }

  ~LaunchedGame() {
    app_.reset();
    host_.reset();
    setCurrentLocale(locale_);
    IS_IPAD = IS_RETINA = IS_TALL_SCREEN = false;
    REAL_SCREEN_WIDTH = REAL_SCREEN_HEIGHT = SCREEN_WIDTH = SCREEN_HEIGHT = 0;
    SCREEN_ORIENTATION = ORIENTATION_PORTRAIT;
  }

  LaunchedGame(const LaunchedGame&) = delete;
  LaunchedGame& operator=(const LaunchedGame&) = delete;

  bool ready() const { return launched_ && KVBRootController::sharedRootController() != nullptr; }
  std::string error() const { return host_->launchError(); }
  ApplicationHost& host() { return *host_; }
  KVBApp& app() { return *app_; }
  KVBRootController& root() { return *KVBRootController::sharedRootController(); }
  MenuController* menu() { return root().menuController(); }
  RecordingResources* resources() {
    return dynamic_cast<RecordingResources*>(Application::sharedResourceMgr());
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) host_->runFrame();
  }
  // n frames of which only the last is drawn: for waits whose end alone is
  // looked at (drawing is most of a frame's time under the software driver).
  void framesDrawingTheLast(int n) {
    root().setDrawing(false);
    frames(n - 1);
    root().setDrawing(true);
    frames(1);
  }
  // Runs frames until the root's active child is that screen and active;
  // false after `limit` frames.
  bool framesUntilActive(int childID, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      ViewController* child = root().getChild(childID);
      if (root().activeChildID() == childID && child != nullptr &&
          child->controllerState() == CONTROLLER_ACTIVE) {
        return true;
      }
      host_->runFrame();
    }
    return false;
  }
  // Moves the main thread's clock without running a frame.
  void wait(double seconds) { host_->clock().advance(seconds); }

private:
  Ref<KVBApp> app_;
  std::string locale_;
  std::unique_ptr<ApplicationHost> host_;
  bool launched_ = false;
};

// Each test runs in a data folder and a cloud folder of its own, with the
// calendar at a fixed date, no push server, no tracking endpoint and the
// process-wide state of the game's services forgotten.
class GameTest : public ::testing::Test {
protected:
  // 2024-03-01 12:00 UTC.
  static constexpr double kNow = 1709294400;

  void SetUp() override {
    setenv(Config::environmentName("cloud_dir").c_str(), cloud.path().c_str(), 1);
    CloudStore::resetShared();
    Paths::setDataDir(data.path());
    UserDefaults::resetStandardUserDefaults();
    Config::reload();
    calendar = std::make_unique<ManualClock>(kNow);
    WallClock::setClock(calendar.get());
    forgetServices();
  }

  void TearDown() override {
    game.reset();
    forgetServices();
    ResourceMgr::setResourceFolder("");
    WallClock::setClock(nullptr);
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
    unsetenv(Config::environmentName("cloud_dir").c_str());
    CloudStore::resetShared();
    Config::reload();
  }

  // Launches the game (recording resources) in the test's data folder,
  // opening the level (counted from 1) when one is given, or the
  // development level list.
  LaunchedGame& launch(PlistValue::Dictionary launchOptions = {}, const char* device = "phone",
                       int levelPack = 0, int levelNumber = 0, bool mapPicker = false) {
    game.reset();
    Ref<TestGame> app = create<TestGame>();
    app->setLaunchOptions(std::move(launchOptions));
    game = std::make_unique<LaunchedGame>(app, device, levelPack, levelNumber, mapPicker);
    return *game;
  }

  // Ends the run as the platform does (resign active, terminate) and drops it.
  void quit() {
    if (!game) return;
    game->app().applicationWillResignActive(game->host());
    game->app().applicationWillTerminate(game->host());
    game.reset();
    UserDefaults::resetStandardUserDefaults();
  }

  static void forgetServices() {
    PushClient::shared().reset();
    AchievementsService::shared().reset();
    KVBRootController::forgetBannerFeed();
    KVBRootController::forgetSisterApps();
    LevelDigests::replaceTable({});
    VideoPlayer::resetInstance();
    EpisodeListManager::resetSharedInstance();
  }

  TempDir data;
  TempDir cloud;
  std::unique_ptr<ManualClock> calendar;
  std::unique_ptr<LaunchedGame> game;
};
