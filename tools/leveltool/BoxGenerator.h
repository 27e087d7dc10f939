#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "LevelGenerator.h"
#include "SolutionFile.h"
#include "TutorialTexts.h"

// Fills a box: its teaching levels, each the easiest of a few levels of its
// teaching kind, then puzzle levels from consecutive seeds, every level
// checked on every device (DeviceCheck); the puzzle levels are chosen spread
// evenly over the difficulties found, so that the earlier boxes' objects the
// box must show come back (every second box shows each of them again; the
// last box, which ships the hardest levels found, waits for a level of every
// mechanic of the game and shows each, then every kind of object and of
// action found). It writes the level files "B_L.xml", the box's solution
// and metrics records and its recipe, from which the same command makes the
// same box again.
class BoxGenerator {
public:
  struct Options {
    int box = 2;
    int levels = 25;
    uint32_t firstSeed = 1;
    int mostSeeds = 3000;  // seeds tried before the box is written as far as it got
    // Puzzle levels passing on every device found for every one shipped, to
    // choose from (three times as many in the last box); levels found for
    // each teaching level.
    float choice = SolutionFile::kChoice;
    int teachingChoice = 2;
    // The difficulty the puzzle levels are chosen around; 0: the box's own.
    float target = 0;
    // Once the choice is full while an earlier box the box must show is
    // still missing: only the seeds that bring one back are tried, each with
    // up to this many layouts (LevelGenerator::insist); 0 tries every seed
    // as before.
    int insist = 0;
    // The keep rules a recipe names (BoxRules::kRules): a box is made again
    // by the rules its recipe names (BoxRules::madeBy), a new recipe by the
    // rules of now.
    int rules = 0;
    // The earlier boxes the box before shows none of (below its own): this
    // box shows them too, so that none skips two boxes.
    std::set<int> lackedBefore;
    // The kinds of object (BoxObjects) of earlier boxes that the box's
    // levels must bring back, and how many levels each ("lightBulb": its
    // night levels); by the rules of version 4 on (dueBy).
    std::map<std::string, int> due;
  };

  // Night levels stand in boxes 14 to 17: boxes 15 and 16 have this many
  // (the last box its own three).
  static constexpr int kLaterNights = 2;
  // What box `box` must bring (Options::due), `earlier` holding the level
  // files of each box before it: each object as many more times as keeps
  // it on its way to come back in BoxObjects::kComesBack levels by the last
  // box, at an even pace over the boxes after its own (by this box, its
  // share of them, rounded up; the last box brings whatever is missing);
  // and kLaterNights night levels in boxes 15 and 16.
  static std::map<std::string, int> dueBy(int box,
                                          const std::map<int, std::vector<std::string>>& earlier);
  // The earlier boxes the box shows (mustShow) and those whose objects it
  // must bring (the lanterns' box for its nights).
  static std::set<int> wantedBoxes(const Options& options);

  BoxGenerator(std::string resources, const TutorialTexts& texts, std::ostream& log)
      : resources_(std::move(resources)), texts_(texts), log_(log) {}

  // The box's levels in their order; fewer than asked when the seeds ran out
  // or a device could not be launched.
  std::vector<GeneratedLevel> generate(const Options& options);

  // Tries the box's puzzle levels of the options' seeds on the phone, those
  // kept there on every other device, and logs each as `generate` does
  // ("seed S: " and why it was refused or "kept on the phone", "seed S
  // refused on DEVICE: " why), nothing else: runs over parts of the seeds
  // side by side sift them for a `generate` that `skip`s the refused ones.
  // With the options' `insist`, the seeds that bring back one of the earlier
  // `boxes` (those the box must show when none are given), as `generate`
  // tries them when it insists. With a `lesson` (its level, from 1), the
  // seeds of that lesson instead, as `generate` tries them for it.
  void sift(const Options& options, std::set<int> boxes = {}, int lesson = 0);
  // Seeds `generate` passes over as refused when it tries seeds that way
  // (`insist` 0: as a plain puzzle seed): a seed's level depends on its seed
  // alone, so the box comes out the same, only sooner.
  void skip(int insist, std::set<uint32_t> refused) { refused_[insist].merge(refused); }
  // Seeds refused for a lesson (by its level, from 1), as a generate's log
  // of the same box names them: each lesson is tried from the same seeds.
  void skipLessons(std::map<int, std::set<uint32_t>> refused) {
    for (auto& [lesson, seeds] : refused) refusedLessons_[lesson].merge(seeds);
  }
  // Levels a level found must not be alike (LevelLikeness): the earlier
  // boxes' (the levels found in this run are added as they come, and leave
  // again when another device refuses them).
  void avoid(std::vector<LevelLayout> levels) { alike_ = std::move(levels); }
  struct Sifted {
    int insist = 0;  // as the log's first line says; 0 for a log of `generate`
    int rules = 0;   // the keep rules it judged by, as its first line says; 0 if unsaid
    std::set<uint32_t> refused;
    std::map<int, std::set<uint32_t>> refusedLessons;  // by lesson
  };
  // The seeds a log of `sift` or `generate` names as refused puzzle seeds
  // (on the phone, or on a device after the phone kept them): tried plainly,
  // or insisting in a sift that says so on its first line; and those a
  // generate's log names as refused on the phone for each lesson, or a
  // lesson's sift (its first line names the lesson) on any device.
  static Sifted refusedSeeds(const std::string& log);

  // The earlier boxes whose objects a level holds (by the number of the box
  // that brought them: 2 bubbles, ..., 16 box gaps).
  static std::set<int> boxesOf(const std::string& levelText);
  // The earlier boxes whose objects the box's levels must show: every
  // second one, by turns, so that each comes back at least every second box,
  // and those the box before lacked (`lackedBefore`).
  static std::set<int> mustShow(int box, const std::set<int>& lackedBefore = {});
  // The earlier boxes below `box` - 1 that none of the box before's levels
  // shows; none when its levels are not given.
  static std::set<int> lackedBy(int box, const std::vector<std::string>& levelsBefore);

  // `count` of the levels, `above` of them above the `target` difficulty
  // and the others up to it, each part spread evenly over its difficulties,
  // easiest first, with a level of each of the earlier boxes box `box` must
  // show (mustShow) whenever one is found, and from box 4 on a few levels
  // that bring an earlier box back (BoxRules::kMixedLevels) where they are
  // found, and as many levels of each kind `due` asks for as are found;
  // none of the five hardest is a level the drop wins where another is found.
  static std::vector<GeneratedLevel> choose(std::vector<GeneratedLevel> levels, int count, int box,
                                            float target, int above,
                                            const std::set<int>& lackedBefore = {},
                                            const std::map<std::string, int>& due = {});

  // The `count` hardest of the levels, easiest first, showing every
  // mechanic of the game the levels hold (box 1's grabbing hooks and spikes
  // and every later box's objects: candy halves, electric spikes, box gaps
  // ...), then every other kind of object they hold and of action their
  // solutions take: where the hardest lack a kind, the hardest level that has
  // it takes the place of the easiest whose mechanics (then kinds) the others
  // show as well; and so on until three of them are night levels, and as
  // many as `due` asks hold each kind it names.
  static std::vector<GeneratedLevel> hardest(std::vector<GeneratedLevel> levels, int count,
                                             const std::map<std::string, int>& due = {});
  // The mechanics of the game that none of the levels holds.
  static std::set<std::string> missingMechanics(const std::vector<GeneratedLevel>& levels);

  // Writes the levels into the folder (levels) and its "solutions" folder
  // (records and the recipe of the options); false when a file cannot be written.
  static bool write(const Options& options, const std::vector<GeneratedLevel>& levels,
                    const std::string& folder);

  // The options the box's recipe in the folder records; nullopt without one.
  static std::optional<Options> recipe(int box, const std::string& folder);

private:
  // Levels made on the phone from `seed` on until `wanted` are found: the
  // box's `lesson` (its level, from 1), or puzzles (0); with boxes
  // `missing`, only from the seeds that bring one of them back.
  std::vector<GeneratedLevel> collect(const Options& options, int lesson, int wanted,
                                      uint32_t& seed, const std::set<int>& missing = {});
  // The levels that pass on every other device, by the options' rules.
  std::vector<GeneratedLevel> passing(const Options& options, std::vector<GeneratedLevel> levels);
  // Marks the levels the drop wins on any device, in a box whose rules let
  // it win.
  void markDropWins(const Options& options, std::vector<GeneratedLevel>& levels);

  std::string resources_;
  std::map<int, std::set<uint32_t>> refused_;         // by `insist`
  std::map<int, std::set<uint32_t>> refusedLessons_;  // by lesson
  std::vector<LevelLayout> alike_;
  const TutorialTexts& texts_;
  std::ostream& log_;
};
