/*
 * Loads level documents through one XML loader, either a named file from the resources or a file
 * picked from a development server's list. The loader answers through a single callback, and
 * awaiting_ tells which request the answer belongs to; a bundled file is the case where nothing is
 * marked as awaited. A playable level is given to GameRoot before the controller deactivates,
 * because the parent acts on the deactivation. A refusal of the bundled file or of the list
 * deactivates too, with loadFailed_ set for the parent to read.
 */
#include "classes/menu/MapPickerController.h"

#include "classes/level/LevelFile.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/MenuButtons.h"
#include "platform/Log.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/net/URLUtils.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kListViewID = 0;
constexpr int kBigFont = 6;
constexpr StringID kLoadingText = (53 << 16) | 30;
constexpr const char* kListFile = "list.xml";
// The list's buttons: the first below the title line, then one a row.
constexpr float kListTop = 0.12f;  // of the screen's height
constexpr float kButtonScale = 0.8f;

}  // namespace

MapPickerController::MapPickerController(ViewController* parent)
    : ViewController(parent), mapLoader_(create<XMLDomLoader>()) {
  mapLoader_->turnOnCache();
  // The list comes through the same loader, so this limit holds for it as well as for levels.
  mapLoader_->setMaxReplyBytes(LevelFile::MAX_FILE_BYTES);
  mapLoader_->delegate = this;
  setNormalMode();
}

// The loader is reference counted and holds a plain pointer back, which must not outlive this
// object.
MapPickerController::~MapPickerController() { mapLoader_->delegate = nullptr; }

void MapPickerController::setNormalMode() {
  autoLoad_ = false;
  // The constructor comes through here, so merely creating a picker turns the root's picker mode
  // on until setAutoLoadMap turns it off.
  GameRoot::current().setPicker(true);
}

void MapPickerController::setAutoLoadMap(const std::string& fileName) {
  autoLoad_ = true;
  GameRoot::current().setPicker(false);
  selectedMap_ = fileName;
}

void MapPickerController::activate() {
  ViewController::activate();
  // Cleared on activation, so that a refusal of the previous file does not count against this one.
  loadFailed_ = false;
  if (!autoLoad_) return;
  if (selectedMap_.empty()) {
    refuse("no level file to load");
    return;
  }
  // awaiting_ is left at NOTHING here; together with autoLoad_ that is what leads the answer to
  // bundleLevelLoaded.
  mapLoader_->loadFromBundle(selectedMap_);
}

void MapPickerController::xmlLoaderFinishedWithFromWithSuccess(XMLNode* root,
                                                               const std::string& url,
                                                               bool success) {
  // Copied and cleared before the handler runs: the handler may deactivate the controller, and
  // after a refused server level the list has to accept taps again.
  const Awaiting answer = awaiting_;
  awaiting_ = Awaiting::NOTHING;
  switch (answer) {
    case Awaiting::LIST: listLoaded(root, success); return;
    case Awaiting::SERVER_LEVEL: serverLevelLoaded(root, url, success); return;
    case Awaiting::NOTHING: break;
  }
  if (autoLoad_) bundleLevelLoaded(root, url, success);
}

void MapPickerController::bundleLevelLoaded(XMLNode* root, const std::string& url, bool success) {
  const std::string* data = mapLoader_->receivedData.get();
  // No received bytes means the file is missing, which is reported apart from a file that was read
  // but cannot be played.
  if (data == nullptr) {
    refuse("the level file " + url + " is missing");
    return;
  }
  const std::string refusal = LevelFile::refusalReason(root, success);
  if (!refusal.empty()) {
    refuse("the level file " + url + ": " + refusal);
    return;
  }
  // A file that is not the shipped one marks the progress as tampered with
  // (the root compares the digests) and is played all the same.
  GameRoot& game = GameRoot::current();
  game.checkLevelFile(*data);
  // The document, its name and the list must be in the root before deactivate(), since the
  // parent's callback goes on to the level. The empty list replaces one left by the development
  // picker.
  game.setMap(root);
  game.setMapName(selectedMap_);
  game.setMapsList({});
  deactivate();
}

// --- The development list ---------------------------------------------------------------

void MapPickerController::loadList() {
  mapsList_.clear();
  // With the names just cleared, this shows the loading text alone until the answer arrives.
  showList(KVBResourceMgr::sharedGetString(kLoadingText));
  std::string refusal;
  const std::string url = LevelFile::pickerServerURL(kListFile, refusal);
  if (url.empty()) {
    // Nothing to list: the screen goes, and the root returns to the menu.
    refuse("no development level list: " + refusal);
    return;
  }
  awaiting_ = Awaiting::LIST;
  mapLoader_->load(url);
}

// The names of the "map" children that are plain file names; others are
// reported and left out.
void MapPickerController::listLoaded(XMLNode* root, bool success) {
  if (root == nullptr || !success) {
    refuse("the development level list could not be read");
    return;
  }
  std::string refusal;
  for (int i = 0; i < root->childCount(); ++i) {
    const XMLNode* entry = root->childAt(i);
    if (entry == nullptr || entry->name != "map") continue;
    const std::string name = entry->data.value_or("");
    // The address is built just to test the name and is then dropped; onButtonPressed builds it
    // again for the name tapped.
    if (LevelFile::pickerServerURL(name, refusal).empty()) {
      reportAssertion("Development list entry left out: " + refusal);
      continue;
    }
    mapsList_.push_back(name);
  }
  showList("");
}

void MapPickerController::showList(const std::string& message) {
  // The old view is hidden before it is deleted, and deleted before another takes its ID.
  if (activeViewID() == kListViewID) hideActiveView();
  if (getView(kListViewID) != nullptr) deleteView(kListViewID);
  Ref<View> view = create<View>();
  if (!message.empty()) {
    Ref<Text> text = Text::createWithFontAndString<Text>(kBigFont, message);
    text->setAlignment(HCENTER);
    text->setAnchorParentAnchor(CENTER, CENTER);
    view->addChild(text);
  }
  float y = SCREEN_HEIGHT * kListTop;
  for (size_t i = 0; i < mapsList_.size(); ++i) {
    Ref<GenericButton> button = MenuButtons::createShortButtonWithTextAutoScaleFromIDDelegate(
        mapsList_[i], 1.0f, static_cast<int>(i), this);
    const float height = button->height * kButtonScale;
    // On a screen 480 high with buttons 50 high, the first starts at 57.6 and each takes 40. Ten
    // fit, the last ending at 457.6; an eleventh would end at 497.6, so the loop stops there.
    if (y + height > SCREEN_HEIGHT) {
      Log::info("development list: " + std::to_string(mapsList_.size() - i) +
                " names do not fit the screen");
      break;
    }
    button->setScale(kButtonScale);
    button->setAnchorParentAnchor(HCENTER | TOP, HCENTER | TOP);
    button->y = y;
    view->addChild(button);
    y += height;
  }
  addViewWithID(view, kListViewID);
  // Until the controller is active the view is just stored under its ID.
  if (controllerState() == CONTROLLER_ACTIVE) showView(kListViewID);
}

void MapPickerController::onButtonPressed(int buttonID) {
  // Taps are ignored while an answer is due, so selectedMap_ stays the name of the level being
  // loaded. The button's ID is its index in mapsList_.
  if (awaiting_ != Awaiting::NOTHING || buttonID < 0 ||
      buttonID >= static_cast<int>(mapsList_.size())) {
    return;
  }
  std::string refusal;
  const std::string url = LevelFile::pickerServerURL(mapsList_[buttonID], refusal);
  if (url.empty()) {
    reportAssertion("Level not loaded: " + refusal);
    return;
  }
  selectedMap_ = mapsList_[buttonID];
  awaiting_ = Awaiting::SERVER_LEVEL;
  mapLoader_->loadAuthUserPass(url, "", "");
}

// A playable level goes to the root with the list; another stays listed.
void MapPickerController::serverLevelLoaded(XMLNode* root, const std::string& url, bool success) {
  const std::string refusal = LevelFile::refusalReason(root, success);
  if (!refusal.empty()) {
    LevelFile::reportRefused("Level file \"" + urlForLog(url) + "\" refused: " + refusal);
    // No deactivation here: the list stays up and, with awaiting_ already cleared, another name
    // can be tapped.
    return;
  }
  GameRoot& game = GameRoot::current();
  game.checkLevelFile(mapLoader_->receivedData ? *mapLoader_->receivedData : std::string());
  game.setMap(root);
  game.setMapName(selectedMap_);
  game.setMapsList(mapsList_);
  game.setPicker(true);
  deactivate();
}

// --- Refusals ------------------------------------------------------------------------------

void MapPickerController::refuse(const std::string& reason) {
  LevelFile::reportRefused("Level not started: " + reason);
  // Set before deactivating, because the menu reads loadFailed() inside its onChildDeactivated.
  loadFailed_ = true;
  deactivate();
}

std::string MapPickerController::getLevelNameForPackLevel(int pack, int level) {
  return LevelFile::nameForPackLevel(pack, level);
}
