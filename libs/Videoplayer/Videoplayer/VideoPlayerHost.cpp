/*
 * Keeps one borrowed pointer to the installed host and falls back to a shared do-nothing host, so
 * callers need no null check.
 */
#include "Videoplayer/VideoPlayerHost.h"

namespace {

VideoPlayerHost*& installed() {
  static VideoPlayerHost* host = nullptr;
  return host;
}

}  // namespace

VideoPlayerHost& VideoPlayerHost::current() {
  static VideoPlayerHost nothing;
  return installed() != nullptr ? *installed() : nothing;
}

void VideoPlayerHost::install(VideoPlayerHost* host) { installed() = host; }
