#pragma once

#include <string>

// Starts the desktop's URL opener for one URL. The program runs directly
// (posix_spawnp) with the URL as its only argument, never through a shell,
// and is reaped in the background. The caller checks the URL first. Tests
// install an opener of their own to see what would have been opened.
class URLOpener {
public:
  virtual ~URLOpener() = default;

  // Whether the program could be started.
  virtual bool open(const std::string& program, const std::string& url);

  // The installed opener (the spawning one when none is).
  static URLOpener& current();
  // Not owned; null goes back to the spawning opener.
  static void install(URLOpener* opener);
};
