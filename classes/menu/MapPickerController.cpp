#include "classes/menu/MapPickerController.h"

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
  if (!success || root == nullptr) {
    refuse("the level file " + url + " does not parse");
    return;
  }
  GameRoot& game = GameRoot::current();
  game.checkMapData(*data);
  const int index = game.getPack() * KVBPreferences::LEVELS_PER_PACK + game.getLevel();
  if (!LevelDigests::matchesShipped(index, *data)) {
    refuse("the level file " + url + " differs from the shipped one");
    return;
  }
  game.setMap(root);
  game.setMapName(selectedMap_);
  game.setMapsList(nullptr);
  deactivate();
}

void MapPickerController::refuse(const std::string& reason) {
  reportAssertion("Level not started: " + reason);
  loadFailed_ = true;
  deactivate();
}

std::string MapPickerController::getLevelNameForPackLevel(int pack, int level) {
  if (pack < 0 || pack >= KVBPreferences::PACKS_COUNT || level < 0 ||
      level >= KVBPreferences::LEVELS_PER_PACK) {
    reportAssertion("No level file for box " + std::to_string(pack) + ", level " +
                    std::to_string(level));
    return "";
  }
  return std::to_string(pack + 1) + "_" + std::to_string(level + 1) + ".xml";
}
