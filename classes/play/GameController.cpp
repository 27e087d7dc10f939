#include "classes/play/GameController.h"

#include "classes/widgets/StandInView.h"
#include "tillerkit/visual/View.h"

namespace {

constexpr int kViewID = 0;
// Deep blue (exact in RGB565).
constexpr RGBAColor kBackground{33.0f / 255.0f, 36.0f / 255.0f, 132.0f / 255.0f, 1.0f};

}  // namespace

GameController::GameController(ViewController* parent) : ViewController(parent) {
  addViewWithID(createStandInView(kBackground), kViewID);
}

void GameController::activate() {
  ViewController::activate();
  showView(kViewID);
}

void GameController::exitWithCode(int code) {
  exitCode = code;
  deactivate();
}
