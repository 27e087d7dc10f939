#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "LevelMetrics.h"
#include "LevelPlayer.h"

// Puts a box's levels back in the order the generator gives them when a
// level of it was solved again: the teaching levels first in their order,
// then the others by rising difficulty of their recorded metrics. A
// level keeps its file, its lines in the box's solution and metrics
// records and its hint files on every device, all under its new number; the box's drawings are
// hidden again in their fixed levels.
class BoxOrder {
public:
  BoxOrder(LevelPlayer& player, std::ostream& log) : player_(player), log_(log) {}

  // The metrics of a metrics record's line ("length=2 window=0.144 ..."
  // after the level's number); nullopt when it does not read.
  static std::optional<LevelMetrics> parseMetrics(const std::string& line);

  // The levels in the order they should take (the level that goes first,
  // then the one that goes second, ...): the first `teaching` levels as they
  // are, then the others by rising difficulty, ties in their present order.
  static std::vector<int> order(const std::map<int, LevelMetrics>& metrics, int teaching);

  // The teaching levels that go first in the box's order.
  static int teachingLevels(int box);

  // The metrics of a box's metrics record by level; lines that do not read
  // are left out.
  static std::map<int, LevelMetrics> readMetrics(const std::string& text);

  // Whether the level, were its metrics `changed`, would keep the place the
  // order gives it now.
  static bool keepsPlace(std::map<int, LevelMetrics> metrics, int teaching, int level,
                         const LevelMetrics& changed);

  // Reorders the box in the levels folder and the hints folder; false when a
  // record does not read or a file cannot be renamed or written.
  bool reorder(int box, const std::string& levels, const std::string& hints);

private:
  LevelPlayer& player_;
  std::ostream& log_;
};
