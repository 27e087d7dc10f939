#pragma once

#include <optional>
#include <string>
#include <vector>

// One thing the player does in a level, at a frame of the fixed step (frame
// 0 is the first step after the build): cut the rope of the hook of that
// index in the level's hooks, pop the bubble that holds the candy (a tap on
// the candy), or blow the pump of that index; tap the ghost, the steam
// tube's valve or the lantern of that index.
struct LevelAction {
  enum class Kind {
    Cut,
    Pop,
    Pump,
    // Taps on the haunted, boiler and lamp boxes' objects.
    Ghost,
    Tube,
    Lantern,
  };

  Kind kind = Kind::Cut;
  int index = 0;  // the hook or pump; 0 for a pop
  int frame = 0;

  bool operator==(const LevelAction&) const = default;

  // "cut0@31", "pop@120", "pump1@40", "ghost0@12", "tube1@60", "lantern1@200".
  std::string text() const;
  static std::optional<LevelAction> parse(const std::string& word);

  // Space-separated actions in frame order; nullopt when a word is not an action.
  static std::string listText(const std::vector<LevelAction>& actions);
  static std::optional<std::vector<LevelAction>> parseList(const std::string& text);
};
