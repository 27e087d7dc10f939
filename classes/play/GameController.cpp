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

void GameController::touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& /*event*/) {
  passTouches(touches, &GameScene::touchDown);
}

void GameController::touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& /*event*/) {
  passTouches(touches, &GameScene::touchMove);
}

void GameController::touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& /*event*/) {
  passTouches(touches, &GameScene::touchUp);
}

void GameController::touchesCancelledWithEvent(const TouchSet& touches,
                                               const TouchEvent& /*event*/) {
  passTouches(touches, &GameScene::touchUp);
}

void GameController::passTouches(const TouchSet& touches,
                                 bool (GameScene::*handle)(float, float, int)) {
  if (activeViewID_ != kViewID) return;
  for (const Touch& touch : touches) {
    const Vector p = convertTouchForLandscape(touch.location);
    (scene_.get()->*handle)(p.x, p.y, touch.slot);
  }
}
