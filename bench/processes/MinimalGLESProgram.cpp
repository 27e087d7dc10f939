// The least an SDL program with an OpenGL ES 1.1 window does to show a
// picture: start SDL's video, open a window of the given size with an ES 1.1
// context, upload one picture of the window's size as a texture and draw it
// over the window, once a frame, for the given number of frames (1 when not
// given). The whole-process benchmarks measure the game against it.
//
//   gulpo_minimal_gles WIDTH HEIGHT [FRAMES]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "bench/support/FullScreenFill.h"

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 640;
  const int height = argc > 2 ? std::atoi(argv[2]) : 960;
  const int frames = argc > 3 ? std::atoi(argv[3]) : 1;
  int status = 0;
  {
    FullScreenFill fill(width, height);
    if (!fill.ready()) {
      std::fprintf(stderr, "gulpo_minimal_gles: %s\n", fill.error().c_str());
      status = 1;
    }
    for (int i = 0; fill.ready() && i < frames; ++i) fill.frame();
  }
  SDL_Quit();
  return status;
}
