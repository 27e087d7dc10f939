/*
 * Shows a centred text while a resource batch loads, and ends itself when the batch is done. The
 * root sets nextController and has the cover state noted before it starts the batch and activates
 * this screen. allResourcesLoaded() then deactivates it, which brings the root to
 * loadingFinished().
 */
#include "classes/root/LoadingController.h"

#include "classes/resources/KVBResourceMgr.h"
#include "classes/root/KVBLoadingView.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kViewID = 0;
constexpr int kBigFont = 6;
// 53 in the upper bits and string 30 in the low 16 make 3473438.
constexpr StringID kLoadingText = (53 << 16) | 30;

}  // namespace

LoadingController::LoadingController(ViewController* parent) : ViewController(parent) {
  Ref<KVBLoadingView> view = create<KVBLoadingView>();
  Ref<Text> text =
      Text::createWithFontAndString<Text>(kBigFont, KVBResourceMgr::sharedGetString(kLoadingText));
  text->setAlignment(HCENTER);
  text->setAnchorParentAnchor(CENTER, CENTER);
  view->addChild(text);
  addViewWithID(view, kViewID);
}

LoadingController::~LoadingController() {
  ResourceMgr* resources = Application::sharedResourceMgr();
  // Another screen may have become the delegate since; only this object's own registration is
  // cleared, so no dangling pointer stays behind.
  if (resources != nullptr && resources->resourcesDelegate() == this) {
    resources->setResourcesDelegate(nullptr);
  }
}

// A level and the gallery show the second progress picture.
void LoadingController::activate() {
  ViewController::activate();
  if (auto* view = dynamic_cast<KVBLoadingView*>(getView(kViewID))) {
    // Read at activation, so nextController must be set before.
    view->game = nextController == NEXT_GAME || nextController == NEXT_GALLERY;
  }
  showView(kViewID);
}

void LoadingController::noteCoverBeforeLoading() {
  if (auto* view = dynamic_cast<KVBLoadingView*>(getView(kViewID))) {
    view->drawsCover = KVBLoadingView::isCoverLoaded();
  }
}

void LoadingController::resourceLoaded(int /*resourceId*/) {}

void LoadingController::allResourcesLoaded() { deactivate(); }
