// Preloaded (LD_PRELOAD) into a program whose start-up the benchmarks
// measure as a whole process. At the program's first SDL_GL_SwapWindow it
// finishes the frame (under the offscreen driver a swap alone renders
// nothing), presents it, writes the monotonic clock in nanoseconds (8 bytes)
// to the file descriptor named by GULPO_FIRST_FRAME_FD and ends the process
// at once, so that nothing after the first frame is counted. Without that
// variable it only passes the call on.
#include <GLES/gl.h>
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static const Swap swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  const char* fd = std::getenv("GULPO_FIRST_FRAME_FD");
  if (fd != nullptr) {
    glFinish();
  }
  if (swap != nullptr) {
    swap(window);
  }
  if (fd == nullptr) {
    return;
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::int64_t nanoseconds = std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
  const ssize_t written = write(std::atoi(fd), &nanoseconds, sizeof nanoseconds);
  _exit(written == sizeof nanoseconds ? 0 : 3);
}
