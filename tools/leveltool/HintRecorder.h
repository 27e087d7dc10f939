#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "LevelAction.h"
#include "LevelPlayer.h"
#include "classes/hints/LevelHint.h"

// Makes the hints the game ships: plays each level's solution on the device
// the player was launched as, keeps its touches as a hint and checks that
// the hint, replayed through the level screen's replay, wins the level with
// every star. A solution that does not give such a hint on this device (the
// simulation does not scale exactly between devices) is tried with its
// actions' timing shifted, then by searches of new actions on this device
// (planned tries, then a random player's), before the level is given up. On a tablet, where no play
// may win with every star, the recorder settles for the win with the most stars it met.
class HintRecorder {
public:
  // Frames an action may be moved either way on a device, and new tries of
  // the level there by each search: a play on a retina screen may need the
  // timing a good part of a second away, or other actions.
  static constexpr int kMostShift = 120;
  static constexpr int kTries = 3000;

  // How far the recorder looks on a device for a win with every star.
  struct Effort {
    int mostShift = kMostShift;
    int tries = kTries;
  };

  // A hint and the stars its replay wins with.
  struct Recorded {
    Ref<LevelHint> hint;
    int stars = 0;
  };

  // `device` is the name the player was launched as ("phone", "tablet", ...).
  HintRecorder(LevelPlayer& player, std::string device, std::ostream& log);
  HintRecorder(LevelPlayer& player, std::string device, std::ostream& log, Effort effort);

  // Whether the device's hint may win with fewer than all the stars: a
  // tablet's. A tablet plays a level file written for the phone at twice (a
  // retina tablet four times) its positions, with the rope and speed values
  // of the retina flag, so many levels cannot be won there with every star;
  // a hint there still shows the player a way through. The phones keep the
  // rule of every star.
  static bool takesFewerStars(const std::string& device);

  // The folder of the device's hints under `hints`: the subfolder the game
  // reads them from on this device ("5" on the tall screen, "tablet" on a
  // tablet), `hints` itself elsewhere.
  static std::string deviceFolder(const std::string& hints);

  // A hint of the level (box and level from 1) whose replay wins with all
  // `stars`; on a device that takes fewer stars, when none does, the hint of
  // the win with the most stars among the plays tried on the way. Nothing
  // when no hint wins.
  std::optional<Recorded> record(const std::string& text, const std::vector<LevelAction>& actions,
                                 int box, int level, int stars);

  // Writes the hint file of every level of the box (only level `only` when
  // it is not 0) that has a solution in `levels` into the device's folder
  // under `hints` (and removes that of a level left without one), and keeps
  // the box's hint-stars record in `levels` for this device; false when a
  // file cannot be written. `missing` counts the levels left without a hint,
  // `fewer` those whose hint wins with fewer than all the stars.
  bool recordBox(int box, const std::string& levels, const std::string& hints, int& missing,
                 int& fewer, int only = 0);

private:
  Ref<LevelHint> hintOf(const std::vector<Ref<TouchRecord>>& touches, int box, int level) const;
  // The hint of the play's touches and the stars of its replay, when that wins.
  std::optional<Recorded> replayed(const std::string& text, const PlayResult& played, int box,
                                   int level);
  // Of the wins with fewer stars (the first met for each count), the hint of
  // the one with the most stars whose replay wins.
  std::optional<Recorded> best(const std::string& text,
                               const std::map<int, std::vector<LevelAction>>& fewer, int box,
                               int level);

  // Puts this device's claim of the level (the stars of its hint, or none
  // when the hint wins with every star or there is no hint) into the box's
  // hint-stars record at `path`; a record left empty is removed.
  bool keepClaim(const std::string& path, int box, int level, std::optional<int> stars) const;

  LevelPlayer& player_;
  std::string device_;
  std::ostream& log_;
  Effort effort_;
};
