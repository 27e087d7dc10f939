/*
 * Holds one process-wide retina flag behind a getter and setter.
 */
#include "classes/RetinaScreen.h"

namespace {

bool retinaScreen = false;

}  // namespace

bool isRetinaScreen() { return retinaScreen; }

void setRetinaScreen(bool retina) { retinaScreen = retina; }
