#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "classes/progress/CloudSupport.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/ActiveScreen.h"
#include "classes/services/AppIdentity.h"
#include "platform/CloudStore.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

// The application's answers about itself, with a device identifier that the
// test chooses.
struct TestIdentity : AppIdentity {
  std::string bundleVersion() override { return version; }
  std::string shortVersion() override { return version; }
  std::string bundleIdentifier() override { return "org.example.gulpo"; }
  std::string deviceIdentifier() override { return device; }
  std::string version = "1.0";
  std::string device = "DEVICE-A";
};

// An active screen whose menu state the test sets, keeping the popup shown.
struct TestScreen : ActiveScreen {
  bool isMenuActive() override { return menuActive; }
  bool menuShowsPopup() override { return menuBusy; }
  void markCloudDependencyViewsForRebuild() override { ++rebuilds; }
  bool menuActive = false;
  bool menuBusy = false;
  int rebuilds = 0;
};

// One installation of the game: its own data folder and device identifier.
struct Device {
  explicit Device(std::string id) : id(std::move(id)) {}
  TempDir data;
  std::string id;
};

// Runs the game's saved progress on one device at a time; all devices share
// one cloud folder. Switching devices saves the preferences, as the
// application does when it resigns active.
class SavedProgressTest : public ::testing::Test {
protected:
  void SetUp() override {
    env.set(Config::environmentName("cloud_dir"), cloud.path());
    AppIdentity::install(&identity);
    ActiveScreen::install(&screen);
  }

  void TearDown() override {
    leave();
    ActiveScreen::install(nullptr);
    AppIdentity::install(nullptr);
    env.restore();
    Paths::setDataDir("");
  }

  // Starts the game on the device: preferences first, then the cloud listener.
  void launch(Device& device) {
    enter(device);
    startGame();
  }

  // Turns to the device's saved data without starting the game, so that a
  // test can lay out older data first.
  void enter(Device& device) {
    leave();
    Paths::setDataDir(device.data.path());
    identity.device = device.id;
  }

  void startGame() {
    prefs = create<KVBPreferences>();
    listener = create<CloudSupport>();
  }

  void leave() {
    if (prefs) Preferences::sharedSavePreferences();
    listener.reset();
    prefs.reset();
    CloudStore::resetShared();
    UserDefaults::resetStandardUserDefaults();
  }

  static void set(const std::string& key, const PlistValue& value) {
    Preferences::sharedSetObjectForKey(value, key);
  }
  static PlistValue get(const std::string& key) { return Preferences::sharedGetObjectForKey(key); }

  TempDir cloud;
  ScopedEnv env;
  Device deviceA{"DEVICE-A"};
  Device deviceB{"DEVICE-B"};
  TestIdentity identity;
  TestScreen screen;
  Ref<KVBPreferences> prefs;
  Ref<CloudSupport> listener;
};
