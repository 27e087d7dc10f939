/*
 * Whenever an animation of the creature ends, starts the next: idling before the wand's touch, the
 * transformed look from then on.
 */
#include "classes/play/promo/GulpoAnimController.h"

#include "tillerkit/helpers/GameObject.h"

void GulpoAnimController::timelineFinished(Timeline* timeline) {
  (void)timeline;
  if (_gulpo == nullptr) return;
  if (_animId == WAND_TOUCHED) {
    _gulpo->playTimeline(AFTER_WAND);
    _animId = TRANSFORMED;
    return;
  }
  _gulpo->playTimeline(_animId == TRANSFORMED ? AFTER_WAND : IDLING);
}
