#pragma once

#include <optional>
#include <string>
#include <vector>

// One thing the player does in a level, at a frame of the fixed step (frame
// 0 is the first step after the build): cut the rope of the hook of that
// index in the level's hooks, pop the bubble that holds the candy (a tap on
// the candy), or blow the pump of that index.
// Puzzle and gravity actions are touch gestures the player makes: drag a
// sliding hook to a place on its track (`value`: base pixels from the
// track's start), turn a wheel hook (`value`: rope units wound out, or in
// when negative), press the button of the spike bar of that index in the
// level's spikes, tap the gravity switch.
struct LevelAction {
  enum class Kind { Cut, Pop, Pump, Slide, Wheel, Spikes, Gravity };

  Kind kind = Kind::Cut;
  int index = 0;  // the hook or pump; 0 for a pop
  int frame = 0;
  int value = 0;  // a slide's place or a wheel's turn; 0 for the other kinds

  bool operator==(const LevelAction&) const = default;

  // "cut0@31", "pop@120", "pump1@40", "slide2:40@31", "wheel0:-30@60",
  // "spikes1@90", "gravity@45".
  std::string text() const;
  static std::optional<LevelAction> parse(const std::string& word);

  // Space-separated actions in frame order; nullopt when a word is not an action.
  static std::string listText(const std::vector<LevelAction>& actions);
  static std::optional<std::vector<LevelAction>> parseList(const std::string& text);
};
