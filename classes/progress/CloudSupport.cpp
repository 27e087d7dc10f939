/*
 * Keeps progress and booster counters in step between the preferences and the cloud store, once
 * the player has agreed. A change in the store or an agreement leads to update, which either asks
 * the question or merges the local and cloud saves, writes the result to both sides and restores
 * lost counters. Three preference flags hold the state of the question: whether it is due, whether
 * it was answered and what the answer was. Most steps do nothing unless that answer was yes and
 * the store is available.
 */
#include "classes/progress/CloudSupport.h"

#include "classes/popups/Popup.h"
#include "classes/popups/PopupPanel.h"
#include "classes/progress/CloudCounterDictionaries.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/progress/KVBPreferencesKeys.h"
#include "classes/services/ActiveScreen.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuButtons.h"
#include "platform/TimerQueue.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

using LevelProgressKeys::key;

const char* const kCloudOn = "CLOUD_ON";
const char* const kRequestShowed = "CLOUD_REQUEST_SHOWED";
const char* const kNotificationDue = "CLOUD_NOTIFICATION";
const char* const kPopupName = "popup";

// Texts of the question: the question, yes and no.
constexpr StringID kQuestionTextID = gameStringID(69);
constexpr StringID kYesTextID = gameStringID(25);
constexpr StringID kNoTextID = gameStringID(26);

// Returns a reference to the pointer so that the constructor and destructor can assign it. It does
// not own the object, and the latest one constructed takes the place.
CloudSupport*& listenerInstance() {
  static CloudSupport* instance = nullptr;
  return instance;
}

CloudStore& store() { return CloudStore::shared(); }

bool prefBool(const char* k) { return Preferences::sharedGetBooleanForKey(k); }

// This device's counter, and its digest when it has one, into its entry of
// the cloud dictionary.
void uploadCounter(const char* dictionaryKey, const char* countKey, const char* hashKey = nullptr) {
  // Counters changed while the cloud is off are not sent, and nothing here queues them for later.
  if (!CloudSupport::turnedOn()) return;
  // The entry is built anew and replaces this device's old one, so whatever must survive in it has
  // to be added here.
  PlistValue::Dictionary entry{{countKey, PlistValue(Preferences::sharedGetIntForKey(countKey))}};
  // The digest has to travel with its count, because tryToRestoreSuperpowers refuses a count
  // without a matching one.
  if (hashKey) entry[hashKey] = PlistValue(Preferences::sharedGetObjectForKey(hashKey).asString());
  CloudCounterDictionaries::storeDeviceEntry(store(), dictionaryKey, std::move(entry));
}

template <class T>
void writeIfUsable(const std::string& k, const std::optional<T>& value) {
  // An empty value means the save had nothing usable, and the stored preference is then left
  // alone.
  if (value) Preferences::sharedSetObjectForKey(PlistValue(*value), k);
}

}  // namespace

CloudSupport::CloudSupport() {
  // Set even when the cloud is unavailable, so listener() still finds the object.
  listenerInstance() = this;
  if (!isAvailable()) return;
  // Registered before the first synchronise, so that a change it brings in finds an observer.
  store().addObserver(this);
  store().startWatching(TimerQueue::shared());
  store().synchronize();
}

CloudSupport::~CloudSupport() {
  // A newer instance may have taken the place already; clearing it unconditionally would lose that
  // one.
  if (listenerInstance() == this) listenerInstance() = nullptr;
  store().removeObserver(this);
}

CloudSupport* CloudSupport::listener() { return listenerInstance(); }

bool CloudSupport::isAvailable() { return store().isAvailable(); }

bool CloudSupport::turnedOn() { return prefBool(kCloudOn) && isAvailable(); }

void CloudSupport::update() {
  // While the question is due and unanswered, nothing is merged: the player has not yet agreed to
  // share progress.
  if (!prefBool(kRequestShowed) && prefBool(kNotificationDue)) {
    showQuestionUnlessMenuIsBusy();
    return;
  }
  if (!turnedOn()) return;
  // The merged save goes both ways, first into the preferences and then to the cloud, so the two
  // sides agree afterwards. The counters are separate from the save and are looked at last.
  Ref<CloudProgressSave> merged = mergeSaves(*getLocalSave());
  applySave(*merged);
  uploadSaveToCloud(*merged);
  tryToRestoreSuperpowers();
  tryToRestoreHints();
  ActiveScreen& screen = ActiveScreen::current();
  if (screen.isMenuActive()) {
    // Works on the progress just applied, so it must follow applySave and come before the
    // dependent views are marked for rebuilding.
    KVBPreferences::updateSeasonsUnlockState();
    screen.markCloudDependencyViewsForRebuild();
  }
}

void CloudSupport::showQuestionUnlessMenuIsBusy() {
  ActiveScreen& screen = ActiveScreen::current();
  // The due flag stays set when the question is held back, so a later update tries again.
  if (screen.isMenuActive() && screen.menuShowsPopup()) return;
  showCloudNotification();
}

void CloudSupport::updateInBackground() {
  // Sends the merged progress up without applying it here: preferences and screens stay untouched.
  if (turnedOn()) uploadSaveToCloud(*mergeSaves(*getLocalSave()));
}

Ref<CloudProgressSave> CloudSupport::getLocalSave() {
  Ref<CloudProgressSave> save = create<CloudProgressSave>();
  auto putInt = [&](const std::string& k) {
    save->setValue(k, PlistValue(Preferences::sharedGetIntForKey(k)));
  };
  auto putBool = [&](const std::string& k) {
    save->setValue(k, PlistValue(Preferences::sharedGetBooleanForKey(k)));
  };
  // Covers the same boxes, levels and drawings as merge and applySave; a new kind of entry has to
  // be added in all three to travel.
  for (int pack = 0; pack < KVBPreferences::PACKS_COUNT; ++pack) {
    for (int level = 0; level < KVBPreferences::LEVELS_PER_PACK; ++level) {
      putInt(key(LevelProgressKeys::SCORE, pack, level));
      putInt(key(LevelProgressKeys::STARS, pack, level));
      putInt(key(LevelProgressKeys::UNLOCKED, pack, level));
      putBool(key(LevelProgressKeys::BLUE_STAR, pack, level));
      putBool(key(LevelProgressKeys::HINT_USED, pack, level));
    }
  }
  for (int d = 0; d < KVBPreferences::DRAWINGS_COUNT; ++d) {
    putInt(SavedKeys::numbered(SavedKeys::DRAWINGS, d));
  }
  const PlistValue version = Preferences::sharedGetObjectForKey(SavedKeys::APP_VERSION);
  // Fetched as an object to see its type. Without a string the save is still returned, just with
  // no version in it.
  if (version.type() == PlistValue::Type::String) {
    save->setValue(SavedKeys::APP_VERSION, version);
  } else {
    reportAssertion("the preferences hold no application version");
  }
  putBool(SavedKeys::SUPERPOWERS_TUTORIAL_SHOWN);
  putBool(SavedKeys::MAGNET_TUTORIAL_SHOWED);
  return save;
}

Ref<CloudProgressSave> CloudSupport::mergeSaves(const CloudProgressSave& local) {
  const PlistValue cloud = store().objectForKey(CloudProgressSave::CLOUD_KEY);
  // No usable save in the cloud yet: the local one goes up unchanged.
  if (cloud.type() != PlistValue::Type::Dictionary) {
    return create<CloudProgressSave>(local.dictionary());
  }
  // The cloud's dictionary is wrapped unchecked, because the save's readers test each value as
  // merge asks for it.
  return CloudProgressSave::merge(local, CloudProgressSave(cloud.asDictionary()));
}

void CloudSupport::applyLevel(const CloudProgressSave& save, int pack, int level) {
  // The values pass the save's range checks once more here, since a local save that met no cloud
  // save arrives unmerged. Say stars of 7: the reader gives nothing and the preference keeps its
  // value.
  writeIfUsable(key(LevelProgressKeys::SCORE, pack, level), save.score(pack, level));
  writeIfUsable(key(LevelProgressKeys::STARS, pack, level), save.stars(pack, level));
  writeIfUsable(key(LevelProgressKeys::UNLOCKED, pack, level), save.unlocked(pack, level));
  writeIfUsable(key(LevelProgressKeys::BLUE_STAR, pack, level), save.blueStar(pack, level));
  writeIfUsable(key(LevelProgressKeys::HINT_USED, pack, level), save.hintUsed(pack, level));
}

bool CloudSupport::applySave(const CloudProgressSave& save) {
  if (!turnedOn()) return false;
  // Checked before the scores change: only progress that was genuine gets a
  // new digest, so a hand-edited score stays marked.
  const bool scoresWereGenuine = KVBPreferences::sharedIsScoreHashValid();
  for (int pack = 0; pack < KVBPreferences::PACKS_COUNT; ++pack) {
    for (int level = 0; level < KVBPreferences::LEVELS_PER_PACK; ++level) {
      applyLevel(save, pack, level);
    }
  }
  for (int d = 0; d < KVBPreferences::DRAWINGS_COUNT; ++d) {
    writeIfUsable(SavedKeys::numbered(SavedKeys::DRAWINGS, d), save.drawing(d));
  }
  // Done even if no entry of the save was usable.
  KVBPreferences::setFirstLaunch(false);
  for (const char* k : {SavedKeys::SUPERPOWERS_TUTORIAL_SHOWN, SavedKeys::MAGNET_TUTORIAL_SHOWED}) {
    writeIfUsable(k, save.flag(k));
  }
  // Scores may have changed: without a new digest the next win would mark
  // genuine progress as forged.
  if (scoresWereGenuine) KVBPreferences::sharedSetScoreHash();
  // One write at the end covers the progress, the tutorial flags and the new digest together.
  Preferences::sharedSavePreferences();
  return true;
}

bool CloudSupport::uploadSaveToCloud(const CloudProgressSave& save) {
  if (!turnedOn()) return false;
  // Replaces the whole cloud save, so callers pass one that has been merged with it first.
  store().setObjectForKey(PlistValue(save.dictionary()), CloudProgressSave::CLOUD_KEY);
  return store().synchronize();
}

void CloudSupport::showCloudNotification() {
  auto answer = [](int textID, int buttonID) {
    // The press goes to the current listener, whose onButtonPressed receives the button id given
    // here.
    return MenuButtons::createShortButtonWithTextIDDelegate(gameString(textID), buttonID,
                                                            listener());
  };
  Ref<Popup> popup = create<Popup>();
  // onButtonPressed closes the popup by this name, so the two must use the same constant.
  popup->setName(kPopupName);
  popup->addChild(
      createQuestionPanel(byArt(330, 660), gameString(kQuestionTextID),
                          {answer(kYesTextID, BUTTON_YES), answer(kNoTextID, BUTTON_NO)})
          .get());
  popup->showPopup();
  ActiveScreen::current().addPopupToActiveView(popup.get());
}

void CloudSupport::notification() {
  // The question becomes due just for a player who has not answered it and has no active cloud.
  // After a no, the flag stays clear and update returns without merging.
  if (!prefBool(kRequestShowed) && !turnedOn()) {
    Preferences::sharedSetBooleanForKey(true, kNotificationDue);
  }
  Preferences::sharedSavePreferences();
  // Outside the menu the change is not merged at once; the saved flag keeps a due question for a
  // later update.
  if (ActiveScreen::current().isMenuActive()) update();
}

// The changed keys are ignored, since any change is answered by a merge of the whole save.
void CloudSupport::cloudStoreChangedExternally(const std::vector<std::string>&) { notification(); }

void CloudSupport::onButtonPressed(int buttonID) {
  // Another id changes no setting and just closes the popup.
  if (buttonID == BUTTON_YES || buttonID == BUTTON_NO) {
    Preferences::sharedSetBooleanForKey(false, kNotificationDue);
    Preferences::sharedSetBooleanForKey(true, kRequestShowed);
    Preferences::sharedSetBooleanForKey(buttonID == BUTTON_YES, kCloudOn);
    // The answer must survive a crash, or the question would come back.
    Preferences::sharedSavePreferences();
    // Needs the flags set above: the answered flag gets update past the question, and the cloud
    // flag lets it merge straight away.
    if (buttonID == BUTTON_YES) update();
  }
  ActiveScreen::current().closeActiveViewChildNamed(kPopupName);
}

// --- Counters ---

void CloudSupport::updateSuperpowersCount() {
  // The one counter sent with a digest; hints and magnets go up as plain counts.
  uploadCounter(CloudCounterDictionaries::SUPERPOWER_PREFS, SavedKeys::SUPERPOWERS_COUNT,
                SavedKeys::SUPERPOWERS_COUNT_HASH);
}

void CloudSupport::updateHintsCount() {
  uploadCounter(CloudCounterDictionaries::HINT_PREFS, SavedKeys::HINTS_COUNT);
}

void CloudSupport::updateMagnetsCount() {
  uploadCounter(CloudCounterDictionaries::MAGNETS_PREFS, SavedKeys::CANDYMAGNET_COUNT);
}

void CloudSupport::tryToRestoreSuperpowers() {
  // A device that still has superpowers or has used any gets none back: a local count of 1 is kept
  // even if the cloud holds 5.
  if (Preferences::sharedGetIntForKey(SavedKeys::SUPERPOWERS_COUNT) > 0 ||
      prefBool(SavedKeys::SUPERPOWERS_USED)) {
    return;
  }
  const PlistValue::Dictionary entry =
      CloudCounterDictionaries::deviceEntry(store(), CloudCounterDictionaries::SUPERPOWER_PREFS);
  std::optional<int> count =
      CloudCounterDictionaries::restorableCount(entry, SavedKeys::SUPERPOWERS_COUNT);
  // A count whose digest does not match was not made on this device, or was edited.
  const PlistValue hash = PlistValue(entry)[SavedKeys::SUPERPOWERS_COUNT_HASH];
  // The digest is checked against the count from the same entry, so raising the count in the cloud
  // without a new digest restores nothing.
  if (!count || hash.type() != PlistValue::Type::String ||
      !KVBPreferences::isSuperpowerHashValidForValue(hash.asString(), *count)) {
    return;
  }
  Preferences::sharedSetIntForKey(*count, SavedKeys::SUPERPOWERS_COUNT);
  // Stored unchanged beside the count it was just verified for, which keeps the local pair
  // consistent.
  Preferences::sharedSetStringForKey(hash.asString(), SavedKeys::SUPERPOWERS_COUNT_HASH);
  // At most once: the restored superpowers count as used from now on.
  Preferences::sharedSetBooleanForKey(true, SavedKeys::SUPERPOWERS_USED);
  Preferences::sharedSavePreferences();
}

void CloudSupport::tryToRestoreHints() {
  // A positive local count wins even over a higher one in the cloud: 2 here and 10 there stays 2.
  if (Preferences::sharedGetIntForKey(SavedKeys::HINTS_COUNT) > 0) return;
  std::optional<int> count = CloudCounterDictionaries::restorableCount(
      CloudCounterDictionaries::deviceEntry(store(), CloudCounterDictionaries::HINT_PREFS),
      SavedKeys::HINTS_COUNT);
  // Covers an absent entry, a wrong type and a count below 1, and leaves the preferences
  // untouched.
  if (!count) return;
  Preferences::sharedSetIntForKey(*count, SavedKeys::HINTS_COUNT);
  Preferences::sharedSavePreferences();
}
