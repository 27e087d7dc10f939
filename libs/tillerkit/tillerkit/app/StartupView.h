#pragma once

#include "tillerkit/visual/View.h"

class Texture2D;

// The start-up screen's view: the picture of resource 0 over the whole
// screen (scaled to cover it, centred, where the screen's size differs from
// the picture's) and, on it, the loading bar of resource 1 grown to the
// resource manager's loading percentage, at the place the base phone's
// picture gives it (in the middle of a wider picture, a tablet's). Pictures
// have premultiplied alpha.
class StartupView : public View {
public:
  // Resource ids of the two pictures.
  static constexpr int kBackgroundResource = 0;
  static constexpr int kBarResource = 1;

  void draw() override;

private:
  static void coverScreen(const Texture2D& picture);
  // unit: the picture's pixels per base-phone pixel.
  static void drawBar(Texture2D* bar, float unit);
};
