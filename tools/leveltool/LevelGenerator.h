#pragma once

#include <optional>
#include <string>
#include <vector>

#include "KeepRules.h"
#include "LayoutProposer.h"
#include "LevelLayout.h"

// A level the tool keeps: its file's text, the actions that win it with
// every star, and how demanding it is.
struct GeneratedLevel {
  std::string text;
  std::vector<LevelAction> solution;
  LevelMetrics metrics;
  bool teaching = false;
  uint32_t seed = 0;
};

// Makes one level from a seed: proposes a layout, plays planned tries of it
// with the creature out of the way, puts the creature where a try's candy
// falls (after the box's object has acted) and the stars on the way there,
// then keeps the level only when it passes the keep rules.
class LevelGenerator {
public:
  // Planned tries of a layout before it is given up.
  static constexpr int kTries = 12;
  // Past the teaching levels a level is a puzzle: fewer than this share of
  // random players win it.
  static constexpr float kPuzzleRandomShare = 0.25f;

  LevelGenerator(LevelPlayer& player, KeepRules::Options options)
      : player_(player), rules_(player), search_(player), options_(options) {}

  // A teaching level of the box's teaching kind (LayoutProposer::teachingKinds).
  std::optional<GeneratedLevel> generate(int box, bool teaching, uint32_t seed,
                                         int teachingKind = 0);

  // Why the last seed gave no level.
  const std::string& lastRefusal() const { return refusal_; }

private:
  // The layout with the creature where the play's candy is at `frame`, and
  // three stars on the candy's way there; nullopt when they find no room.
  std::optional<LevelLayout> finish(const LevelLayout& layout, const PlayResult& play,
                                    const std::vector<Vector>& idlePath, int firstFrame,
                                    Random& random) const;
  // A teaching level's text with the sign of the object it teaches.
  std::string withSigns(const std::string& text, const std::vector<LevelAction>& solution) const;
  std::string withMouseTapSign(LevelLayout layout, const std::vector<LevelAction>& solution) const;
  // The frame from which the box's object has acted in the play, or -1.
  int mechanismFrame(const PlayResult& play, const std::vector<LevelAction>& actions) const;

  LevelPlayer& player_;
  KeepRules rules_;
  SolutionSearch search_;
  KeepRules::Options options_;
  LayoutProposer proposer_;
  std::string refusal_;
};
