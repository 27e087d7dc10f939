#include "classes/services/GameRoot.h"

namespace {

GameRoot*& installed() {
  static GameRoot* root = nullptr;
  return root;
}

}  // namespace

int GameRoot::getPack() const { return 0; }

void GameRoot::setPack(int /*pack*/) {}

int GameRoot::getLevel() const { return 0; }

void GameRoot::setLevel(int /*level*/) {}

void GameRoot::setPicker(bool /*picker*/) {}

void GameRoot::setMapName(const std::string& /*name*/) {}

void GameRoot::loadCover(int /*pack*/) {}

void GameRoot::setMap(XMLNode* /*map*/) {}

void GameRoot::setMapsList(DynamicArray* /*list*/) {}

void GameRoot::checkMapData(const std::string& /*data*/) {}

void GameRoot::setSurvival(bool /*survival*/) {}

void GameRoot::setNextViewTransition(int /*kind*/) {}

bool GameRoot::gameCenterEnabled() const { return false; }

void GameRoot::recreateLoadingController() {}

GameRoot& GameRoot::current() {
  static GameRoot bare;
  return installed() ? *installed() : bare;
}

void GameRoot::install(GameRoot* root) { installed() = root; }
