/*
 * Holds one hint at a time, loaded for replay or being recorded, and passes restarts on to the
 * popup's counting. Loading and starting a recording both replace hint_, so finish a recording
 * before loading, or its touches are lost.
 */
#include "classes/play/LevelHintSeam.h"

#include "classes/hints/HintPopup.h"
#include "classes/level/TouchRecord.h"

void LevelHintSeam::loadHint(int pack, int level) {
  // The hint's constructor takes the level first, the reverse of this method's order.
  hint_ = create<LevelHint>(level, pack);
  hint_->loadHint();
}

void LevelHintSeam::startRecording(int pack, int level, bool candy, bool lamp) {
  hint_ = create<LevelHint>(level, pack);
  hint_->setCandyRecorded(candy);
  hint_->setLampRecorded(lamp);
}

// The finger's slot stands for its identity: a recording keeps no address.
void LevelHintSeam::addTouch(Vector position, int index, int type, float time) {
  if (hint_) hint_->addTouch(TouchRecord::make(type, index, time, index, position).get());
}

void LevelHintSeam::finishRecording() {
  if (!hint_) return;
  hint_->process();
  hint_->saveHint();
}

bool LevelHintSeam::hasProcessedHintFor(int pack, int level) const {
  // A recording matches only once it has been processed.
  return hint_ && hint_->processed && hint_->pack == pack && hint_->level == level;
}

LevelHintSeam::Offer LevelHintSeam::notifyRestarted(int pack, int level) {
  switch (HintPopup::notifyRestartedPackLevel(pack, level)) {
    case HINT_POPUP_PROMOTION: return OFFER_POPUP;
    case HINT_POPUP_SHINE: return OFFER_SHINE;
    default: return OFFER_NOTHING;
  }
}

BaseElement* LevelHintSeam::showOfferPopup(BaseElement* view, Offer offer,
                                           HintPopupDelegate* controller) {
  // A shine offer has no popup, so it also returns null.
  if (view == nullptr || offer != OFFER_POPUP) return nullptr;
  Ref<HintPopup> popup = create<HintPopup>(HINT_POPUP_PROMOTION, controller);
  view->addChild(popup.get());
  popup->showPopup();
  return popup.get();
}
