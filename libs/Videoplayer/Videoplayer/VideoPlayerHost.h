#pragma once

#include <string>

#include "platform/PlistValue.h"

// What the cartoon services ask of the game around them: its music, its
// click and its analytics. The game installs its side at start; until then
// these do nothing.
class VideoPlayerHost {
public:
  virtual ~VideoPlayerHost() = default;

  // The menu music (when the player screen closes).
  virtual void playMenuMusic() {}
  virtual void stopMusic() {}
  // The button click.
  virtual void playTapSound() {}
  virtual void logEvent(const std::string& /*name*/, const PlistValue::Dictionary& /*parameters*/) {
  }

  // The installed host (a do-nothing one when none is).
  static VideoPlayerHost& current();
  // Not owned; null goes back to the do-nothing host.
  static void install(VideoPlayerHost* host);
};
