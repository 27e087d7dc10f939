#include "classes/play/GameController.h"

#include "tillerkit/visual/View.h"

namespace {

constexpr int kViewID = 0;
constexpr int kSceneID = 0;

}  // namespace

GameController::GameController(ViewController* parent)
    : ViewController(parent), scene_(create<GameScene>()) {
  scene_->gameController = this;
  scene_->setGameSceneDelegate(this);
  Ref<View> view = create<View>();
  view->addChildWithID(scene_, kSceneID);
  addViewWithID(view, kViewID);
}

GameController::~GameController() {
  scene_->gameController = nullptr;
  scene_->setGameSceneDelegate(nullptr);
}

void GameController::activate() {
  ViewController::activate();
  showView(kViewID);
}

void GameController::exitWithCode(int code) {
  exitCode = code;
  deactivate();
}
