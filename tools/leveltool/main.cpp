// gulpo-leveltool: makes and checks the game's levels in the headless level scene.
//
//   gulpo-leveltool generate BOX [--seed N] [--seeds N] [--levels N] [--folder DIR]
//                                [--resources DIR]
//     proposes levels for box BOX (2 to 17) from seeds N, N + 1,
//     ..., keeps those that pass the keep rules (from at most --seeds seeds, 3000 by default), and
//     writes DIR/BOX_L.xml with the box's solutions and metrics in DIR/solutions; the log of every
//     seed goes to the standard output.
//   gulpo-leveltool check BOX [--folder DIR] [--resources DIR] [--write]
//     judges the box's level files and their recorded solutions by the keep rules,
//     one line per level; --write rewrites the box's metrics record.
//   gulpo-leveltool hide BOX [--folder DIR] [--resources DIR]
//     hides the box's share of the 21 drawings in its level files (generate
//     does it too, after it wrote the box).
//   gulpo-leveltool repair BOX [--seeds N] [--folder DIR] [--resources DIR]
//     searches again the solution of every level of the box that its recorded
//     solution no longer wins with every star, that the keep rules refuse, or
//     that has an object in the top bar or a gap whose mouse reaches off the
//     screen (moved down or in first: only the moved values change in the
//     file, in place); a level whose new
//     solution the keep rules refuse is generated again (from at most --seeds
//     seeds, 600 by default); run
//     check --write and hide after it.
//   gulpo-leveltool repair BOX --tablets --level L [--reach N] [--move NAME] [--folder DIR]
//                             [--resources DIR]
//     moves level L's objects (those named NAME alone when given) by up to N
//     units (30 by default) or turns them a little, one at a time, nearest moves first,
//     until it can be won on both tablets as well as with every star on the
//     phones, by the keep rules, and writes it with its phone solution; record
//     its hints and run check --write after it.
//   gulpo-leveltool order BOX [--folder DIR] [--hints DIR] [--resources DIR]
//     puts the box's levels back in order of rising difficulty by their
//     recorded metrics (teaching levels first), moving each level's file,
//     records and hint files together, and hides the box's drawings again.
//   gulpo-leveltool hints BOX [--level L] [--device NAME] [--folder DIR] [--hints DIR]
//                             [--resources DIR]
//     plays each level's solution (level L's alone when given) on the device
//     (phone, retina, tall, tablet and retina-tablet when none is named) and
//     writes its hint file into DIR (content/hints; the tall screen's into
//     DIR/5, the tablet's into DIR/tablet) once its replay wins with every
//     star; a solution that does not win there is shifted, then searched
//     again on the device (planned tries, then a random player's). On a tablet, when no play wins
//     with every star, the win with the most stars met is the hint, and the box's record
//     solutions/B-hints.txt says how many it wins. A level left without a
//     hint loses its old file.
//
// DIR is content/levels of the source tree by default, the resources are
// those the build made. One process plays one level at a time: run one
// process per box to use more cores.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "BoxCheck.h"
#include "BoxGenerator.h"
#include "BoxOrder.h"
#include "DrawingPlacer.h"
#include "FileText.h"
#include "HintRecorder.h"
#include "SolutionRepair.h"
#include "TabletRepair.h"

namespace {

constexpr int kLastBox = 17;

struct Arguments {
  std::string mode;
  int box = 0;
  uint32_t seed = 1;
  int levels = 25;
  int level = 0;
  int seeds = 0;  // 0: the mode's own number
  bool write = false;
  bool tablets = false;
  int reach = TabletRepair::kReach;
  std::string only;  // the object that the tablet repair moves
  std::string folder = LEVELTOOL_LEVELS;
  std::string hints = LEVELTOOL_HINTS;
  std::string device;
  std::string resources = LEVELTOOL_RESOURCES;
};

bool parse(int argc, char** argv, Arguments& arguments) {
  if (argc < 3) return false;
  arguments.mode = argv[1];
  arguments.box = std::atoi(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--write") {
      arguments.write = true;
    } else if (option == "--tablets") {
      arguments.tablets = true;
    } else if (option == "--reach" && hasValue) {
      arguments.reach = std::atoi(argv[++i]);
    } else if (option == "--move" && hasValue) {
      arguments.only = argv[++i];
    } else if (option == "--seed" && hasValue) {
      arguments.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (option == "--seeds" && hasValue) {
      arguments.seeds = std::atoi(argv[++i]);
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
                     arguments.mode == "hints" || arguments.mode == "order";
  return known && arguments.box >= 1 && arguments.box <= kLastBox && arguments.levels >= 1 &&
         arguments.levels <= 25 && arguments.seeds >= 0 && arguments.level >= 0 &&
         arguments.level <= 25;
}

int generate(LevelPlayer& player, const Arguments& arguments) {
  if (!LayoutProposer::canPropose(arguments.box)) {
    std::cerr << "boxes 2 to 17 can be generated\n";
    return 2;
  }
  BoxGenerator::Options options;
  options.box = arguments.box;
  options.levels = arguments.levels;
  options.firstSeed = arguments.seed;
  if (arguments.seeds > 0) options.mostSeeds = arguments.seeds;
  // The last box ships the hardest of three times as many levels as it has.
  options.hardest = arguments.box == kLastBox;
  if (options.hardest) options.choice = 3;
  BoxGenerator generator(player, std::cout);
  const std::vector<GeneratedLevel> levels = generator.generate(options);
  std::cout << levels.size() << " levels for box " << arguments.box << "\n";
  DrawingPlacer drawings(player);
  if (!BoxGenerator::write(arguments.box, levels, arguments.folder) ||
      !drawings.hideInBox(arguments.box, arguments.folder, std::cout)) {
    std::cerr << "cannot write into " << arguments.folder << "\n";
    return 1;
  }
  return static_cast<int>(levels.size()) == arguments.levels ? 0 : 1;
}

int check(LevelPlayer& player, const Arguments& arguments) {
  BoxCheck box(player, std::cout, arguments.box == kLastBox);
  const BoxCheck::Outcome outcome = box.check(arguments.box, arguments.folder, arguments.write);
  if (outcome == BoxCheck::Outcome::Unwritten) {
    std::cerr << "cannot write into " << arguments.folder << "\n";
  }
  return outcome == BoxCheck::Outcome::Kept ? 0 : 1;
}

// One launch of the game per device, one after the other.
int hints(const Arguments& arguments) {
  std::vector<std::string> devices = {"phone", "retina", "tall", "tablet", "retina-tablet"};
  if (!arguments.device.empty()) devices = {arguments.device};
  int missing = 0;
  int fewer = 0;
  for (const std::string& device : devices) {
    LevelPlayer player(arguments.resources, device);
    if (!player.ready()) {
      std::cerr << "cannot launch the game headless as " << device << ": " << player.error()
                << "\n";
      return 1;
    }
    player.setBox(arguments.box);
    std::cout << "device " << device << "\n";
    HintRecorder recorder(player, device, std::cout);
    if (!recorder.recordBox(arguments.box, arguments.folder, arguments.hints, missing, fewer,
                            arguments.level)) {
      std::cerr << "cannot write into " << arguments.hints << "\n";
      return 1;
    }
  }
  std::cout << missing << " levels without a hint, " << fewer
            << " hints with fewer than every star\n";
  return missing == 0 ? 0 : 1;
}

// The game is launched for one device at a time, by the repair itself.
int repairForTablets(const Arguments& arguments) {
  if (arguments.level == 0) {
    std::cerr << "repair --tablets takes one level (--level L)\n";
    return 2;
  }
  bool found = false;
  const TabletRepair::Reach reach{arguments.reach, arguments.only};
  const bool written =
      TabletRepair(arguments.resources, std::cout, arguments.box == kLastBox, reach)
          .repairLevel(arguments.box, arguments.level, arguments.folder, found);
  if (found && !written) std::cerr << "cannot write into " << arguments.folder << "\n";
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parse(argc, argv, arguments)) {
    std::cerr << "usage: gulpo-leveltool generate BOX [--seed N] [--seeds N] [--levels N] "
                 "[--folder DIR] [--resources DIR]\n"
                 "       gulpo-leveltool check BOX [--folder DIR] [--resources DIR] [--write]\n"
                 "       gulpo-leveltool hide BOX [--folder DIR] [--resources DIR]\n"
                 "       gulpo-leveltool repair BOX [--seeds N] [--folder DIR] [--resources DIR]\n"
                 "       gulpo-leveltool repair BOX --tablets --level L [--reach N] [--move NAME] "
                 "[--folder DIR] "
                 "[--resources DIR]\n"
                 "       gulpo-leveltool order BOX [--folder DIR] [--hints DIR] "
                 "[--resources DIR]\n"
                 "       gulpo-leveltool hints BOX [--level L] [--device NAME] [--folder DIR] "
                 "[--hints DIR] [--resources DIR]\n";
    return 2;
  }
  if (arguments.mode == "hints") return hints(arguments);
  if (arguments.mode == "repair" && arguments.tablets) return repairForTablets(arguments);
  LevelPlayer player(arguments.resources);
  if (!player.ready()) {
    std::cerr << "cannot launch the game headless: " << player.error() << "\n";
    return 1;
  }
  player.setBox(arguments.box);
  if (arguments.mode == "hide") {
    return DrawingPlacer(player).hideInBox(arguments.box, arguments.folder, std::cout) ? 0 : 1;
  }
  if (arguments.mode == "order") {
    if (!LayoutProposer::canPropose(arguments.box)) {
      std::cerr << "box " << arguments.box << " is drawn by hand in its own order\n";
      return 2;
    }
    return BoxOrder(player, std::cout).reorder(arguments.box, arguments.folder, arguments.hints)
               ? 0
               : 1;
  }
  if (arguments.mode == "repair") {
    int unmended = 0;
    const int seeds = arguments.seeds > 0 ? arguments.seeds : SolutionRepair::kSeeds;
    const bool written = SolutionRepair(player, std::cout, seeds, arguments.box == kLastBox)
                             .repairBox(arguments.box, arguments.folder, unmended);
    return written && unmended == 0 ? 0 : 1;
  }
  return arguments.mode == "generate" ? generate(player, arguments) : check(player, arguments);
}
