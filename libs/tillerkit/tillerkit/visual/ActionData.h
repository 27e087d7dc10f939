#pragma once

#include <string>

// What an action key frame hands to BaseElement::handleAction: a name from the
// element's action vocabulary and two integer parameters.
struct ActionData {
  std::string actionName;
  int actionParam = 0;
  int actionSubParam = 0;
};

// The action names every element understands (the flags and the timeline id
// come from actionSubParam). Images add "ACTION_SET_DRAWQUAD".
inline constexpr const char* ACTION_SET_VISIBLE = "ACTION_SET_VISIBLE";
inline constexpr const char* ACTION_SET_UPDATEABLE = "ACTION_SET_UPDATEABLE";
inline constexpr const char* ACTION_SET_TOUCHABLE = "ACTION_SET_TOUCHABLE";
inline constexpr const char* ACTION_PLAY_TIMELINE = "ACTION_PLAY_TIMELINE";
inline constexpr const char* ACTION_PAUSE_TIMELINE = "ACTION_PAUSE_TIMELINE";
inline constexpr const char* ACTION_STOP_TIMELINE = "ACTION_STOP_TIMELINE";
inline constexpr const char* ACTION_JUMP_TO_TIMELINE_FRAME = "ACTION_JUMP_TO_TIMELINE_FRAME";
