#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "LevelGenerator.h"

// Checks levels made on the phone on every other device the game runs on:
// each must be won there with every star by a hint the tool finds, doing
// nothing there must neither win nor take a star, and its pictures must
// look right there. The game is launched once per device, one after the other.
class DeviceCheck {
public:
  // Every device, the phone first.
  static const std::vector<std::string>& devices();

  DeviceCheck(std::string resources, std::ostream& log)
      : resources_(std::move(resources)), log_(log) {}

  // The first fault of each level of the box on a device but the phone
  // ("tablet: no hint wins with every star"), empty for a level that passes
  // on all of them; levels whose fault is already given are not played; by
  // the keep rules of that version (BoxRules::kRules). False when a device
  // cannot be launched.
  bool check(int box, int rules, const std::vector<GeneratedLevel>& levels,
             std::vector<std::string>& faults);

private:
  std::string resources_;
  std::ostream& log_;
};
