#pragma once

#include "tillerkit/core/Touch.h"

// What a screen lays over the movie manager's movie in place of its
// skip-on-touch overlay (a player screen's close button): drawn over every
// frame of the movie, in the canvas's drawing units, and handed the movie's
// touches.
class MovieControls {
public:
  virtual ~MovieControls() = default;
  // Expects the canvas's drawing state and leaves it so.
  virtual void drawOverMovie() = 0;
  // Touches in canvas points, as the canvas gives them; the movie manager
  // passes them to nobody else.
  virtual void movieTouches(const TouchSet& touches) = 0;
};
