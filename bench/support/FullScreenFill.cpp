/*
 * Draws one textured rectangle over a window, as a baseline for the cost of a frame. The
 * constructor starts SDL video, opens the window and an OpenGL ES 1.1 context, and uploads the
 * texture once; frame() then only binds and draws it. Each step of the setup depends on the one
 * before, and a failure leaves error_ set and the later members empty, which the destructor
 * checks. frame() may be called only when ready() is true.
 */
#include "bench/support/FullScreenFill.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

FullScreenFill::FullScreenFill(int width, int height) : width_(width), height_(height) {
  // Remembered so that the destructor gives back the video subsystem only if it was obtained. SDL
  // counts these starts, so another user in the process keeps its own.
  videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!videoStarted_) {
    error_ = SDL_GetError();
    return;
  }
  // GL attributes are shared by the whole process, and values set for another window would
  // otherwise carry over to this one.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow("gulpo_minimal_gles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_OPENGL);
  // A failed window also leaves the context null, so the single check below covers both.
  context_ = window_ != nullptr ? SDL_GL_CreateContext(window_) : nullptr;
  if (context_ == nullptr) {
    error_ = SDL_GetError();
    return;
  }
  // With no wait for the display's refresh, a frame's time is its work and not the refresh
  // interval.
  SDL_GL_SetSwapInterval(0);
  uploadPicture();
}

FullScreenFill::~FullScreenFill() {
  if (context_ != nullptr) {
    // The texture belongs to this context, which must be current for the delete to reach it. The
    // context then goes before its window.
    SDL_GL_MakeCurrent(window_, context_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A picture with something in every pixel (a gradient), so that nothing in
// the driver can take a shortcut over a plain colour.
void FullScreenFill::uploadPicture() {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      std::uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width_) + x) * 4];
      // The casts wrap at 256, so x = 300 stores 44 and the gradient repeats across wide windows.
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(x + y);
      p[3] = 255;
    }
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The default minifying filter needs mipmaps, and only level 0 is uploaded; without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
}

void FullScreenFill::frame() {
  SDL_GL_MakeCurrent(window_, context_);
  static const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  // The rows are uploaded top first, so v = 0 belongs to the upper corners: the lower left corner
  // (-1, -1) takes (0, 1).
  static const GLfloat texCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
  glViewport(0, 0, width_, height_);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, corners);
  glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glFinish();
  SDL_GL_SwapWindow(window_);
}
