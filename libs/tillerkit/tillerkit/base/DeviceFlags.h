#pragma once

// The device flags and screen dimensions every piece of drawing code reads.
// The application sets them once at launch, before the first frame, from the
// device it runs on and its settings; nothing else writes them. They are zero
// until then. Main thread only.

// The device is a tablet.
extern bool IS_IPAD;
// The screen has a scale of 2 and retina drawing may be used (on tablets only
// when the settings allow retina there).
extern bool IS_RETINA;
// SCREEN_HEIGHT is 1136 after retina doubling: the tall phone.
extern bool IS_TALL_SCREEN;
// Whether the level (its scene, objects and mechanisms) takes the retina value
// of a constant that comes as a plain and a retina value: on a retina screen
// and on every tablet, whose level scale is the retina phone's or more (the
// plain value would halve a bubble's lift or a pump's range against the
// doubled positions). Drawing follows IS_RETINA alone.
bool levelTakesRetinaValues();
// The factor level coordinates and gameplay distances are given in: 1 on a
// phone, 2 on a retina phone or a tablet, 4 on a retina tablet.
int deviceScale();
// How many times the retina phone's level the device's level is: 2 on a
// retina tablet, whose positions are four times the level file's where the
// retina phone's are twice, and 1 elsewhere. The level's lengths, speeds and
// forces that the retina phone takes as given (its retina values, gravity,
// impulses) are taken this many times over, so that the retina tablet plays
// a level exactly as the retina phone does, twice as large.
int levelMagnification();
// A length, speed or force of the level given as a plain and a retina value:
// the plain one on a phone, the retina one elsewhere (levelTakesRetinaValues),
// magnified as the level is (levelMagnification).
float levelValue(float plain, float retina);
// A length of the level cut to whole units of the retina phone's level (the
// rope keeps its lengths whole): to whole units, and to even ones on the
// retina tablet, whose level is twice as large.
float levelTrunc(float length);
// The scale of the pictures the device draws: the phone's pictures (1) on a
// plain phone, the retina phone's (2) everywhere else. A retina tablet has
// no pictures of its own: it draws the retina phone's, magnified.
int artScale();
// Drawing units per picture pixel: the device scale over the art's scale,
// 2 on a retina tablet and 1 elsewhere.
int pictureMagnification();
// The device's portrait screen size, doubled when retina drawing is on.
extern float REAL_SCREEN_WIDTH;
extern float REAL_SCREEN_HEIGHT;
// The game screen in the configured orientation (the real size, swapped for
// the landscape orientations), doubled when retina drawing is on: the size
// every view, layout and projection uses.
extern float SCREEN_WIDTH;
extern float SCREEN_HEIGHT;

// How the game screen is turned on the device: the orientation setting, as
// the application applied it at launch.
enum ScreenOrientation : int {
  ORIENTATION_PORTRAIT = 0,
  ORIENTATION_PORTRAIT_UPSIDE_DOWN = 1,
  ORIENTATION_LANDSCAPE_LEFT = 2,
  ORIENTATION_LANDSCAPE_RIGHT = 3,
};
extern int SCREEN_ORIENTATION;
