#pragma once

class Drawing;

// What a hidden drawing tells the level that holds it.
class DrawingDelegate {
public:
  virtual ~DrawingDelegate() = default;

  virtual void drawingShowing(Drawing* /*drawing*/) {}
  // The drawing's pop-up has closed.
  virtual void drawingHidden(Drawing* /*drawing*/) {}
};
