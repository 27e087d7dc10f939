#pragma once

#include <string>
#include <string_view>

// Decides, once SDL's video has been started, whether the program can go on
// with the video driver it got.
//
// requestedDriver: $SDL_VIDEODRIVER ("" when unset). chosenDriver: the driver
// SDL started ("" when starting video failed, with initError saying why).
//
// SDL quietly falls back to a driver without a screen ("offscreen", "dummy")
// when there is no display. A run that did not ask for that would show
// nothing and look hung, so it is refused with one plain line saying how to
// run without a display. Answers that line, or "" when the run may go on.
std::string checkDisplay(std::string_view requestedDriver, std::string_view chosenDriver,
                         std::string_view initError);
