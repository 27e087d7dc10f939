#pragma once

#include "tillerkit/base/FrameworkTypes.h"

// Where the campaign's screens land on this screen. Their positions are
// written for the retina phone's 640 x 960 screen, with rules that fit them
// to the larger screens (the frame centred, scaled to the width, doubled on
// a retina tablet), all computed from the screen's size. The phone without
// retina shows the retina phone's layout at half its size, as its screen and
// its art are half as large: its rules are computed on a 640 x 960 layout
// screen and the results halved. Every layout position of the campaign goes
// to the screen through here.
class PromoFrame {
public:
  // Screen pixels per layout pixel: 0.5 on the phone, 1 elsewhere.
  static float scale();
  // The size of the screen the layout rules are computed for.
  static float width();
  static float height();
  // A layout position or length on the screen, and back.
  static Vector toScreen(Vector layout);
  static float toScreen(float length);
  static float fromScreen(float length);
  // How far the popups' texts and buttons lie from the places their art
  // gives them, on the screen: the 640 x 960 frame centred on the layout
  // screen, (140, 0) on a retina tablet.
  static Vector popupOffset();
};
