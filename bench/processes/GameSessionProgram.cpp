// A player's session with the game, a whole process as the game runs (one
// heap for every thread, the start-up pictures decoded ahead, every frame a
// fixed step): from the main menu through the box list into a box, five of
// its levels one after another (each played a while, then left through the
// pause menu for the box's level select), back to the box list and into the
// next box, for four boxes across the set (each loads the level objects of
// the boxes before it), 20 levels in all. Every action is the one a tap on
// its button makes (the controllers' button handlers).
//
//   gulpo_session [DEVICE [BOX...]]   (retina-tablet, boxes 1, 6, 11 and 16 when not given)
//
// After each box's last level, back in its level select, it prints the peak
// resident memory so far (VmHWM) and the resident memory then (VmRSS); with
// GULPO_PROBE_FD set (the process probe preloaded, as the benchmarks run
// it) it reports them there too, besides what the probe reports: 8, the
// peak in KiB, and 9, the resident memory in KiB. Exits 0 when the whole
// session was played, 1 when a screen did not come.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "bench/support/ProbeReports.h"
#include "classes/app/KVBApp.h"
#include "classes/menu/MenuController.h"
#include "classes/play/GameController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/root/KVBRootController.h"
#include "platform/DeviceProfile.h"
#include "platform/LaunchOptions.h"
#include "platform/MemoryPolicy.h"
#include "tillerkit/app/ApplicationHost.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/PicturesAhead.h"

namespace {

constexpr int kLevelsPerBox = 5;
// How long a level is played, and how long a menu screen is looked at.
constexpr int kLevelFrames = 120;
constexpr int kMenuFrames = 40;
// The most frames a screen may take to come.
constexpr int kScreenLimit = 600;

constexpr std::int64_t kMarkedPeak = 8;
constexpr std::int64_t kMarkedResident = 9;

// After box `box`'s levels: on standard output, and to the probe's reader.
void markMemory(int box) {
  const long long peak = processStatusKiB("VmHWM");
  const long long resident = processStatusKiB("VmRSS");
  std::printf("box %d: peak %.1f MiB, resident %.1f MiB\n", box + 1, peak / 1024.0,
              resident / 1024.0);
  std::fflush(stdout);
  reportToProbe(kMarkedPeak, peak);
  reportToProbe(kMarkedResident, resident);
}

class Session {
public:
  // `boxes` counted from 0.
  Session(ApplicationHost& host, std::vector<int> boxes) : host_(host), boxes_(std::move(boxes)) {}

  bool play() {
    if (!untilActive(ROOT_CHILD_MENU)) return false;
    openEveryBox();
    frames(kMenuFrames);
    press(MENU_BUTTON_PLAY);
    press(MENU_BUTTON_SEASON);
    for (const int box : boxes_) {
      press(MENU_BUTTON_BOX + box);
      for (int level = 0; level < kLevelsPerBox; ++level) {
        if (!playLevel(level)) return false;
      }
      markMemory(box);
      press(MENU_BUTTON_BACK_TO_BOXES + KVBPreferences::getSeasonForPack(box));
    }
    return true;
  }

private:
  static KVBRootController& root() { return *KVBRootController::sharedRootController(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) host_.runFrame();
  }

  bool untilActive(int childID) {
    for (int i = 0; i < kScreenLimit; ++i) {
      const ViewController* child = root().getChild(childID);
      if (root().activeChildID() == childID && child != nullptr &&
          child->controllerState() == CONTROLLER_ACTIVE) {
        return true;
      }
      host_.runFrame();
    }
    std::fprintf(stderr, "gulpo_session: screen %d did not come\n", childID);
    return false;
  }

  // A menu button, then the menu's screen it leads to.
  void press(int button) {
    if (MenuController* menu = root().menuController()) menu->onButtonPressed(button);
    frames(kMenuFrames);
  }

  // The level from the box's level select, played a while and left through
  // the pause menu for the level select again.
  bool playLevel(int level) {
    if (MenuController* menu = root().menuController()) {
      menu->onButtonPressed(MENU_BUTTON_LEVEL + level);
    }
    if (!untilActive(ROOT_CHILD_GAME)) return false;
    frames(kLevelFrames);
    auto* game = dynamic_cast<GameController*>(root().getChild(ROOT_CHILD_GAME));
    if (game == nullptr) return false;
    game->onButtonPressed(GAME_BUTTON_PAUSE);
    frames(kMenuFrames / 2);
    game->onButtonPressed(GAME_BUTTON_LEVEL_SELECT);
    if (!untilActive(ROOT_CHILD_MENU)) return false;
    frames(kMenuFrames);
    return true;
  }

  // The player has opened the boxes and levels the session plays.
  void openEveryBox() const {
    for (const int box : boxes_) {
      for (int level = 0; level < kLevelsPerBox; ++level) {
        KVBPreferences::setUnlockedForPackLevel(1, box, level);
        KVBPreferences::setStarsForPackLevel(3, box, level);
      }
    }
  }

  ApplicationHost& host_;
  std::vector<int> boxes_;
};

}  // namespace

int main(int argc, char** argv) {
  keepOneHeapForAllThreads();
  LaunchOptions options;
  options.device = DeviceProfile::find(argc > 1 ? argv[1] : "retina-tablet");
  if (options.device == nullptr) {
    std::fprintf(stderr, "gulpo_session: no device %s\n", argv[1]);
    return 2;
  }
  options.fixedStep = true;
  ResourceMgr::setResourceFolder(BenchFolders::resources());
  ApplicationHost host(options);
  const PicturesAhead startupPictures(KVBResourceMgr::startupPictureFiles(host.device()));
  host.openSoundOutput();
  if (!host.openWindow()) {
    std::fprintf(stderr, "gulpo_session: %s\n", host.launchError().c_str());
    return 1;
  }
  Ref<KVBApp> app = create<KVBApp>();
  if (!host.launch(*app)) {
    std::fprintf(stderr, "gulpo_session: %s\n", host.launchError().c_str());
    return 1;
  }
  std::vector<int> boxes;
  for (int i = 2; i < argc; ++i) boxes.push_back(std::atoi(argv[i]) - 1);
  if (boxes.empty()) boxes = {0, 5, 10, 15};
  const bool played = Session(host, boxes).play();
  host.terminate();
  return played ? 0 : 1;
}
