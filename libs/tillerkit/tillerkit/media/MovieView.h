#pragma once

#include <GLES/gl.h>

#include "tillerkit/base/FrameworkTypes.h"

// Where the movie player's view sits over the canvas: an upright box of
// `width` x `height` drawing units centred at `centre`.
struct MovieViewLayout {
  Vector centre;
  float width = 0;
  float height = 0;
};

// What the view shows: a picture in a texture.
struct MoviePicture {
  GLuint texture = 0;  // 0: nothing yet
  int width = 0;       // pixels
  int height = 0;
  float maxS = 0;  // texture coordinates of the picture's far corner
  float maxT = 0;
};

// The picture's rectangle inside a box of boxWidth x boxHeight whose origin
// is its top-left corner, for a MoviePlayer scaling mode.
Rectangle moviePictureRect(int scalingMode, float boxWidth, float boxHeight, int pictureWidth,
                           int pictureHeight);

// Draws the view: the picture placed by the scaling mode and black over the
// rest of the box, all at `opacity` (the view fades as one layer). Expects the canvas's drawing
// state (vertex and texture arrays on, texturing on, blending with source alpha) and leaves it so,
// with the colour back to opaque white.
void drawMovieView(const MovieViewLayout& layout, const MoviePicture& picture, int scalingMode,
                   float opacity);
