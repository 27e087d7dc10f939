/*
 * Judges SDL's video driver in two cases: with none requested, a driver without a screen is
 * refused; with one requested, only a failed start is.
 */
#include "platform/DisplayCheck.h"

namespace {

bool drawsNowhere(std::string_view driver) {
  return driver.empty() || driver == "offscreen" || driver == "dummy";
}

}  // namespace

std::string checkDisplay(std::string_view requestedDriver, std::string_view chosenDriver,
                         std::string_view initError) {
  if (requestedDriver.empty()) {
    return drawsNowhere(chosenDriver)
               ? "gulpo: no display to open a window on; to run without one, set "
                 "SDL_VIDEODRIVER=offscreen"
               : "";
  }
  // A requested driver passes once it has started, so asking for "offscreen" is accepted.
  if (chosenDriver.empty()) {
    return "gulpo: SDL could not start the video driver '" + std::string(requestedDriver) +
           "': " + std::string(initError);
  }
  return "";
}
