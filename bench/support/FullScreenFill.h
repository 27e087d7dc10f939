#pragma once

#include <GLES/gl.h>

#include <string>

struct SDL_Window;

// The least frame an SDL + OpenGL ES 1.1 program shows: one picture of the
// window's size, uploaded once as a texture, drawn over the whole window
// each frame. It is the anchor that the game's frames, start-up and memory
// are measured against, as a process of its own (gulpo_minimal_gles) and
// inside the benchmark program (a window and context of its own beside the
// game's).
class FullScreenFill {
public:
  // Opens the window and its context (with SDL video started for it) and
  // uploads the picture; error() says what failed.
  FullScreenFill(int width, int height);
  ~FullScreenFill();
  FullScreenFill(const FullScreenFill&) = delete;
  FullScreenFill& operator=(const FullScreenFill&) = delete;

  bool ready() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Makes the context current, draws the picture over the whole window (it
  // is opaque: nothing needs clearing first),
  // finishes the drawing (under the offscreen driver a swap alone renders
  // nothing) and swaps.
  void frame();

private:
  void uploadPicture();

  int width_;
  int height_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GLuint texture_ = 0;
  std::string error_;
};
