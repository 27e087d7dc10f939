#pragma once

#include <string>
#include <vector>

#include "classes/progress/CloudProgressSave.h"
#include "platform/CloudStore.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/visual/ButtonDelegate.h"

// Keeps the player's progress in step between devices through the cloud
// store. Progress travels as one save under "GAME_PROGRESS" and is merged
// with the local progress; booster counters travel per device and come back
// only to the same device when its own counter is empty. The player is asked
// once whether to use the cloud ("CLOUD_ON").
//
// Almost everything is static. One instance, owned by the root controller,
// listens for changes arriving from the cloud and answers the question
// popup's buttons. Main thread only.
class CloudSupport : public Object, public CloudStoreObserver, public ButtonDelegate {
public:
  // Button ids of the question.
  static constexpr int BUTTON_YES = 0;
  static constexpr int BUTTON_NO = 1;

  // The listener: registers for changes from the cloud (when the store is
  // available), starts the once-a-second check and synchronises once.
  CloudSupport();
  ~CloudSupport() override;

  static bool isAvailable();
  // The player chose the cloud and the store is available.
  static bool turnedOn();

  // Full synchronisation (merge, apply, upload, restore counters), or the
  // question when it is due.
  static void update();
  // Merge and upload without changing anything local.
  static void updateInBackground();

  static Ref<CloudProgressSave> getLocalSave();
  static Ref<CloudProgressSave> mergeSaves(const CloudProgressSave& local);
  // Writes the save's usable values into the preferences and renews the
  // score digest; false when the cloud is off.
  static bool applySave(const CloudProgressSave& save);
  static bool uploadSaveToCloud(const CloudProgressSave& save);

  // Shows the question on the active screen: a popup named "popup" with the
  // buttons yes and no.
  static void showCloudNotification();

  // The store's change notification.
  void notification();
  void onButtonPressed(int buttonID) override;
  void cloudStoreChangedExternally(const std::vector<std::string>& changedKeys) override;

  // Upload this device's counter.
  static void updateSuperpowersCount();
  static void updateHintsCount();
  static void updateMagnetsCount();
  // Bring back this device's counter from the cloud when the local one is empty.
  static void tryToRestoreSuperpowers();
  static void tryToRestoreHints();

  // The listening instance, or null.
  static CloudSupport* listener();

private:
  static void applyLevel(const CloudProgressSave& save, int pack, int level);
  static void showQuestionUnlessMenuIsBusy();
};
