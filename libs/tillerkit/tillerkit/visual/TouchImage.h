#pragma once

#include "tillerkit/base/WeakRef.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/Image.h"

// An image that reports a press on a touch down inside its drawn box (left
// and top edges inside, right and bottom outside). Made with
// Image::create<TouchImage>(...).
class TouchImage : public Image {
public:
  using Image::Image;

  int bid = 0;                         // the id reported
  WeakRef<ButtonDelegate> delegate;    // not retained; null once freed

  // Children get the touch first (their answer is ignored).
  bool onTouchDownXY(float touchX, float touchY) override;
  // Whether the point is in the box; nothing is reported, children are not asked.
  bool onTouchUpXY(float touchX, float touchY) override;

private:
  bool contains(float touchX, float touchY) const;
};
