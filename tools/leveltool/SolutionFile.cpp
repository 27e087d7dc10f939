/*
 * Turns a box's records into text and back. Each writer puts a block of "#" lines first, which the
 * readers skip, so the explanation travels with the file and can be reworded without touching the
 * parsing. The readers differ in how strict they are: a recipe with one bad word is refused whole,
 * a bad solution line is reported and skipped, and a metrics line that does not begin with a
 * number is passed over in silence. The functions keep no state and open no files; callers read
 * and write the text themselves under the names given here.
 */
#include "SolutionFile.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

std::string SolutionFile::solutionsName(int box) { return std::to_string(box) + ".txt"; }

std::string SolutionFile::metricsName(int box) { return std::to_string(box) + "-metrics.txt"; }

std::string SolutionFile::recipeName(int box) { return std::to_string(box) + "-recipe.txt"; }

namespace {

// A number as the recipe writes it: "9.2", "3".
std::string numberText(float value) {
  // A stream writes 9.2 as "9.2" and 3 as "3", where std::to_string would give "9.200000" and
  // "3.000000". It keeps six significant digits, so a longer fraction is rounded in the recipe.
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

// Builds the one line of values first, then the "#" lines that explain it. The first three words
// are written for every recipe because readRecipe asks for them. For seed 5, 40 seeds and 25
// levels, with the rest at their defaults, the line is "seed=5 seeds=40 levels=25".
std::string SolutionFile::recipeText(int box, const Recipe& recipe) {
  std::string values = "seed=" + std::to_string(recipe.seed) +
                       " seeds=" + std::to_string(recipe.seeds) +
                       " levels=" + std::to_string(recipe.levels);
  if (recipe.insist > 0) values += " insist=" + std::to_string(recipe.insist);
  if (recipe.target > 0) values += " target=" + numberText(recipe.target);
  // Left out only when it equals kChoice, the value a fresh Recipe starts with, so a recipe
  // without the word reads back the same. Changing kChoice would change what such recipes mean.
  if (recipe.choice != kChoice) values += " choice=" + numberText(recipe.choice);
  if (recipe.rules > 0) values += " rules=" + std::to_string(recipe.rules);
  // The sentences about insist and choice appear only when those words can be on the value line.
  // Each line of prose has to start with "#", or readRecipe would take it for the values.
  return "# Box " + std::to_string(box) +
         ": how the level tool made it. `gulpo-leveltool generate " + std::to_string(box) +
         "` reads this\n"
         "# and makes the same levels, records and hints again: from the seed on, at most\n"
         "# seeds seeds, levels levels" +
         (recipe.insist > 0 ? ", and insist layouts for a seed that brings an earlier box\n"
                              "# still missing once the choice is full.\n"
                            : std::string(".\n")) +
         (recipe.target > 0 || recipe.choice != kChoice
              ? "# Its puzzle levels are chosen from choice times as many levels found, so\n"
                "# that (with enough hard ones) its median difficulty is the target.\n"
              : std::string()) +
         values + "\n";
}

// The first line that is neither empty nor a comment decides the result: it is either returned as
// the recipe or refused, and later lines are not looked at. A text with no such line gives
// nullopt.
std::optional<SolutionFile::Recipe> SolutionFile::readRecipe(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    // "key=value" words; seed, seeds and levels must be there.
    Recipe recipe;
    std::istringstream words(line);
    std::string word;
    int known = 0;
    while (words >> word) {
      const size_t equals = word.find('=');
      if (equals == std::string::npos) return std::nullopt;
      const std::string key = word.substr(0, equals);
      // Points into `word`, so it and `end` hold only until the next word is read.
      const char* value = word.c_str() + equals + 1;
      // Stays null when no branch below knows the key, which is how the check after them refuses
      // an unknown word.
      char* end = nullptr;
      if (key == "seed") {
        recipe.seed = static_cast<uint32_t>(std::strtoul(value, &end, 10));
        ++known;
      } else if (key == "seeds" || key == "levels" || key == "insist" || key == "rules") {
        // The chain of conditions picks the field itself, not its value, so the number is assigned
        // straight to it.
        const long number = std::strtol(value, &end, 10);
        (key == "seeds"    ? recipe.seeds
         : key == "levels" ? recipe.levels
         : key == "insist" ? recipe.insist
                           : recipe.rules) = static_cast<int>(number);
        // insist and rules may be missing, so they do not count towards the three required words.
        known += key == "insist" || key == "rules" ? 0 : 1;
      } else if (key == "target" || key == "choice") {
        (key == "target" ? recipe.target : recipe.choice) = std::strtof(value, &end);
      }
      // Refuses three cases: an unknown key (`end` still null), an empty value such as "seeds="
      // (`end` has not moved) and trailing characters such as "12x" (`end` stops at the x).
      if (end == nullptr || end == value || *end != '\0') return std::nullopt;
    }
    // "seeds=40 levels=25" gives a count of 2 and is refused for its missing seed. The target and
    // choice are tested as !(x >= limit) because strtof also reads "nan", for which every
    // comparison is false: written as x < limit, the test would let it through.
    if (known != 3 || recipe.seeds < 1 || recipe.levels < 1 || recipe.levels > 25 ||
        recipe.insist < 0 || recipe.insist > kMostInsist || recipe.rules < 0 ||
        !(recipe.target >= 0) || recipe.target > kMostTarget || !(recipe.choice >= 1) ||
        recipe.choice > kMostChoice) {
      return std::nullopt;
    }
    return recipe;
  }
  return std::nullopt;
}

// Reads lines such as "7 cut0@30": the number, then the rest of the line as an action list. A bad
// line costs only itself; the levels round it are still returned.
std::map<int, std::vector<LevelAction>> SolutionFile::readSolutions(
    const std::string& text, std::vector<std::string>& errors) {
  std::map<int, std::vector<LevelAction>> solutions;
  std::istringstream lines(text);
  std::string line;
  // Counts comments and empty lines too, so the number in an error is the line's place in the
  // file.
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int level = 0;
    std::string rest;
    // A line that does not start with a number gets level 0, which the range check below turns
    // into an error.
    if (!(words >> level)) level = 0;
    std::getline(words, rest);
    const std::optional<std::vector<LevelAction>> actions = LevelAction::parseList(rest);
    // When a level appears twice the first line stands and the second goes to the errors.
    if (level < 1 || level > 25 || !actions || solutions.count(level) != 0) {
      errors.push_back("line " + std::to_string(number) + ": " + line);
      continue;
    }
    solutions[level] = *actions;
  }
  return solutions;
}

// Writes the entries in the order given, without sorting them or checking for duplicates, and
// leaves their metrics unused. The action words explained in the heading are prose only:
// LevelAction writes and parses the real ones, so a new kind of action needs a line here as well.
std::string SolutionFile::solutionsText(int box, const std::vector<Entry>& entries) {
  std::string text =
      "# Box " + std::to_string(box) +
      ": the actions that win each level with all its stars, written by the level\n"
      "# tool (gulpo-leveltool) and replayed by the tests. A line is the level's number\n"
      "# and its actions in order, each at a frame of the level's fixed step of 0.016 s\n"
      "# (frame 0 is the first step after the level is built):\n"
      "#   cutH@F   cut the rope of hook H (the H-th grab element, from 0) with a stroke\n"
      "#            across its middle, or across the segment nearest the middle whose\n"
      "#            stroke crosses no other rope (if none, the middle's cuts both)\n"
      "#   pop@F    pop the bubble that holds the candy (a tap on the candy)\n"
      "#   pumpP@F  blow pump P (the P-th pump element, from 0)\n"
      "#   beltB:D@F         drag belt B (the B-th transporter element) by D along itself\n"
      "#   heliH:X,Y@F       drag helicopter hook H to the point X,Y\n"
      "#   discC:A@F         turn disc C (the C-th rotatedCircle) by its handle A degrees\n"
      "#   (a drag lasts 20 frames from F)\n"
      "#   ghostG@F     tap ghost G (the G-th ghost element, from 0): its next form\n"
      "#   tubeT@F      tap the valve of steam tube T: its next steam strength\n"
      "#   lanternL@F   tap lantern L: the candy inside comes out of it\n"
      "#   slideH:D@F  drag sliding hook H along its track to D pixels from the track's start\n"
      "#   wheelH:U@F  turn wheel hook H to wind U units of rope out (in when U is negative)\n"
      "#   spikesS@F   press the button of spike bar S (the S-th spike element, from 0)\n"
      "#   gravity@F   tap the gravity switch\n"
      "#   unload@F    tap the candy: it drops one weight it carries\n"
      "#   mouse@F     tap the mouse of the box gaps: it lets go of the candy it holds\n";
  for (const Entry& entry : entries) {
    text += std::to_string(entry.level) + " " + LevelAction::listText(entry.actions) + "\n";
  }
  return text;
}

// Looks for "insisted" as a whole word anywhere after the level number, so its place in the line
// does not matter.
std::set<int> SolutionFile::readInsisted(const std::string& metricsText) {
  std::set<int> insisted;
  std::istringstream lines(metricsText);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    int level = 0;
    if (line.empty() || line[0] == '#' || !(words >> level)) continue;
    std::string word;
    while (words >> word) {
      if (word == "insisted") insisted.insert(level);
    }
  }
  return insisted;
}

// The map holds the whole word, "seed=12" and not "12", so a caller who wants the number must cut
// the prefix off. A level whose line has no such word is missing from the map.
std::map<int, std::string> SolutionFile::readSeeds(const std::string& metricsText) {
  std::map<int, std::string> seeds;
  std::istringstream lines(metricsText);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int level = 0;
    if (!(words >> level)) continue;
    std::string word;
    while (words >> word) {
      // The "=" in the prefix keeps a word like "seeds=40" from matching. If a level has several
      // seed words, the last one read stays.
      if (word.rfind("seed=", 0) == 0) seeds[level] = word;
    }
  }
  return seeds;
}

// Puts each entry's metrics text after its level number unchanged, so readSeeds and readInsisted
// find their words only if the caller placed them in that text.
std::string SolutionFile::metricsText(int box, const std::vector<Entry>& entries) {
  std::string text =
      "# Box " + std::to_string(box) +
      ": how demanding each level is, written by the level tool (gulpo-leveltool).\n"
      "# length: actions of the solution; decoys: objects a player could work that the\n"
      "# solution leaves alone; order: neighbouring actions that must come in their\n"
      "# order; window: the narrowest span (seconds) one of them can be moved across\n"
      "# and still win with every star; random: the share of 100 random players that\n"
      "# win; frames: steps until the creature eats; difficulty: the measure the\n"
      "# levels rise by (LevelMetrics); seed: the seed the level was made from.\n";
  for (const Entry& entry : entries) {
    text += std::to_string(entry.level) + " " + entry.metrics + "\n";
  }
  return text;
}
