// gulpo-replay: plays a hint file through a level headless, at the fixed
// step, with every gesture the hint shows repeated at once, and tells whether
// the level is won:
//
//   gulpo-replay [--device NAME] [--resources DIR] [--seconds N] BOX LEVEL FILE
//   gulpo-replay --idle [--device NAME] [--resources DIR] [--seconds N] BOX LEVEL
//
// BOX and LEVEL count from 1; FILE is a touch file ("hint_p.._l.._S.dat"),
// and the candy and lamp files beside it ("..._candy.dat", "..._lamp.dat")
// are read when they are there. With --idle nobody touches the level: what
// a player who waits sees. The last line says how the play ended, at which
// frame and with how many stars ("won at frame F with S stars", "lost at
// frame F with S stars", "not won with S stars"); exits 0 when it was won, 1
// when it was lost or not won within the time, 2 when the command line, the
// level or the file is bad.
// Nothing of the player's saved data is read or written: the run keeps its
// data in a temporary folder.

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "classes/app/KVBApplicationSettings.h"
#include "classes/hints/HintReplayer.h"
#include "classes/hints/LevelHint.h"
#include "classes/level/GameScene.h"
#include "classes/level/GameSceneDelegate.h"
#include "classes/level/LevelFile.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/services/GameRoot.h"
#include "platform/LaunchOptions.h"
#include "platform/Paths.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/ApplicationHost.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/ResourceMgr.h"

namespace {

constexpr int kBadInput = 2;

struct Arguments {
  std::string device = "phone";
  std::string resources;
  float seconds = GestureRepeater::kTimeLimit;
  bool idle = false;
  int box = 0;  // from 0
  int level = 0;
  std::string file;
  std::string error;
};

Arguments parse(const std::vector<std::string>& args) {
  Arguments a;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--device" && hasValue) {
      a.device = args[++i];
    } else if (arg == "--resources" && hasValue) {
      a.resources = args[++i];
    } else if (arg == "--seconds" && hasValue) {
      a.seconds = std::strtof(args[++i].c_str(), nullptr);
    } else if (arg == "--idle") {
      a.idle = true;
    } else if (arg.rfind("--", 0) == 0) {
      a.error = "unknown option " + arg;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != (a.idle ? 2u : 3u)) {
    a.error =
        "usage: gulpo-replay [--device NAME] [--resources DIR] [--seconds N] BOX LEVEL FILE\n"
        "       gulpo-replay --idle [--device NAME] [--resources DIR] [--seconds N] BOX LEVEL";
    return a;
  }
  a.box = std::atoi(positional[0].c_str()) - 1;
  a.level = std::atoi(positional[1].c_str()) - 1;
  if (!a.idle) a.file = positional[2];
  if (!(a.seconds > 0)) a.error = "--seconds needs a positive number";
  return a;
}

// The game's own settings, resources and sounds, without the game's screens.
class ReplayApp : public Application {
public:
  Ref<ApplicationSettings> createAppSettings() override {
    Ref<ApplicationSettings> settings = create<KVBApplicationSettings>();
    settings->init();
    return settings;
  }
  Ref<ResourceMgr> createResourceMgr() override { return create<KVBResourceMgr>(); }
  Ref<SoundMgr> createSoundMgr() override {
    return create<KVBSoundMgr>(Application::sharedResourceMgr());
  }
  Ref<Preferences> createPreferences() override { return create<KVBPreferences>(); }
};

// The level the scene builds.
class ReplayRoot : public GameRoot {
public:
  int getPack() const override { return pack; }
  int getLevel() const override { return level; }
  XMLNode* getMap() const override { return map.get(); }
  void setMap(XMLNode* m) override { map = m; }
  int pack = 0;
  int level = 0;
  Ref<XMLNode> map;
};

class Outcome : public GameSceneDelegate {
public:
  void gameWon() override { won = true; }
  void gameLost() override { lost = true; }
  void activateSuperpowers() override {}
  void deactivateSuperpowers() override {}
  BaseElement* getSuperpowerButton() override { return nullptr; }
  void levelReload() override {}
  bool won = false;
  bool lost = false;
};

Ref<XMLNode> readLevel(int box, int level, std::string& problem) {
  const std::string name = LevelFile::nameForPackLevel(box, level);
  std::ifstream file(ResourceMgr::resourceFolder() + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  Ref<XMLDocument> document = create<XMLDocument>();
  if (!name.empty() && file) document->parseData(text.str());
  const bool parsed = !name.empty() && file && !document->hasErrors();
  problem = LevelFile::refusalReason(parsed ? document->root() : nullptr, parsed);
  return problem.empty() ? Ref<XMLNode>(document->root()) : nullptr;
}

void loadPacks(int box) {
  ResourceMgr* resources = Application::sharedResourceMgr();
  resources->initLoading();
  for (const int* pack : {ResourcePacks::startupSounds(), ResourcePacks::startupInterface(),
                          ResourcePacks::levelObjects(), ResourcePacks::game(),
                          ResourcePacks::box(box, IS_TALL_SCREEN)}) {
    if (pack != nullptr) resources->loadPack(pack);
  }
  resources->loadImmediately();
}

int replay(const Arguments& a) {
  LevelHint hint(a.level, a.box);
  if (!a.idle && !hint.loadFromTouchFile(a.file)) {
    std::fprintf(stderr, "gulpo-replay: %s is not a readable hint file: %s\n", a.file.c_str(),
                 hint.touchFileProblem().c_str());
    return kBadInput;
  }
  ReplayRoot root;
  root.pack = a.box;
  root.level = a.level;
  std::string problem;
  root.map = readLevel(a.box, a.level, problem);
  if (!root.map) {
    std::fprintf(stderr, "gulpo-replay: level %d-%d: %s\n", a.box + 1, a.level + 1,
                 problem.c_str());
    return kBadInput;
  }
  GameRoot::install(&root);
  loadPacks(a.box);
  Outcome outcome;
  Ref<GameScene> scene = create<GameScene>();
  HintReplayer replayer(scene.get(), &hint);
  scene->setGameSceneDelegate(&outcome);
  // A level left alone steps by itself, as the level screen steps it.
  if (!a.idle) scene->gameController = &replayer;
  scene->show();
  const int lastFrame = static_cast<int>(a.seconds / GameScene::STEP);
  while (!outcome.won && !outcome.lost && scene->frameNumber < lastFrame) {
    if (a.idle) {
      scene->update(GameScene::STEP);
    } else {
      replayer.frame();
    }
  }
  GameRoot::install(nullptr);
  const char* what = outcome.won ? "won" : outcome.lost ? "lost" : "not won";
  if (a.idle) {
    std::printf("level %d-%d: idle\n%s\n", a.box + 1, a.level + 1,
                GestureRepeater::result(what, scene->frameNumber, scene->starsCollected).c_str());
  } else {
    std::printf("%s\n",
                replayer.repeater()
                    .outcome(a.box, a.level, what, scene->frameNumber, scene->starsCollected)
                    .c_str());
  }
  return outcome.won ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments a = parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!a.error.empty()) {
    std::fprintf(stderr, "gulpo-replay: %s\n", a.error.c_str());
    return kBadInput;
  }
  LaunchOptions options;
  options.device = DeviceProfile::find(a.device);
  if (options.device == nullptr) {
    std::fprintf(stderr, "gulpo-replay: no device %s\n", a.device.c_str());
    return kBadInput;
  }
  options.fixedStep = true;
  // Headless: no window on a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!a.resources.empty()) ResourceMgr::setResourceFolder(a.resources);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("gulpo-replay-" + std::to_string(getpid()));
  Paths::setDataDir(data.string());
  int status = kBadInput;
  {
    ApplicationHost host(options);
    Ref<ReplayApp> app = create<ReplayApp>();
    if (host.launch(*app)) {
      status = replay(a);
    } else {
      std::fprintf(stderr, "gulpo-replay: %s\n", host.launchError().c_str());
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return status;
}
