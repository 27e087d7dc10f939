#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/DeviceProfile.h"

// What the command line asks of a run. Options for tests and demos only:
// none of them changes how the game plays.
struct LaunchOptions {
  const DeviceProfile* device = &DeviceProfile::defaultProfile();
  std::string dataDir;     // empty: the usual data folder
  int frames = 0;          // quit after this many frames; 0: run until asked to quit
  bool fixedStep = false;  // every frame advances exactly 1/60 s, as fast as possible
  std::string screenshot;  // PNG file to write the last frame to; empty: none
  std::string resources;   // empty: the resources beside the executable
  // The level to open at once, box and level counted from 1; 0: none.
  int levelPack = 0;
  int levelNumber = 0;
  // A hint file ("hint_pBB_lLL_S.dat") the level of --level plays through,
  // the run ending with the level's outcome; empty: none.
  std::string replay;
  // Development: open the level list of the development level server
  // (configuration entry "map_picker_url") instead of the main menu.
  bool mapPicker = false;
  bool help = false;
  // A scripted mouse swipe: pressed at swipeFrame at swipeFrom, dragged in
  // even steps over the next frames to swipeTo, then lifted (picture
  // coordinates, as the window reports the mouse). swipeFrame 0: none.
  int swipeFrame = 0;
  std::array<int, 2> swipeFrom{};
  std::array<int, 2> swipeTo{};
};

// The options, or the reason the command line was not understood.
struct ParsedLaunchOptions {
  LaunchOptions options;
  std::string error;  // empty when every argument was understood
};

// Reads the arguments that follow the program name. Options take their value
// as the next argument or after "=" (--frames 30, --frames=30); --level takes
// two values as the next two arguments (--level 1 5); --replay needs --level. The error names the
// offending argument; printing it is up to the caller.
ParsedLaunchOptions parseLaunchOptions(const std::vector<std::string>& args);

// The help text: one line per option.
std::string launchUsage();
