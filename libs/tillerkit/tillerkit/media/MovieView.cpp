/*
 * Fits a movie picture into the view's box and draws it with black around it. drawMovieView()
 * moves the GL origin to the box's top-left corner, so the rectangle from moviePictureRect()
 * serves both the bars and the image without further offsets. Nothing is kept between calls.
 */
#include "tillerkit/media/MovieView.h"

#include <algorithm>

#include "platform/gl/GLBackend.h"
#include "tillerkit/media/MoviePlayer.h"
#include "tillerkit/support/GLDrawer.h"

Rectangle moviePictureRect(int scalingMode, float boxWidth, float boxHeight, int pictureWidth,
                           int pictureHeight) {
  const float w = static_cast<float>(pictureWidth);
  const float h = static_cast<float>(pictureHeight);
  // A picture without a size takes the whole box, which also keeps the divisions below from
  // dividing by zero.
  if (w <= 0 || h <= 0 || scalingMode == MoviePlayer::SCALING_MODE_FILL) {
    return Rectangle{0, 0, boxWidth, boxHeight};
  }
  float scale = 1;
  if (scalingMode == MoviePlayer::SCALING_MODE_ASPECT_FIT) {
    // A 640x360 picture in a 480x320 box has the ratios 0.75 and 0.89. Fit takes 0.75: 480x270, 25
    // units down. Fill takes 0.89: 569x320, with x about -44, so it reaches past both sides.
    scale = std::min(boxWidth / w, boxHeight / h);
  } else if (scalingMode == MoviePlayer::SCALING_MODE_ASPECT_FILL) {
    scale = std::max(boxWidth / w, boxHeight / h);
  }
  const float shownWidth = w * scale;
  const float shownHeight = h * scale;
  return Rectangle{(boxWidth - shownWidth) / 2, (boxHeight - shownHeight) / 2, shownWidth,
                   shownHeight};
}

namespace {

// Black over the box around the picture. The view fades as one layer, so
// nothing is drawn twice: the bars only where the picture is not.
void drawBars(float width, float height, const Rectangle& picture, float opacity) {
  const RGBAColor black{0, 0, 0, opacity};
  // Clamping gives bars of no size where the picture reaches past the box. An empty rectangle puts
  // all four edges at 0, so the bottom bar alone blackens the whole box.
  const float left = std::clamp(picture.x, 0.0f, width);
  const float right = std::clamp(picture.x + picture.w, left, width);
  const float top = std::clamp(picture.y, 0.0f, height);
  const float bottom = std::clamp(picture.y + picture.h, top, height);
  const Rectangle bars[] = {{0, 0, width, top},
                            {0, bottom, width, height - bottom},
                            {0, top, left, bottom - top},
                            {right, top, width - right, bottom - top}};
  for (const Rectangle& bar : bars) {
    if (bar.w > 0 && bar.h > 0) drawSolidRectangle(bar.x, bar.y, bar.w, bar.h, black);
  }
}

}  // namespace

void drawMovieView(const MovieViewLayout& layout, const MoviePicture& picture, int scalingMode,
                   float opacity) {
  gl().pushMatrix();
  gl().translatef(layout.centre.x - layout.width / 2, layout.centre.y - layout.height / 2, 0);
  const bool shown = picture.texture != 0;
  const Rectangle r = shown ? moviePictureRect(scalingMode, layout.width, layout.height,
                                               picture.width, picture.height)
                            : Rectangle{};
  gl().disable(GL_TEXTURE_2D);
  drawBars(layout.width, layout.height, r, opacity);
  gl().enable(GL_TEXTURE_2D);
  if (shown) {
    gl().color4f(1, 1, 1, opacity);
    drawImage(picture.texture, makeQuad2D(0, 0, picture.maxS, picture.maxT), r.x, r.y, r.w, r.h);
  }
  gl().color4f(1, 1, 1, 1);
  gl().popMatrix();
}
