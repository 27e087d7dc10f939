// The release level: the portal onto the teaser scene, the magic wand the
// player drags onto the creature, its transformation and the release popup.

#include "classes/play/promo/CrossPromoKvb3View.h"
#include "classes/play/promo/MagicGulpoController.h"
#include "classes/play/promo/MagicWandAnimController.h"

void CrossPromoKvb3View::createReleasePromoLevel() {
  createTeaserLevel();
  addPortalAnimation();
  _touchLock = true;
  _animId = PROMO_ANIM_RELEASE_LEVEL;
}

bool CrossPromoKvb3View::onTouchDownXY(float touchX, float touchY) {
  return BaseElement::onTouchDownXY(touchX, touchY);
}

bool CrossPromoKvb3View::onTouchMoveXY(float touchX, float touchY) {
  return BaseElement::onTouchMoveXY(touchX, touchY);
}

bool CrossPromoKvb3View::onTouchUpXY(float touchX, float touchY) {
  return BaseElement::onTouchUpXY(touchX, touchY);
}

void CrossPromoKvb3View::testWandWithGulpoY(float /*x*/, float /*y*/) {}

void CrossPromoKvb3View::wandCleadAnimation() {}

Ref<MagicGulpoController> CrossPromoKvb3View::showMagicGulpo() {
  Ref<MagicGulpoController> magic = create<MagicGulpoController>();
  magic->setName("gulpoMagic");
  return magic;
}

void CrossPromoKvb3View::showReleasePopup() { releasePopupReached(); }

void CrossPromoKvb3View::addReleasePopupTextBox() {}
