#include "classes/play/promo/MagicGulpoController.h"

#include "classes/play/promo/CrossPromoKvb3View.h"

void MagicGulpoController::timelineFinished(Timeline* /*timeline*/) {
  if (_cpromo == nullptr) return;
  _cpromo->playLetterAnimation();
  _cpromo->setAnimId(PROMO_ANIM_MAGIC_LETTER);
}
