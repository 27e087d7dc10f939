#include "classes/menu/MapPickerController.h"

#include "classes/level/LevelFile.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/LevelDigests.h"
#include "classes/services/GameRoot.h"
#include "tillerkit/base/Diagnostics.h"

MapPickerController::MapPickerController(ViewController* parent)
    : ViewController(parent), mapLoader_(create<XMLDomLoader>()) {
  mapLoader_->turnOnCache();
  mapLoader_->delegate = this;
  setNormalMode();
}

MapPickerController::~MapPickerController() { mapLoader_->delegate = nullptr; }

void MapPickerController::setNormalMode() {
  autoLoad_ = false;
  GameRoot::current().setPicker(true);
}

void MapPickerController::setAutoLoadMap(const std::string& fileName) {
  autoLoad_ = true;
  GameRoot::current().setPicker(false);
  selectedMap_ = fileName;
}

void MapPickerController::activate() {
  ViewController::activate();
  loadFailed_ = false;
  if (!autoLoad_) return;
  if (selectedMap_.empty()) {
    refuse("no level file to load");
    return;
  }
  mapLoader_->loadFromBundle(selectedMap_);
}

void MapPickerController::xmlLoaderFinishedWithFromWithSuccess(XMLNode* root,
                                                               const std::string& url,
                                                               bool success) {
  if (!autoLoad_) return;
  const std::string* data = mapLoader_->receivedData.get();
  if (data == nullptr) {
    refuse("the level file " + url + " is missing");
    return;
  }
  const std::string refusal = LevelFile::refusalReason(root, success);
  if (!refusal.empty()) {
    refuse("the level file " + url + ": " + refusal);
    return;
  }
  GameRoot& game = GameRoot::current();
  game.checkLevelFile(*data);
  const int index = game.getPack() * KVBPreferences::LEVELS_PER_PACK + game.getLevel();
  if (!LevelDigests::matchesShipped(index, *data)) {
    refuse("the level file " + url + " differs from the shipped one");
    return;
  }
  game.setMap(root);
  game.setMapName(selectedMap_);
  game.setMapsList({});
  deactivate();
}

void MapPickerController::refuse(const std::string& reason) {
  reportAssertion("Level not started: " + reason);
  loadFailed_ = true;
  deactivate();
}

std::string MapPickerController::getLevelNameForPackLevel(int pack, int level) {
  return LevelFile::nameForPackLevel(pack, level);
}
