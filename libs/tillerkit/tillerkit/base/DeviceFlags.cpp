#include "tillerkit/base/DeviceFlags.h"

bool IS_IPAD = false;
bool IS_RETINA = false;
bool IS_TALL_SCREEN = false;
float REAL_SCREEN_WIDTH = 0;
float REAL_SCREEN_HEIGHT = 0;
float SCREEN_WIDTH = 0;
float SCREEN_HEIGHT = 0;
int SCREEN_ORIENTATION = ORIENTATION_PORTRAIT;

int deviceScale() { return (IS_RETINA ? 2 : 1) * (IS_IPAD ? 2 : 1); }

bool levelTakesRetinaValues() { return IS_RETINA || IS_IPAD; }

int artScale() { return deviceScale() > 1 ? 2 : 1; }

int pictureMagnification() { return deviceScale() / artScale(); }
