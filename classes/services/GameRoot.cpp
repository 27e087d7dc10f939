/*
 * Stands in for the root controller with fixed answers, so that callers of current() need no null
 * test on the root itself. The setters drop what they are given: after setPack(3), getPack() on
 * the bare root still answers 0. Values are therefore kept only by an installed root that
 * overrides both halves of a pair.
 */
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

bool GameRoot::isPicker() const { return false; }

void GameRoot::setPicker(bool /*picker*/) {}

std::string GameRoot::getMapName() const { return std::string(); }

void GameRoot::setMapName(const std::string& /*name*/) {}

// Null is a normal answer here, so a caller must test it before walking the document.
XMLNode* GameRoot::getMap() const { return nullptr; }

void GameRoot::setMap(XMLNode* /*map*/) {}

std::vector<std::string> GameRoot::getMapsList() const { return {}; }

void GameRoot::setMapsList(std::vector<std::string> /*list*/) {}

void GameRoot::checkLevelFile(const std::string& /*data*/) {}

bool GameRoot::greetingRequested() const { return false; }

void GameRoot::setGreetingRequested(bool /*greet*/) {}

void GameRoot::loadCover(int /*pack*/) {}

void GameRoot::setSurvival(bool /*survival*/) {}

void GameRoot::setNextViewTransition(int /*kind*/) {}

bool GameRoot::gameCenterEnabled() const { return false; }

void GameRoot::recreateLoadingController() {}
void GameRoot::startAdultTracking() {}

bool GameRoot::isMarkedHacked() const { return false; }

void GameRoot::markHacked() {}

int GameRoot::winsInCurrentSession() const { return 0; }

void GameRoot::setWinsInCurrentSession(int /*wins*/) {}

// The choice is made anew on each call; a reference kept from before an install() still names the
// earlier root.
GameRoot& GameRoot::current() {
  static GameRoot bare;
  return installed() ? *installed() : bare;
}

void GameRoot::install(GameRoot* root) { installed() = root; }
