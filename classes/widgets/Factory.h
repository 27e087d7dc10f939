#pragma once

#include "tillerkit/base/Object.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/GenericButton.h"

// Stock widgets built from atlas quads for the booster popups and the
// cartoon screens: image buttons, the round popup button, mirrored images,
// full-screen backgrounds and the cartoon screens' back button. A picture
// missing from the resources is reported and leaves an empty element.
class Factory : public Object {
public:
  // The cartoon screens' back button (gallery quads 24 and 25) where the
  // artist put it, 176 lower on the tall screen; id 0 and no delegate yet.
  static Ref<GenericButton> createBackButton();
  // An image button of the two quads, id 0 and no delegate.
  static Ref<GenericButton> createButtonWithResQuad1Quad2(int res, int quad1, int quad2);
  // An image button of the two quads centred in the button; with scale the
  // pressed picture is 1.2 times larger. The touch zone is 10 larger on
  // every side.
  static Ref<GenericButton> createButtonWithImageQuad1Quad2ScaleIDDelegate(
      int res, int quad1, int quad2, bool scale, int buttonID, ButtonDelegate* delegate);
  // A round popup button: backings quad - 1 (up) and quad - 2 (down), each
  // with the icon where the artist put it.
  static Ref<GenericButton> createRoundPopupButtonWithResQuadIDDelegate(int res, int quad,
                                                                        int buttonID,
                                                                        ButtonDelegate* delegate);
  // The quad as the top-left quarter of a picture mirrored into the other
  // three; twice the quad's width and height.
  static Ref<BaseElement> createImageWithQuarterQuad(int res, int quad);
  // The quad as the left half of a picture mirrored into the right half.
  static Ref<BaseElement> createImageWithLeftPartQuad(int res, int quad);
  // The quad stretched over the screen, under a dark tiled pattern unless
  // the pattern quad is -1.
  static Ref<BaseElement> createBackgroundWithResQuadPattern(int res, int quad, int pattern);
};
