// Level files: a scene built from the document, played for a second with a
// swipe across the screen and drawn, on the phone profile with the game's
// pictures loaded. A document the builder refuses is fine; a crash is not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/GameSoundApp.h"
#include "classes/level/GameScene.h"
#include "classes/level/GameSceneDelegate.h"
#include "classes/level/mechanisms/Lantern.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/services/GameRoot.h"
#include "support/GeneratedFolders.h"
#include "tillerkit/app/LaunchedApp.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/ResourceMgr.h"

namespace {

// The root controller's side the scene reads: the level's document.
class LevelRoot : public GameRoot {
public:
  XMLNode* getMap() const override { return map.get(); }
  void setMap(XMLNode* m) override { map = m; }
  Ref<XMLNode> map;
};

// A level controller that lets everything pass.
class QuietDelegate : public GameSceneDelegate {
public:
  void gameWon() override {}
  void gameLost() override {}
  void activateSuperpowers() override {}
  void deactivateSuperpowers() override {}
  BaseElement* getSuperpowerButton() override { return nullptr; }
};

// The game's generated resources, chosen before the application launches.
struct GeneratedResources {
  GeneratedResources() { ResourceMgr::setResourceFolder(generatedResourceFolder()); }
};

// One application for the whole run, with the level's pictures and sounds.
struct LevelGame {
  LevelGame() : app("phone", create<GameSoundApp>()) {
    ResourceMgr* resources = Application::sharedResourceMgr();
    resources->initLoading();
    for (const int* pack :
         {ResourcePacks::startupSounds(), ResourcePacks::startupInterface(),
          ResourcePacks::levelObjects(), ResourcePacks::game(), ResourcePacks::box(0, false)}) {
      resources->loadPack(pack);
    }
    resources->loadImmediately();
    GameRoot::install(&root);
  }
  GeneratedResources folder;
  LaunchedApp app;
  LevelRoot root;
  QuietDelegate delegate;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static LevelGame game;
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(std::string_view(reinterpret_cast<const char*>(data), size));
  if (document->root() == nullptr) return 0;
  game.root.map = document->root();
  Ref<GameScene> scene = create<GameScene>();
  scene->setGameSceneDelegate(&game.delegate);
  scene->show();
  constexpr int kFrames = 60;
  for (int frame = 0; frame < kFrames; ++frame) {
    const float x = 20.0f + 280.0f * frame / kFrames;
    if (frame == 10) scene->touchDown(x, 240, 0);
    if (frame > 10 && frame < 30) scene->touchMove(x, 240, 0);
    if (frame == 30) scene->touchUp(x, 240, 0);
    scene->update(GameScene::STEP);
    if (frame % 15 == 0) scene->draw();
  }
  scene->hide();
  scene = nullptr;
  Lantern::removeAllLanterns();
  game.root.map = nullptr;
  return 0;
}
