// One whole step of the level scene on a busy level: six ropes (one with a
// spider), bubbles, pumps blowing and spikes, stepped headless from the
// frame entry. The level plays itself out and restarts, so the figure is an
// average over hanging, falling, a spider's win and the rebuilds.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/support/BenchFolders.h"
#include "classes/app/GameSoundApp.h"
#include "classes/level/GameScene.h"
#include "classes/level/objects/Pump.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/services/GameRoot.h"
#include "tillerkit/app/LaunchedApp.h"
#include "tillerkit/base/XMLDocument.h"

namespace {

const char* const kBusyLevel =
    "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
    "<gameDesign zoviPhysicsSpeed='1'/></settings><objects>"
    "<candy x='160' y='200'/>"
    "<grab x='40' y='40' length='150' radius='-1'/>"
    "<grab x='100' y='30' length='140' radius='-1'/>"
    "<grab x='160' y='20' length='160' radius='-1' spider='true'/>"
    "<grab x='220' y='30' length='140' radius='-1'/>"
    "<grab x='280' y='40' length='150' radius='-1'/>"
    "<grab x='300' y='150' length='120' radius='-1'/>"
    "<bubble x='60' y='300'/><bubble x='260' y='300'/><bubble x='160' y='380'/>"
    "<pump x='20' y='250' angle='0'/><pump x='300' y='250' angle='180'/>"
    "<spike1 x='60' y='440' size='1' angle='0'/><spike2 x='260' y='440' size='2' angle='0'/>"
    "<spike3 x='160' y='120' size='3' angle='90'/>"
    "<star x='100' y='250'/><star x='220' y='250'/><star x='160' y='330'/>"
    "<target x='160' y='420'/></objects></level>";

// Holds the level document as the root controller does.
class BenchRoot : public GameRoot {
public:
  XMLNode* getMap() const override { return map.get(); }
  void setMap(XMLNode* m) override { map = m; }
  Ref<XMLNode> map;
};

void BM_LevelStep(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ResourceMgr::setResourceFolder(BenchFolders::resources());
  LaunchedApp app("phone", create<GameSoundApp>());
  if (!app.ready()) {
    state.SkipWithError(app.error().c_str());
    return;
  }
  ResourceMgr* resources = Application::sharedResourceMgr();
  resources->initLoading();
  for (const int* pack : {ResourcePacks::startupSounds(), ResourcePacks::startupInterface(),
                          ResourcePacks::levelObjects(), ResourcePacks::game(),
                          ResourcePacks::box(0, IS_TALL_SCREEN)}) {
    resources->loadPack(pack);
  }
  resources->loadImmediately();
  BenchRoot root;
  GameRoot::install(&root);
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(kBusyLevel);
  root.map = document->root();
  Ref<GameScene> scene = create<GameScene>();
  scene->show();
  int frame = 0;
  for (auto _ : state) {
    // The pumps blow now and then, as a player taps them.
    if (++frame % 30 == 0) {
      for (Object* object : *scene->pumps) static_cast<Pump*>(object)->pumpTouchTimer = 0.05f;
    }
    scene->update(GameScene::STEP);
    benchmark::DoNotOptimize(scene->candy.get());
  }
  scene = nullptr;
  GameRoot::install(nullptr);
  ResourceMgr::setResourceFolder("");
}
BENCHMARK(BM_LevelStep)->Unit(benchmark::kMicrosecond);

}  // namespace
