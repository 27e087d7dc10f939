#include "classes/play/promo/MagicWandAnimController.h"

void MagicWandAnimController::timelineFinished(Timeline* /*timeline*/) {}
