#pragma once

#include <optional>
#include <string>
#include <vector>

// One thing the player does in a level, at a frame of the fixed step (frame
// 0 is the first step after the build): cut the rope of the hook of that
// index in the level's hooks, pop the bubble that holds the candy (a tap on
// the candy), or blow the pump of that index.
// A drag is a gesture over a few frames from the frame on: drag the manual
// belt of that index in the level's belts along itself by a distance, drag
// the helicopter hook of that index in the hooks to a point, turn the disc of
// that index by an angle (degrees, positive clockwise on screen). A tap
// on the ghost, the steam tube's valve or the lantern of that index.
// Puzzle and gravity actions: drag a sliding hook to a place on its track
// (base pixels from the track's start), turn a wheel hook (rope units wound
// out, or in when negative), press the button of the spike bar of that
// index in the level's spikes, tap the gravity switch. An unload is a tap
// on the candy that drops one weight it carries. A tap on the mouse of the
// box gaps lets go of the candy it holds. A swipe is one stroke across the
// ropes of several hooks at once (their indexes its values), as a player's
// long swipe or zig-zag cuts them: one gesture. A stroke is a finger drawn
// along level points (straight or zig-zag) over a number of frames, whatever
// it meets: the gestures of a player who does not look.
struct LevelAction {
  enum class Kind {
    Cut,
    Pop,
    Pump,
    Belt,
    Helicopter,
    Disc,
    Ghost,
    Tube,
    Lantern,
    Slide,
    Wheel,
    Spikes,
    Gravity,
    Unload,
    Mouse,
    Swipe,
    Stroke
  };

  Kind kind = Kind::Cut;
  int index = 0;  // the hook or pump; 0 for a pop
  int frame = 0;
  // A drag's amounts in base units: the belt's distance, the helicopter's
  // point (x, y), the disc's angle, the slide's place, the wheel's turn; the
  // hooks a swipe crosses; a stroke's frames, then its points (x, y, ...).
  std::vector<int> values = {};

  bool operator==(const LevelAction&) const = default;

  // "cut0@31", "pop@120", "pump1@40", "belt0:-60@90", "heli2:200,140@30", "disc0:90@12",
  // "ghost0@12", "tube1@60", "lantern1@200", "slide2:40@31", "wheel0:-30@60", "spikes1@90",
  // "gravity@45", "unload@70", "mouse@150", "swipe:0,2@40", "stroke:4,5,200,315,200@40".
  std::string text() const;
  static std::optional<LevelAction> parse(const std::string& word);

  // Space-separated actions in frame order; nullopt when a word is not an action.
  static std::string listText(const std::vector<LevelAction>& actions);
  static std::optional<std::vector<LevelAction>> parseList(const std::string& text);
  // The hooks whose ropes the actions before that frame cut, one by one or
  // in a swipe, in order (all of them when the frame is negative).
  static std::vector<int> cutHooks(const std::vector<LevelAction>& actions, int before = -1);
};
