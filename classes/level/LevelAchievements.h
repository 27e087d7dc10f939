#pragma once

#include <initializer_list>
#include <string>

// The saved counters of what players do in levels (candies lost, bubbles
// popped, spiders knocked off, ...) and the achievements they unlock.
class LevelAchievements {
public:
  // An achievement unlocked when a counter reaches `threshold`: its
  // identifier is the application's identifier followed by `suffix`, its
  // shown name the quoted title and the achievements' common word.
  struct Achievement {
    int threshold;
    const char* suffix;
    const char* title;
  };

  // Adds 1 to the saved counter under `key` and saves it at once; reports
  // every achievement whose threshold the counter crossed (old value below,
  // new one at or above). Answers the new value.
  static int count(const std::string& key, std::initializer_list<Achievement> achievements);
  // Reports one achievement.
  static void report(const Achievement& achievement);

  LevelAchievements() = delete;
};
