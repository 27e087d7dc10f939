#pragma once

class Drawing;

// Told when a drawing's popup opens and when it has closed (the level that
// hides it, or the album).
class DrawingDelegate {
public:
  virtual ~DrawingDelegate() = default;

  virtual void drawingShowing(Drawing* /*drawing*/) {}
  virtual void drawingHidden(Drawing* /*drawing*/) {}
  // Picture 0 was found by visiting the social page.
  virtual void drawingFound(Drawing* /*drawing*/) {}
};
