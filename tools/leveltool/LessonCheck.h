#pragma once

#include <string>
#include <vector>

#include "KeepRules.h"
#include "LevelAction.h"
#include "LevelLayout.h"
#include "LevelPlayer.h"
#include "SolutionSearch.h"

// Whether a teaching level teaches its object, as a new player meets it:
// - each sign stands on what it teaches when the player sees it: a tap at
//   the centre of a tap's rings, as they show (at the first look, or when
//   the tutorial step they wait for shows them) or within a second after,
//   does what the solution's first tap does at that moment (the pump blows,
//   the bubble pops, the switch flips, the ghost, valve, lantern or mouse
//   answers: the candy goes the same way after it), an arrow at a sock, a
//   candy half, a bouncer or a spider points at it, and a finger drawn
//   along a cut's dashed line at the first look cuts the ropes the solution
//   cuts before its object acts, no more;
// - each sign and each word stays on screen at least 2 s after the player
//   first sees the level (the opening flight over, the level faded in), or
//   waits for its tutorial step; the object the level teaches acts on the
//   candy after that moment, not before the player could see it;
// - the level is won only by using what it teaches: with the object's
//   actions taken away (or, for a sock, a bouncer or a rocket, the objects
//   themselves), planned and random plays find no win;
// - following the sign never loses at once: the tap its rings teach (the
//   solution's first tap) made as they show loses no level within 2 s, nor
//   does the cut along a cut's sign.
class LessonCheck {
public:
  // The level has faded in and its box has opened by this frame (about a
  // second): the player's first look.
  static constexpr int kFirstLook = 60;
  // A sign or word stays at least this long after the first look (seconds).
  static constexpr float kSeenAfter = 2;
  // A tap that follows the sign loses no level this soon (frames, 2 s).
  static constexpr int kSafeFrames = 125;
  // A hand taps the rings this long at most after they show (frames, 1 s),
  // tried this often.
  static constexpr int kHandDelay = 60;
  static constexpr int kHandDelayStep = 6;
  // The candy's ways after a tap are compared this long (frames), and are
  // the same within this much (base units).
  static constexpr int kReactFrames = 60;
  static constexpr float kSameWay = 2;
  // An arrow points at an object within this far along it and this far
  // across it (base units).
  static constexpr float kArrowReach = 100;
  static constexpr float kArrowAcross = 24;
  // A finger follows a cut's dashed line in this many frames.
  static constexpr int kStrokeFrames = 8;
  // Plays searched for a win without the taught object.
  static constexpr int kSearchTries = 60;
  static constexpr uint32_t kSearchSeed = 1;

  // A sign as the level file places it (one language's copy).
  struct Sign {
    std::string name;  // "tutorial04"
    Vector at;         // base units
    float angle = 0;
    int special = 0;
  };
  static std::vector<Sign> signsOf(const LevelLayout& layout);
  // Whether the action is a finger's tap on an object (a tap's rings teach it).
  static bool isTap(LevelAction::Kind kind);
  // A finger drawn along the cut's sign, end to end of its dashed line, from
  // that frame.
  static LevelAction strokeAlong(const Sign& sign, int frame);

  // Each check's fault, empty when the level keeps it.
  struct Report {
    std::string onObject;
    std::string seen;
    std::string needsAction;
    std::string followSafe;
    std::string first() const;
  };

  explicit LessonCheck(LevelPlayer& player) : player_(player), search_(player) {}

  Report check(const std::string& levelText, const std::vector<LevelAction>& solution,
               KeepRules::Mechanism mechanism);
  // The checks of its signs and words alone (the first two and the last).
  Report signsCheck(const std::string& levelText, const std::vector<LevelAction>& solution,
                    KeepRules::Mechanism mechanism);
  // Why the level is won without what it teaches, or empty.
  std::string neededFault(const std::string& levelText, KeepRules::Mechanism mechanism);
  // The frame the player sees the sign: the first look, or for one that
  // waits for a tutorial step, when that step (in the play of the actions)
  // has faded it half in; -1 when the step never comes.
  int shownFrame(const std::string& levelText, const Sign& sign,
                 const std::vector<LevelAction>& actions, int firstLook);
  // Why the taught object acts on the candy before the player's first look.
  static std::string lateObjectFault(const PlayResult& won);

private:
  std::string onObjectFault(const std::string& levelText, const LevelLayout& layout,
                            const std::vector<LevelAction>& solution,
                            KeepRules::Mechanism mechanism, int firstLook);
  // Whether a tap on the rings at `frame` does what the solution's tap does
  // then (after the solution's actions before it, at their frames).
  bool tapTeaches(const std::string& levelText, const std::vector<LevelAction>& before,
                  const LevelAction& tap, Vector rings, int frame);
  std::string seenFault(const LevelLayout& layout, int firstLook) const;
  std::string followFault(const std::string& levelText, const LevelLayout& layout,
                          const std::vector<LevelAction>& solution, int firstLook);
  // Why a finger drawn along the cut's sign at the first look does not cut
  // what the solution cuts before its object acts.
  std::string cutSignFault(const std::string& levelText, const Sign& sign,
                           const std::vector<LevelAction>& solution, int firstLook);
  // The hooks whose ropes are cut once the actions have played to `frame`.
  std::vector<int> cutBy(const std::string& levelText, const std::vector<LevelAction>& actions,
                         int frame);
  // The frame the player first sees the level: the opening flight over,
  // and kFirstLook at the soonest.
  int firstLookOf(const std::string& levelText);
  // The play of the actions and, when `tap` is given, a tap at that point
  // (base units) at its frame.
  PlayResult playWithTap(const std::string& levelText, const std::vector<LevelAction>& actions,
                         const Vector* tap, int tapFrame);

  LevelPlayer& player_;
  SolutionSearch search_;
};
