#include "classes/menu/MenuController.h"

#include <array>
#include <string>

#include "classes/menu/MapPickerController.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/StandInView.h"
#include "tillerkit/helpers/Device.h"
#include "tillerkit/visual/View.h"

namespace {

constexpr int kViewID = 0;
// The map picker that loads the chosen level.
constexpr int kMapPickerID = 0;
// Plum (exact in RGB565).
constexpr RGBAColor kBackground{132.0f / 255.0f, 48.0f / 255.0f, 99.0f / 255.0f, 1.0f};

constexpr std::array<int, KVBPreferences::SEASONS_COUNT> kSeasonSizes = {5, 5, 7};
// Countries where the age question is asked.
constexpr std::array<const char*, 3> kAgeQuestionCountries = {"US", "UM", "VI"};

}  // namespace

MenuController::MenuController(ViewController* parent) : ViewController(parent) {
  KVBPreferences::updateSeasonsUnlockState();
  addViewWithID(createStandInView(kBackground), kViewID);
}

void MenuController::activate() {
  ViewController::activate();
  showView(kViewID);
  CloudSupport::update();
}

void MenuController::recreateOptions() { ++optionsRecreated; }

bool MenuController::showInterstitial() { return false; }

bool MenuController::shouldHideAgeRestrictions() {
  if (KVBPreferences::isAgeRestrictionsProcessed()) return true;
  const std::string country = Device::getCountryISOCode();
  for (const char* asked : kAgeQuestionCountries) {
    if (country == asked) return false;
  }
  return true;
}

void MenuController::showAgeRestricions() { ++ageQuestionsShown; }

bool MenuController::shouldPlayVideo() {
  const int sessions = KVBPreferences::getGameSessionsCount();
  return sessions <= 1 && KVBPreferences::getAttemptsForPackLevel(0, 0) == 0;
}

void MenuController::playIntroVideo() {
  ++introVideosPlayed;
  GameRoot& root = GameRoot::current();
  root.setPack(0);
  root.setLevel(0);
}

void MenuController::showNextPack() { ++nextPacksShown; }

PackRange MenuController::currentSeasonPackRange() const {
  PackRange range;
  if (season < 0 || season >= KVBPreferences::SEASONS_COUNT) return range;
  for (int s = 0; s < season; ++s) range.location += kSeasonSizes[s];
  range.length = kSeasonSizes[season];
  return range;
}

// The loading screen that follows draws the box's cover: it is loaded now.
void MenuController::chooseLevel(int pack, int level) {
  GameRoot& root = GameRoot::current();
  root.loadCover(pack);
  root.setPack(pack);
  root.setLevel(level);
  vpTransition = GALLERY_NOT_REQUESTED;
  if (getChild(kMapPickerID) == nullptr) {
    addChildWithID(create<MapPickerController>(this), kMapPickerID);
  }
  auto* picker = dynamic_cast<MapPickerController*>(getChild(kMapPickerID));
  picker->setAutoLoadMap(MapPickerController::getLevelNameForPackLevel(pack, level));
  activateChild(kMapPickerID);
}

void MenuController::onChildDeactivated(int childID) {
  ViewController::onChildDeactivated(childID);
  auto* picker = dynamic_cast<MapPickerController*>(getChild(childID));
  if (childID == kMapPickerID && picker != nullptr && picker->mapAccepted()) deactivate();
}

void MenuController::openGallery(int request) {
  vpTransition = request;
  deactivate();
}
