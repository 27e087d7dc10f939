#pragma once

#include <string>

// Keys of the saved progress that the preferences and the cloud save share.

// Per-level keys: the prefix, then the box and the level joined by "_"
// (the score of box 3, level 12 is "SCORE_3_12").
namespace LevelProgressKeys {

inline constexpr const char* SCORE = "SCORE_";
inline constexpr const char* STARS = "STARS_";
inline constexpr const char* UNLOCKED = "UNLOCKED_";
inline constexpr const char* ATTEMPTS = "ATTEMPTS_";
inline constexpr const char* WINS = "WINS_";
inline constexpr const char* BLUE_STAR = "BLUE_STAR_";
inline constexpr const char* HINT_USED = "PREFS_HINT_USED_";

inline std::string key(const char* prefix, int pack, int level) {
  return prefix + std::to_string(pack) + "_" + std::to_string(level);
}

}  // namespace LevelProgressKeys

// Other keys that the preferences and the cloud save share.
namespace SavedKeys {

inline constexpr const char* DRAWINGS = "DRAWINGS_";
inline constexpr const char* APP_VERSION = "PREFS_APP_VERSION";
inline constexpr const char* SUPERPOWERS_TUTORIAL_SHOWN = "PREFS_SUPERPOWERS_TUTORIAL_SHOWN";
inline constexpr const char* MAGNET_TUTORIAL_SHOWED = "PREFS_MAGNET_TUTORIAL_SHOWED";
inline constexpr const char* SUPERPOWERS_COUNT = "PREFS_SUPERPOWERS_COUNT";
inline constexpr const char* SUPERPOWERS_COUNT_HASH = "PREFS_SUPERPOWERS_COUNT_HASH";
inline constexpr const char* SUPERPOWERS_USED = "PREFS_SUPERPOWERS_USED";
inline constexpr const char* HINTS_COUNT = "PREFS_HINTS_COUNT";
inline constexpr const char* CANDYMAGNET_COUNT = "PREFS_CANDYMAGNET_COUNT";

// A prefix followed by one number ("DRAWINGS_3", "UNLOCKED_SEASON_1").
inline std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace SavedKeys

// The level scene's achievement counters (integers, 0 when missing).
namespace AchievementCounterKeys {

inline constexpr const char* ROPES_CUT = "PREFS_ROPES_CUT";
inline constexpr const char* BUBBLES_POPPED = "PREFS_BUBBLES_POPPED";
inline constexpr const char* SPIDERS_BUSTED = "PREFS_SPIDERS_BUSTED";
inline constexpr const char* CANDIES_LOST = "PREFS_CANDIES_LOST";
inline constexpr const char* CANDIES_UNITED = "PREFS_CANDIES_UNITED";
inline constexpr const char* SOCKS_USED = "PREFS_SOCKS_USED";

inline constexpr const char* ALL[] = {ROPES_CUT,    BUBBLES_POPPED, SPIDERS_BUSTED,
                                      CANDIES_LOST, CANDIES_UNITED, SOCKS_USED};

}  // namespace AchievementCounterKeys
