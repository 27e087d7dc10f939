#pragma once

// Elements of the launched game drawn by themselves on real pixels: the
// canvas cleared to a plain grey, the drawing, and the rows of the picture
// that hold ink (pixels off the grey).

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "classes/app/LaunchedGame.h"
#include "platform/Window.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/GLCanvas.h"

// What `draw` draws over a grey canvas, after `place` has drawn what places
// the elements (a layout against the GL recorder would leave run-time glyphs
// without their textures), in the context a frame of the game has left
// current.
inline RgbaImage drawnOnGrey(LaunchedGame& game, const std::function<void()>& place,
                             const std::function<void()>& draw) {
  GLCanvas* canvas = Application::sharedCanvas();
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, canvas->viewFramebuffer());
  gl().disable(GL_SCISSOR_TEST);
  place();
  gl().clearColor(0.5f, 0.5f, 0.5f, 1);
  gl().clear(GL_COLOR_BUFFER_BIT);
  gl().enable(GL_TEXTURE_2D);
  gl().enable(GL_BLEND);
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl().color4f(1, 1, 1, 1);
  draw();
  return game.app().window()->readPixels(canvas->viewFramebuffer());
}

// The same after a frame of the game.
inline RgbaImage drawnAlone(LaunchedGame& game, const std::function<void()>& place,
                            const std::function<void()>& draw) {
  game.frames(1);
  return drawnOnGrey(game, place, draw);
}

// Whether each row of the picture holds ink.
inline std::vector<bool> inkRows(const RgbaImage& image) {
  std::vector<bool> rows(static_cast<size_t>(image.height), false);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width && !rows[static_cast<size_t>(y)]; ++x) {
      const std::uint8_t* p = image.at(x, y);
      rows[static_cast<size_t>(y)] =
          std::abs(p[0] - 128) > 24 || std::abs(p[1] - 128) > 24 || std::abs(p[2] - 128) > 24;
    }
  }
  return rows;
}
