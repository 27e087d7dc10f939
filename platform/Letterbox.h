#pragma once

// Fits a picture into an area of another shape without distorting it: the
// picture is scaled as large as fits and centred, leaving bars on two sides.
// All sizes in pixels; positions measured from the area's top-left corner.
class Letterbox {
 public:
  struct Point {
    float x = 0.0f;
    float y = 0.0f;
  };
  struct Size {
    int width = 0;
    int height = 0;
  };

  Letterbox(Size picture, Size area);

  // Where the picture lands in the area.
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Distance from the area's bottom edge to the picture (GL counts rows up).
  int bottom() const { return area_.height - y_ - height_; }

  // A point of the area in picture pixels, clamped to the picture so that a
  // touch in the bars lands on the nearest edge.
  Point toPicture(Point inArea) const;

  // The size of a window showing the picture: the picture's own size, shrunk
  // (never enlarged) to fit within `fraction` of the screen.
  static Size windowSize(Size picture, Size screen, float fraction);

 private:
  Size picture_;
  Size area_;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
};
