/*
 * Runs the first loading batch behind the start-up view. activate() registers this object as
 * delegate and queues the packs, but loading begins only with the separate startLoading() call,
 * which must come after it. When everything is loaded the controller deactivates, and the root
 * continues in startupFinished().
 */
#include "classes/root/StartupController.h"

#include "classes/progress/KVBPreferences.h"
#include "classes/resources/ResourcePacks.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/StartupView.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ResourceMgr.h"

namespace {

constexpr int kStartupViewID = 0;

}  // namespace

StartupController::StartupController(ViewController* parent) : ViewController(parent) {}

StartupController::~StartupController() {
  ResourceMgr* resources = Application::sharedResourceMgr();
  // The delegate is a plain pointer to this object, so it is cleared here unless another delegate
  // has replaced it.
  if (resources != nullptr && resources->resourcesDelegate() == this) {
    resources->setResourcesDelegate(nullptr);
  }
}

void StartupController::activate() {
  ViewController::activate();
  addViewWithID(create<StartupView>(), kStartupViewID);
  queueResources();
  showView(kStartupViewID);
}

// Retina devices play music from files, so the music pack is loaded only on
// other screens.
void StartupController::queueResources() {
  if (ResourceMgr* resources = Application::sharedResourceMgr()) {
    // Set before loading can start, because allResourcesLoaded() is what ends this screen.
    resources->setResourcesDelegate(this);
    resources->initLoading();
    // True until the age restrictions have been processed; it helps choose the packs of the batch.
    const bool asksAge = !KVBPreferences::isAgeRestrictionsProcessed();
    for (const int* pack : ResourcePacks::startupBatch(!IS_RETINA, asksAge)) {
      resources->loadPack(pack);
    }
    resources->markDrawnAtOnce(ResourcePacks::mainMenuDrawnAtOnce());
  }
}

void StartupController::startLoading() {
  if (ResourceMgr* resources = Application::sharedResourceMgr()) resources->startLoading();
}

void StartupController::resourceLoaded(int /*resourceId*/) {}

void StartupController::allResourcesLoaded() { deactivate(); }
