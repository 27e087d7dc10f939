// gulpo-leveltool: makes and checks the game's levels in the headless level
// scene. Its manual is tools/leveltool/README.md.
//
//   gulpo-leveltool generate BOX [--seed N] [--seeds N] [--levels N] [--insist N]
//                                [--target T] [--choice C] [--skip LOG]
//                                [--folder DIR] [--hints DIR] [--resources DIR]
//     makes box BOX (1 to 17) from its recorded recipe (DIR/solutions/BOX-recipe.txt),
//     or from seeds N, N + 1, ... (at most --seeds, 3000 by default) when
//     --seed is given (--insist N: once the choice is full, only seeds that
//     bring back an earlier box still missing, N layouts each), checks every
//     level on every device (--target T: the puzzle levels chosen around
//     difficulty T, not the box's own; --choice C: from C times as many
//     levels found, 2 by default), and writes
//     DIR/BOX_L.xml, the box's records and recipe in DIR/solutions and its
//     hints on every device; the log of every seed goes to the standard output.
//     --skip LOG (again for more logs) passes over the puzzle seeds the log
//     of a `sift` names as refused: the same box, sooner.
//   gulpo-leveltool sift BOX --seed N --seeds N [--insist N [--boxes B,B] | --level L]
//                            [--folder DIR] [--resources DIR]
//     tries the box's puzzle levels of those seeds on the phone (with
//     --insist, the seeds that bring one of the earlier boxes given, or of
//     those the box must show, as an insisting generate tries them: every
//     second one and those the box before in DIR lacks) and logs
//     each, judged by the keep rules of the box's recipe in DIR (or those
//     of now), which its first line names; runs over parts of the seeds side
//     by side make the logs that `generate --skip` reads, and it refuses a
//     log sifted by other rules than the box's. --level L: the seeds of the
//     box's lesson L (a teaching level, from 1) instead.
//   gulpo-leveltool check BOX [--folder DIR] [--resources DIR] [--write]
//     judges the box's level files and their recorded solutions by the keep rules,
//     one line per level; --write rewrites the box's metrics record.
//   gulpo-leveltool hide BOX [--folder DIR] [--resources DIR]
//     hides the box's share of the 21 drawings in its level files.
//   gulpo-leveltool repair BOX [--folder DIR] [--resources DIR]
//     searches again the solution of every level of the box that its recorded
//     solution no longer wins with every star, that the keep rules refuse, or
//     that has an object in the top bar or a gap whose mouse reaches off the
//     screen (moved down or in first: only the moved values change in the file).
//   gulpo-leveltool order BOX [--folder DIR] [--hints DIR] [--resources DIR]
//     puts the box's puzzle levels back in order of rising difficulty.
//   gulpo-leveltool survey BOX|all [--device NAME] [--folder DIR] [--resources DIR]
//     measures the box's (every box's) levels as a player meets them: the
//     drop (one swipe through every rope the candy hangs on) tried every 10
//     frames of the first 5 s, stars in one column, night and light bulbs,
//     the teaching signs and words; a table row per box and the levels alike;
//     on the device named (the phone when none is).
//   gulpo-leveltool hints BOX|all [--level L] [--device NAME] [--folder DIR] [--hints DIR]
//                                 [--resources DIR]
//     records the hints of the box's levels (level L's alone when given; with
//     "all" every box made from a recipe) on the device (every device when
//     none is named).
//
// DIR is content/levels of the source tree by default (the hints
// content/hints), the resources are those the build made.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BoxCheck.h"
#include "BoxGenerator.h"
#include "BoxOrder.h"
#include "BoxRules.h"
#include "DeviceCheck.h"
#include "DrawingPlacer.h"
#include "FileText.h"
#include "HintRecorder.h"
#include "SetSurvey.h"
#include "SolutionRepair.h"
#include "TutorialTexts.h"

namespace {

struct Arguments {
  std::string mode;
  int box = 0;
  std::optional<uint32_t> seed;
  int levels = 25;
  int level = 0;
  int seeds = 0;  // 0: the mode's own number
  int insist = 0;
  float target = 0;
  float choice = SolutionFile::kChoice;
  std::vector<std::string> skip;
  std::set<int> boxes;  // sift's earlier boxes to insist on
  bool write = false;
  std::string folder = LEVELTOOL_LEVELS;
  std::string hints = LEVELTOOL_HINTS;
  std::string device;
  std::string resources = LEVELTOOL_RESOURCES;
};

bool parse(int argc, char** argv, Arguments& arguments) {
  if (argc < 3) return false;
  arguments.mode = argv[1];
  // Box 0: every box, for the modes that take "all".
  arguments.box = std::string(argv[2]) == "all" ? 0 : std::atoi(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--write") {
      arguments.write = true;
    } else if (option == "--seed" && hasValue) {
      arguments.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (option == "--seeds" && hasValue) {
      arguments.seeds = std::atoi(argv[++i]);
    } else if (option == "--boxes" && hasValue) {
      // "2,14": numbers apart by commas.
      for (const char* at = argv[++i]; *at != '\0';) {
        char* end = nullptr;
        const long box = std::strtol(at, &end, 10);
        if (end == at || box < 2 || box >= LayoutProposer::kLastBox) return false;
        arguments.boxes.insert(static_cast<int>(box));
        at = *end == ',' ? end + 1 : end;
      }
    } else if (option == "--skip" && hasValue) {
      arguments.skip.emplace_back(argv[++i]);
    } else if (option == "--target" && hasValue) {
      arguments.target = std::strtof(argv[++i], nullptr);
    } else if (option == "--choice" && hasValue) {
      arguments.choice = std::strtof(argv[++i], nullptr);
    } else if (option == "--insist" && hasValue) {
      arguments.insist = std::atoi(argv[++i]);
    } else if (option == "--levels" && hasValue) {
      arguments.levels = std::atoi(argv[++i]);
    } else if (option == "--level" && hasValue) {
      arguments.level = std::atoi(argv[++i]);
    } else if (option == "--folder" && hasValue) {
      arguments.folder = argv[++i];
    } else if (option == "--hints" && hasValue) {
      arguments.hints = argv[++i];
    } else if (option == "--device" && hasValue) {
      arguments.device = argv[++i];
    } else if (option == "--resources" && hasValue) {
      arguments.resources = argv[++i];
    } else {
      return false;
    }
  }
  const bool known = arguments.mode == "generate" || arguments.mode == "check" ||
                     arguments.mode == "hide" || arguments.mode == "repair" ||
                     arguments.mode == "hints" || arguments.mode == "order" ||
                     arguments.mode == "sift" || arguments.mode == "survey";
  const bool all =
      (arguments.mode == "hints" && arguments.level == 0) || arguments.mode == "survey";
  const int firstBox = all ? 0 : 1;
  return known && arguments.box >= firstBox && arguments.box <= LayoutProposer::kLastBox &&
         arguments.levels >= 1 && arguments.levels <= 25 && arguments.seeds >= 0 &&
         arguments.insist >= 0 && arguments.insist <= SolutionFile::kMostInsist &&
         arguments.target >= 0 && arguments.target <= SolutionFile::kMostTarget &&
         arguments.choice >= 1 && arguments.choice <= SolutionFile::kMostChoice &&
         arguments.level >= 0 && arguments.level <= 25;
}

// One launch of the game per device, one after the other.
int hints(const Arguments& arguments) {
  std::vector<std::string> devices = DeviceCheck::devices();
  if (!arguments.device.empty()) devices = {arguments.device};
  int missing = 0;
  for (const std::string& device : devices) {
    LevelPlayer player(arguments.resources, device);
    if (!player.ready()) {
      std::cerr << "cannot launch the game headless as " << device << ": " << player.error()
                << "\n";
      return 1;
    }
    std::cout << "device " << device << "\n";
    const int first = arguments.box == 0 ? 1 : arguments.box;
    const int last = arguments.box == 0 ? LayoutProposer::kLastBox : arguments.box;
    for (int box = first; box <= last; ++box) {
      // "all" is every box the tool made: a box without its recipe keeps
      // its hints, some of which win with fewer than every star.
      const std::optional<BoxGenerator::Options> recipe =
          BoxGenerator::recipe(box, arguments.folder);
      if (arguments.box == 0 && !recipe) {
        std::cout << "box " << box << " has no recipe: its hints stay as they are\n";
        continue;
      }
      // Its cuts shown as the rules it was made by ask.
      const int rules = BoxRules::madeBy(recipe ? recipe->rules : 0);
      HintRecorder recorder(player, device, std::cout,
                            {.shownCuts = rules >= BoxRules::kLessonRules});
      player.setBox(box);
      if (!recorder.recordBox(box, arguments.folder, arguments.hints, missing, arguments.level)) {
        std::cerr << "cannot write into " << arguments.hints << "\n";
        return 1;
      }
    }
  }
  std::cout << missing << " hints missing\n";
  return missing == 0 ? 0 : 1;
}

// The texts of the box's level files in the folder (those that exist).
std::vector<std::string> boxTexts(int box, const std::string& folder) {
  std::vector<std::string> texts;
  for (int level = 1; level <= 25; ++level) {
    const std::filesystem::path path = std::filesystem::path(folder) /
                                       (std::to_string(box) + "_" + std::to_string(level) + ".xml");
    if (std::filesystem::is_regular_file(path)) texts.push_back(readFile(path));
  }
  return texts;
}

// The level files of each box before `box` in the folder.
std::map<int, std::vector<std::string>> earlierBoxesTexts(int box, const std::string& folder) {
  std::map<int, std::vector<std::string>> texts;
  for (int other = 1; other < box; ++other) texts[other] = boxTexts(other, folder);
  return texts;
}

// What the box must bring back, by rules that ask it (BoxGenerator::dueBy).
std::map<std::string, int> dueOf(int box, int rules, const std::string& folder) {
  if (BoxRules::madeBy(rules) < BoxRules::kVarietyRules) return {};
  return BoxGenerator::dueBy(box, earlierBoxesTexts(box, folder));
}

// The level files of the boxes before `box` in the folder: a box is made
// after them and keeps clear of their levels, so that it comes again from
// its recipe whatever the boxes after it are made into.
std::vector<LevelLayout> earlierBoxesLevels(int box, const std::string& folder) {
  std::vector<LevelLayout> levels;
  for (const auto& [other, texts] : earlierBoxesTexts(box, folder)) {
    for (const std::string& text : texts) {
      const std::optional<LevelLayout> layout = LevelLayout::parse(text);
      if (layout) levels.push_back(*layout);
    }
  }
  return levels;
}

// Makes the box, hides its drawings and records its hints on every device.
int generate(const Arguments& arguments) {
  const TutorialTexts texts = TutorialTexts::read(LEVELTOOL_MANIFESTS);
  if (!texts.ready()) {
    std::cerr << "cannot read the tutorial texts: " << texts.error() << "\n";
    return 1;
  }
  std::optional<BoxGenerator::Options> options =
      arguments.seed ? std::nullopt : BoxGenerator::recipe(arguments.box, arguments.folder);
  if (!options) {
    options = BoxGenerator::Options{};
    options->box = arguments.box;
    options->firstSeed = arguments.seed.value_or(1);
    options->levels = arguments.levels;
    if (arguments.seeds > 0) options->mostSeeds = arguments.seeds;
    options->insist = arguments.insist;
    options->target = arguments.target;
    options->choice = arguments.choice;
  }
  options->lackedBefore =
      BoxGenerator::lackedBy(arguments.box, boxTexts(arguments.box - 1, arguments.folder));
  options->due = dueOf(arguments.box, options->rules, arguments.folder);
  BoxGenerator generator(arguments.resources, texts, std::cout);
  generator.avoid(earlierBoxesLevels(arguments.box, arguments.folder));
  for (const std::string& log : arguments.skip) {
    if (!std::filesystem::is_regular_file(log)) {
      std::cerr << "cannot read " << log << "\n";
      return 1;
    }
    BoxGenerator::Sifted sifted = BoxGenerator::refusedSeeds(readFile(log));
    // A seed refused by other keep rules may pass by the box's own.
    if (sifted.rules != 0 && sifted.rules != BoxRules::madeBy(options->rules)) {
      std::cerr << log << " was sifted by rules " << sifted.rules << ", box " << arguments.box
                << " is made by rules " << BoxRules::madeBy(options->rules) << "\n";
      return 1;
    }
    generator.skip(sifted.insist, std::move(sifted.refused));
    generator.skipLessons(std::move(sifted.refusedLessons));
  }
  const std::vector<GeneratedLevel> levels = generator.generate(*options);
  std::cout << levels.size() << " levels for box " << arguments.box << "\n";
  if (!BoxGenerator::write(*options, levels, arguments.folder)) {
    std::cerr << "cannot write into " << arguments.folder << "\n";
    return 1;
  }
  {
    LevelPlayer player(arguments.resources);
    player.setBox(arguments.box);
    if (!DrawingPlacer(player).hideInBox(arguments.box, arguments.folder, std::cout)) {
      std::cerr << "cannot write into " << arguments.folder << "\n";
      return 1;
    }
  }
  const int recorded = hints(arguments);
  return static_cast<int>(levels.size()) == options->levels ? recorded : 1;
}

// Logs the box's puzzle seeds on the phone, for `generate --skip`.
int sift(const Arguments& arguments) {
  const TutorialTexts texts = TutorialTexts::read(LEVELTOOL_MANIFESTS);
  if (!arguments.seed || arguments.seeds < 1 || !texts.ready()) {
    std::cerr << "sift needs --seed and --seeds and the tutorial texts\n";
    return 1;
  }
  if (arguments.level > BoxRules::teachingLevels(arguments.box)) {
    std::cerr << "level " << arguments.level << " of box " << arguments.box << " is no lesson\n";
    return 1;
  }
  BoxGenerator::Options options;
  options.box = arguments.box;
  options.firstSeed = *arguments.seed;
  options.mostSeeds = arguments.seeds;
  options.insist = arguments.insist;
  // A box made again from its recipe is judged by the rules the recipe
  // names: its seeds are sifted by those rules too.
  if (const auto recipe = BoxGenerator::recipe(arguments.box, arguments.folder)) {
    options.rules = recipe->rules;
  }
  options.lackedBefore =
      BoxGenerator::lackedBy(arguments.box, boxTexts(arguments.box - 1, arguments.folder));
  options.due = dueOf(arguments.box, options.rules, arguments.folder);
  BoxGenerator(arguments.resources, texts, std::cout)
      .sift(options, arguments.boxes, arguments.level);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parse(argc, argv, arguments)) {
    std::cerr << "usage: gulpo-leveltool generate BOX [--seed N] [--seeds N] [--levels N] "
                 "[--insist N] [--target T] [--choice C] [--skip LOG] [--folder DIR] "
                 "[--hints DIR] [--resources DIR]\n"
                 "       gulpo-leveltool sift BOX --seed N --seeds N "
                 "[--insist N [--boxes B,B] | --level L] [--folder DIR] [--resources DIR]\n"
                 "       gulpo-leveltool check BOX [--folder DIR] [--resources DIR] [--write]\n"
                 "       gulpo-leveltool hide BOX [--folder DIR] [--resources DIR]\n"
                 "       gulpo-leveltool repair BOX [--folder DIR] [--resources DIR]\n"
                 "       gulpo-leveltool order BOX [--folder DIR] [--hints DIR] "
                 "[--resources DIR]\n"
                 "       gulpo-leveltool survey BOX|all [--device NAME] [--folder DIR] "
                 "[--resources DIR]\n"
                 "       gulpo-leveltool hints BOX|all [--level L] [--device NAME] [--folder DIR] "
                 "[--hints DIR] [--resources DIR]\n";
    return 2;
  }
  if (arguments.mode == "hints") return hints(arguments);
  if (arguments.mode == "generate") return generate(arguments);
  if (arguments.mode == "sift") return sift(arguments);
  // The survey plays on the device named, the other modes on the phone.
  const bool onDevice = arguments.mode == "survey" && !arguments.device.empty();
  LevelPlayer player(arguments.resources, onDevice ? arguments.device : "phone");
  if (!player.ready()) {
    std::cerr << "cannot launch the game headless: " << player.error() << "\n";
    return 1;
  }
  if (arguments.mode == "survey") {
    const int first = arguments.box == 0 ? 1 : arguments.box;
    const int last = arguments.box == 0 ? LayoutProposer::kLastBox : arguments.box;
    SetSurvey(player, std::cout).survey(first, last, arguments.folder);
    return 0;
  }
  player.setBox(arguments.box);
  if (arguments.mode == "hide") {
    return DrawingPlacer(player).hideInBox(arguments.box, arguments.folder, std::cout) ? 0 : 1;
  }
  if (arguments.mode == "order") {
    return BoxOrder(player, std::cout).reorder(arguments.box, arguments.folder, arguments.hints)
               ? 0
               : 1;
  }
  if (arguments.mode == "repair") {
    int unmended = 0;
    const bool written =
        SolutionRepair(player, std::cout).repairBox(arguments.box, arguments.folder, unmended);
    return written && unmended == 0 ? 0 : 1;
  }
  BoxCheck box(player, std::cout);
  const BoxCheck::Outcome outcome = box.check(arguments.box, arguments.folder, arguments.write);
  if (outcome == BoxCheck::Outcome::Unwritten) {
    std::cerr << "cannot write into " << arguments.folder << "\n";
  }
  return outcome == BoxCheck::Outcome::Kept ? 0 : 1;
}
