#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LevelLayout.h"

// The words a teaching level shows, taken from the game's string table in
// every language the table has: a level file names a language for each
// tutorial text, so a text is written once for every language, each copy in
// the same place (the game shows the copy of the player's language).
class TutorialTexts {
public:
  // The strings a teaching level may show, by their names in the table.
  static constexpr const char* kCut = "TUTORIAL_CUT";
  static constexpr const char* kTiming = "TUTORIAL_TIMING";
  static constexpr const char* kStars = "TUTORIAL_STARS";
  static constexpr const char* kBubble = "TUTORIAL_BUBBLE";
  static constexpr const char* kLantern = "TUTORIAL_LANTERN";
  static constexpr const char* kRocket = "TUTORIAL_ROCKET";
  static constexpr const char* kWeight = "TUTORIAL_WEIGHT";
  static constexpr const char* kNight = "TUTORIAL_NIGHT";
  // By the lesson rules (BoxRules::kLessonRules): the swinging rope's words
  // say to cut as the candy swings towards the creature (it need not swing
  // over it), and the night's name the firefly jar the level draws.
  static constexpr const char* kTimingTowards = "TUTORIAL_TIMING_TOWARDS";
  static constexpr const char* kNightFirefly = "TUTORIAL_NIGHT_FIREFLY";
  // By the lesson rules the bouncers' lesson says what its cut does.
  static constexpr const char* kBouncer = "TUTORIAL_BOUNCER";

  // The texts of the string table game-strings.xml in `manifestFolder`
  // (with its translations); `error` says why none could be read.
  static TutorialTexts read(const std::string& manifestFolder);
  bool ready() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // The texts of the string in each language, in the table's order; empty
  // when the table has no such string.
  std::vector<std::pair<std::string, std::string>> texts(const std::string& name) const;

  // Writes the string at (x, y) (the top left corner of its box, its lines
  // centred across `width` base units), once for every language, before the
  // creature; shown at once, or when the level's tutorial step `special`
  // happens.
  void add(LevelLayout& layout, const std::string& name, int x, int y, int width,
           int special = 0) const;

private:
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> texts_;
  std::string error_;
};
