#include "classes/VideoPlayer/GalleryController.h"

#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/StandInView.h"
#include "tillerkit/visual/View.h"

namespace {

constexpr int kViewID = 0;
// Green (exact in RGB565).
constexpr RGBAColor kBackground{49.0f / 255.0f, 121.0f / 255.0f, 49.0f / 255.0f, 1.0f};

}  // namespace

GalleryController::GalleryController(ViewController* parent) : ViewController(parent) {
  addViewWithID(createStandInView(kBackground), kViewID);
}

void GalleryController::activate() {
  ViewController::activate();
  showView(kViewID);
  KVBPreferences::setUserSawVideoplayer(true);
}

void GalleryController::leave() { deactivate(); }
