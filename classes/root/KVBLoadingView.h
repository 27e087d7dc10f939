#pragma once

#include "tillerkit/visual/View.h"

class Texture2D;

// The loading screen's view: the cover of the current box (the root
// controller's pack) over the left half of the screen with a copy turned by
// 180 degrees over the right half, both tinted grey, then the loading
// pictures of resource 8 showing the resource manager's progress:
// - to the menu, the two title quads revealed from the top as the progress
//   grows, with the pointer quad riding on its edge;
// - to a level or the gallery (`game`), the titles whole and the progress
//   quad rising from below.
// Its children (the "loading" text) are drawn last, over all of it.
// Positions are for the base phone and double with retina drawing; the tall
// screen moves the pictures down.
class KVBLoadingView : public View {
public:
  static constexpr int kLoadingResource = 8;
  static constexpr int kFirstCoverResource = 318;

  void draw() override;
  // Whether the current box's cover is loaded now.
  static bool isCoverLoaded();

  bool game = false;
  // Whether the cover is drawn: set as the batch starts, from whether the
  // cover is loaded then, and kept, so that a cover that the batch brings
  // for the level after it does not appear halfway through the loading.
  bool drawsCover = true;

private:
  void drawCovers();
  void drawProgress(Texture2D* pictures, int percent);
};
