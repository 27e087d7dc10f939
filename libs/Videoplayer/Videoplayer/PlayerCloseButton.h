#pragma once

#include <optional>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/core/Touch.h"
#include "tillerkit/support/Texture2D.h"

// The player screen's close button: the picture "close_button.png" of the
// resource folder in the screen's top-right corner, at half its size times
// the device scale (the size of the game's own buttons on every device). A
// touch that goes down on it and comes up on it presses it; while it is
// hidden it is not drawn and takes no touch. Main thread only.
class PlayerCloseButton {
public:
  static constexpr const char* kPicture = "close_button.png";

  // Its box in the canvas's drawing units; empty when the picture is missing.
  Rectangle frame();
  // Expects the canvas's drawing state (blending with source alpha) and
  // leaves it so.
  void draw();
  // Follows the touches (canvas points); true when one came up on the button
  // after going down on it.
  bool pressedBy(const TouchSet& touches);
  void setVisible(bool visible);
  bool isVisible() const { return visible_; }

private:
  Texture2D* texture();

  Ref<Texture2D> texture_;
  bool loaded_ = false;
  bool visible_ = true;
  std::optional<int> slot_;  // the touch that went down on it
};
