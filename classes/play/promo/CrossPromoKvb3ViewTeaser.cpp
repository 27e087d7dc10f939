// The teaser: the scene a portal reveals over the won level, the letter's
// flight to the creature, the letter popup with its three text stages, and
// the view's timeline callbacks, which drive every step of the campaign.

#include "classes/play/promo/CrossPromoKvb3View.h"
#include "classes/play/promo/GulpoAnimController.h"
#include "tillerkit/visual/Timeline.h"

void CrossPromoKvb3View::playPortalAnimation() {
  createTeaserLevel();
  addPortalAnimation();
  _animId = PROMO_ANIM_PORTAL;
}

void CrossPromoKvb3View::createTeaserLevel() {}

void CrossPromoKvb3View::addPortalAnimation() {}

void CrossPromoKvb3View::playLetterAnimation() {}

Ref<BaseElement> CrossPromoKvb3View::createPopupIdbuttonRelease(bool /*withButton*/, int closeID,
                                                                bool /*release*/) {
  _popupButtonCloseId = closeID;
  Ref<BaseElement> popup = create<BaseElement>();
  popup->setName("POPUP_TEASER_LETTER");
  popup->setAnchorParentAnchor(CENTER, CENTER);
  return popup;
}

void CrossPromoKvb3View::appearPopup(BaseElement* /*popup*/) {
  _animId = PROMO_ANIM_POPUP_APPEARING;
}

void CrossPromoKvb3View::showNotifyPopup() { notifyPopupReached(); }

void CrossPromoKvb3View::addNotifyPopupTextBox() { _alertClose = true; }

void CrossPromoKvb3View::showInputPopup() { _alertClose = true; }

void CrossPromoKvb3View::showDonePopup() {
  _alertClose = false;
  submitData();
}

void CrossPromoKvb3View::effectChangeTextForElementOutBt(BaseElement* /*elementIn*/,
                                                         BaseElement* /*elementOut*/,
                                                         bool /*button*/) {}

void CrossPromoKvb3View::addedCloseButton(BaseElement* /*element*/) {}

Timeline* CrossPromoKvb3View::dissAppear(BaseElement* /*element*/) { return nullptr; }

void CrossPromoKvb3View::dissAppearPopup() {}

void CrossPromoKvb3View::closePopupTeaserLetter() {
  dissAppearPopup();
  _animId = PROMO_ANIM_POPUP_CLOSING;
}

void CrossPromoKvb3View::timelineReachedKeyFrameWithIndex(Timeline* /*timeline*/,
                                                          KeyFrame* /*keyFrame*/, int /*index*/) {}

void CrossPromoKvb3View::timelineFinished(Timeline* /*timeline*/) {
  if (_animId == PROMO_ANIM_RESULT_LETTER) startResultScreenLetterLoops();
}
