#pragma once

#include <string>
#include <vector>

#include "LevelAction.h"
#include "LevelMetrics.h"
#include "SolutionSearch.h"

// The rules a level must pass to be shipped:
// - its geometry looks sound (objects on the map, not drawn over each other);
// - its solution wins with every star of the level, and doing nothing does not win;
// - fewer than half of a fixed number of random players win it (it needs the
//   right order or timing), and its timing is not finer than a hand can be;
// - its box's mechanism takes part in the solution (the candy rides a bubble,
//   goes through a sock, its halves join, it bounces off a bouncer, or the win
//   needs the pumps' blows; a belt moves a hook that holds the candy; a bee
//   carries one, or the win needs a helicopter's drags; the win needs the
//   discs' turns; a ghost's form holds or throws it, the win needs the
//   steam that blows it, a lantern swallows it; the gaps' mouse holds it and
//   the win needs the taps that make it let go).
//   A hand-worked object (sliding and wheel hooks and spike buttons, the
//   gravity switch) takes part when the win needs the actions that work it.
// The creature is reachable when the solution wins.
class KeepRules {
public:
  enum class Mechanism {
    None,
    Bubble,
    Pump,
    Sock,
    Halves,
    Bouncer,
    Belt,
    Hive,
    Disc,
    Ghost,
    Steam,
    Lantern,
    Puzzle,
    Gravity,
    Gap
  };

  struct Options {
    int randomTries = 100;
    uint32_t randomSeed = 1;
    float mostRandomShare = 0.5f;  // kept only when the share is below this
    // A player's hand is not steadier than a few frames: a narrower timing
    // window makes a level that only a replay wins.
    float leastWindow = 0.064f;
    Mechanism mechanism = Mechanism::None;
  };

  struct Verdict {
    bool kept = false;
    std::string reason;  // why it is refused; empty when kept
    LevelMetrics metrics;
  };

  explicit KeepRules(LevelPlayer& player) : player_(player), search_(player) {}

  Verdict judge(const std::string& levelText, const std::vector<LevelAction>& solution,
                const Options& options);

  // Whether the action works the mechanism by hand (a pump's blow, a
  // puzzle object's drag, turn or press, a switch of gravity).
  static bool works(Mechanism mechanism, LevelAction::Kind kind);

private:
  std::string mechanismFault(const std::string& levelText, const std::vector<LevelAction>& solution,
                             const PlayResult& won, const Options& options, int stars);
  // Why the solution does not need its actions of that kind (`what` names
  // them), or empty when it does.
  std::string neededActionsFault(const std::string& levelText,
                                 const std::vector<LevelAction>& solution, LevelAction::Kind kind,
                                 const std::string& what, int stars);
  // Why the steam takes no part in the win: it never blows the candy, or the
  // level without its tubes is won as well.
  std::string steamFault(const std::string& levelText, const std::vector<LevelAction>& solution,
                         const PlayResult& won, int stars);
  std::string handWorkFault(const std::string& levelText, const std::vector<LevelAction>& solution,
                            Mechanism mechanism, int stars);

  LevelPlayer& player_;
  SolutionSearch search_;
};
