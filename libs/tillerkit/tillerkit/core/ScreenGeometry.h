#pragma once

// The game screen as the application configures it at launch: its size in
// the drawing units of the element tree, in the configured orientation
// (doubled when retina drawing is on), and that orientation. Set once before
// the first frame and read everywhere afterwards (main thread).

// How the game screen is turned on the device.
enum ScreenOrientation : int {
  ORIENTATION_PORTRAIT = 0,
  ORIENTATION_PORTRAIT_UPSIDE_DOWN = 1,
  ORIENTATION_LANDSCAPE_LEFT = 2,
  ORIENTATION_LANDSCAPE_RIGHT = 3,
};

struct ScreenGeometry {
  float width = 320;   // SCREEN_WIDTH
  float height = 480;  // SCREEN_HEIGHT
  int orientation = ORIENTATION_PORTRAIT;
};

// The values in force; the base phone in portrait until the application sets them.
const ScreenGeometry& screenGeometry();
void setScreenGeometry(const ScreenGeometry& geometry);
