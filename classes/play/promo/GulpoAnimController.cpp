#include "classes/play/promo/GulpoAnimController.h"

#include "tillerkit/helpers/GameObject.h"

void GulpoAnimController::timelineFinished(Timeline* /*timeline*/) {
  if (_gulpo == nullptr) return;
  if (_animId == WAND_TOUCHED) {
    _gulpo->playTimeline(5);
    _animId = TRANSFORMED;
    return;
  }
  _gulpo->playTimeline(_animId == TRANSFORMED ? 5 : 1);
}
