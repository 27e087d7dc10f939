#pragma once

// Elements of the launched game drawn by themselves on real pixels: the
// canvas (or a part of it) cleared to a plain grey, the drawing, and the
// rows of the picture that hold ink (pixels off the grey).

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

// A part of the screen, in pixels from its top-left corner.
struct ScreenArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

inline ScreenArea wholeCanvas() {
  GLCanvas* canvas = Application::sharedCanvas();
  return ScreenArea{0, 0, canvas->backingWidth(), canvas->backingHeight()};
}

// Draws into the canvas inside `area` alone: GL's scissor box keeps every
// pixel outside it untouched (the software driver then draws only there).
inline void drawOnCanvas(const std::function<void()>& draw, const ScreenArea& area) {
  GLCanvas* canvas = Application::sharedCanvas();
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, canvas->viewFramebuffer());
  gl().enable(GL_SCISSOR_TEST);
  gl().scissor(area.left, canvas->backingHeight() - area.top - area.height, area.width,
               area.height);
  draw();
  gl().disable(GL_SCISSOR_TEST);
}

// Places the elements `draw` draws as a frame would, on real GL (a layout
// against the GL recorder would leave the textures it uploads unusable),
// drawing nothing: the scissor box is empty.
inline void layOutOnCanvas(const std::function<void()>& draw) { drawOnCanvas(draw, ScreenArea{}); }

// What `draw` draws over a grey canvas, only inside `area` (the whole canvas
// by default), in the context a frame of the game has left current, with the
// elements where the last drawing placed them; the picture is the area's.
inline RgbaImage drawnInArea(const std::function<void()>& draw,
                             const ScreenArea& area = wholeCanvas()) {
  drawOnCanvas(
      [&] {
        gl().clearColor(0.5f, 0.5f, 0.5f, 1);
        gl().clear(GL_COLOR_BUFFER_BIT);
        gl().enable(GL_TEXTURE_2D);
        gl().enable(GL_BLEND);
        gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl().color4f(1, 1, 1, 1);
        draw();
      },
      area);
  RgbaImage image(area.width, area.height);
  if (image.empty()) return image;
  GLint alignment = 4;
  gl().getIntegerv(GL_PACK_ALIGNMENT, &alignment);
  gl().pixelStorei(GL_PACK_ALIGNMENT, 1);
  gl().readPixels(area.left, Application::sharedCanvas()->backingHeight() - area.top - area.height,
                  area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  gl().pixelStorei(GL_PACK_ALIGNMENT, alignment);
  image.flipRows();  // GL reads the bottom row first
  return image;
}

// What `draw` draws over a grey canvas after `place` has drawn what places
// the elements.
inline RgbaImage drawnOnGrey(const std::function<void()>& place,
                             const std::function<void()>& draw) {
  layOutOnCanvas(place);
  return drawnInArea(draw);
}

// The same after a frame of the game.
inline RgbaImage drawnAlone(LaunchedGame& game, const std::function<void()>& place,
                            const std::function<void()>& draw) {
  game.frames(1);
  return drawnOnGrey(place, draw);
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
