#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "HintRecorder.h"
#include "LevelAction.h"
#include "LevelMetrics.h"

// Moves a level's objects a little so that the level can be won on both
// tablets as well. A tablet plays the phone's level file at twice (the
// retina tablet four times) its positions with gravity unchanged, so the
// candy falls and swings more slowly against the level and a sock throws it
// farther: some levels made on the phone cannot be won there at all. One
// object at a time is moved by a few units or turned by a few degrees,
// nearest moves first, until the moved level is won on both tablets (any
// number of stars), with every star on the phone (by its solution, its
// timing shifted a little at most), the retina phone and the tall phone,
// passes the keep rules and keeps its place in the box's order of
// difficulty; hidden drawings and teaching signs stay where they are. The game is launched for one
// device at a time, so the moves are judged in batches, one device after the other.
class TabletRepair {
public:
  // A move shifts an object by up to kReach units either way in steps of
  // kStep, or turns it (when it has an angle) by up to kMostTurn degrees in
  // steps of kTurnStep.
  static constexpr int kStep = 5;
  static constexpr int kReach = 30;
  static constexpr int kTurnStep = 4;
  static constexpr int kMostTurn = 20;
  // Moves the phone wins that are judged on the other devices at a time.
  static constexpr int kBatch = 40;
  // How far each device looks for a win of a moved level: less than the
  // hint recorder, which looks again once the level is chosen.
  static constexpr HintRecorder::Effort kEffort{HintRecorder::kMostShift, 300};

  struct Move {
    std::string text;  // the moved level's file
    std::string what;  // the move, said in words
    float size = 0;    // how far it moves the level: the moves are tried smallest first
    std::vector<LevelAction> actions;  // the phone's solution of the moved level
  };

  // How far the moves reach, and of which objects (every movable one when
  // `only` is empty): a level that no near move mends may need a farther
  // move of the object that decides where the candy goes. Twice the reach
  // moves by twice the step.
  struct Reach {
    int units = kReach;
    std::string only;
  };

  TabletRepair(std::string resources, std::ostream& log, bool hardest, Reach reach);

  // Every single move of the level's objects within the reach, smallest
  // first, whose geometry is sound.
  static std::vector<Move> moves(const std::string& text, const Reach& reach);

  // Moves the objects of the box's level in `folder` until the level can be
  // won on both tablets, and writes the level and its solution. False when
  // no move does it or a file cannot be written (`found` tells which).
  bool repairLevel(int box, int level, const std::string& folder, bool& found);

private:
  // The moves the device wins: with every star on a phone, with any number
  // of stars on a tablet.
  std::vector<Move> wonOn(const std::string& device, int box, int level,
                          const std::vector<Move>& batch);
  // The first move of the batch that every other device wins and the keep
  // rules take.
  std::optional<Move> chosen(int box, int level, std::vector<Move> batch);

  std::string resources_;
  std::map<int, LevelMetrics> metrics_;  // of the box's levels, as recorded
  std::ostream& log_;
  bool hardest_;
  Reach reach_;
};
