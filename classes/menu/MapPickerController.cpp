#include "classes/menu/MapPickerController.h"

#include "classes/level/LevelFile.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/StandInView.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/View.h"

namespace {

constexpr int kViewID = 0;
// Grey (exact in RGB565).
constexpr RGBAColor kBackground{132.0f / 255.0f, 130.0f / 255.0f, 132.0f / 255.0f, 1.0f};

}  // namespace

MapPickerController::MapPickerController(ViewController* parent)
    : ViewController(parent), mapLoader_(create<XMLDomLoader>()) {
  mapLoader_->turnOnCache();
  mapLoader_->delegate = this;
  addViewWithID(createStandInView(kBackground), kViewID);
  GameRoot::current().setPicker(true);
}

MapPickerController::~MapPickerController() { mapLoader_->delegate = nullptr; }

void MapPickerController::activate() {
  ViewController::activate();
  if (!autoLoad_) {
    showView(kViewID);
    return;
  }
  mapAccepted_ = false;
  if (selectedMap_.empty()) {
    // No level was named: nothing to hand over.
    deactivate();
    return;
  }
  mapLoader_->loadFromBundle(selectedMap_);
}

void MapPickerController::setAutoLoadMap(const std::string& name) {
  autoLoad_ = true;
  GameRoot::current().setPicker(false);
  selectedMap_ = name;
}

void MapPickerController::xmlLoaderFinishedWithFromWithSuccess(XMLNode* root,
                                                               const std::string& url,
                                                               bool success) {
  if (autoLoad_) {
    const std::string refusal = LevelFile::refusalReason(root, success);
    if (refusal.empty()) {
      GameRoot& gameRoot = GameRoot::current();
      gameRoot.checkLevelFile(mapLoader_->receivedData ? *mapLoader_->receivedData : "");
      gameRoot.setMap(root);
      gameRoot.setMapName(selectedMap_);
      gameRoot.setMapsList({});
      mapAccepted_ = true;
    } else {
      reportAssertion("Level file \"" + url + "\" refused: " + refusal);
    }
  }
  deactivate();
}

void MapPickerController::loadList(int /*list*/) {}

void MapPickerController::pickLevel(int pack, int level) {
  GameRoot& root = GameRoot::current();
  root.setPack(pack);
  root.setLevel(level);
  root.setPicker(true);
  root.setMapName(getLevelNameForPackLevel(pack, level));
  deactivate();
}

std::string MapPickerController::getLevelNameForPackLevel(int pack, int level) {
  return LevelFile::nameForPackLevel(pack, level);
}
