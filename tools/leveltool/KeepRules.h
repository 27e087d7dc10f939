#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DrawnLayout.h"
#include "HandTolerance.h"
#include "LazyPlayer.h"
#include "LevelAction.h"
#include "LevelLayout.h"
#include "LevelMetrics.h"
#include "SolutionSearch.h"

// The rules a level must pass to be shipped:
// - its geometry looks sound (objects on the map, their pictures clear of
//   each other, of the map's edges, of the screen's buttons and the level's
//   caption);
// - its solution wins with every star of the level, each star taken after
//   the solution's first action; doing nothing for 30 s neither wins nor takes a star;
// - the gestures of its solution are made where a player sees them, away
//   from the screen's edges;
// - the drop, one swipe through every rope the candy hangs on (the most
//   obvious gesture of all), does not win it at any moment of its first
//   seconds or takes no more than a few stars, and its three stars do not
//   stand in one column under the candy (stars ask for a way);
// - (where the options ask) its solution forgives a hand a few frames early
//   or late and a little off its points (HandTolerance), and a lazy
//   player's gestures (LazyPlayer) are judged as the drop is;
// - it needs enough gestures (cuts made by one swipe are one), fewer than a share of a fixed number
// of random
//   players win it (it needs the right order or timing), its timing is not
//   finer than a hand can be (a teaching level's is forgiving), and it is as
//   difficult as its place in the game asks;
// - its box's mechanism takes part in the solution (the candy rides a bubble,
//   goes through a sock, its halves join, it bounces off a bouncer, or the win
//   needs the pumps' blows; a belt moves a hook that holds the candy; a bee
//   carries one, or the win needs a helicopter's drags; the win needs the
//   discs' turns; a ghost's form holds or throws it, the win needs the
//   steam that blows it, a lantern swallows it; a rocket pushes it or it
//   carries a weight, and the win needs the rockets and weights (in a
//   weight's lesson the candy carries one and the win needs the tap that
//   drops it); the gaps'
//   mouse holds it and the win needs the taps that make it let go; in a
//   spider's lesson the win needs the cut that knocks the spider off: the
//   same play without it loses the candy to the spider). A box
//   that brings nothing new (Any) needs one of the earlier boxes' objects to
//   act on the candy, or the win to need more than cuts.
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
    Pantry,
    Weight,
    Gap,
    Any,
    Spider
  };

  // A player who waits this long (30 s) takes no star and does not win.
  static constexpr int kIdleFrames = 1875;
  // A gesture is made at least this far (base units) inside the map's sides
  // and bottom, and below the screen's buttons.
  static constexpr float kGestureMargin = 16;

  // The drop is tried every kDropStep frames of the first kDropFrames (5 s).
  static constexpr int kDropStep = 10;
  static constexpr int kDropFrames = 312;
  // Three stars whose x lie within this much (base units) stand in one column.
  static constexpr int kColumn = 12;

  struct Options {
    int randomTries = 100;
    uint32_t randomSeed = 1;
    float mostRandomShare = 0.5f;  // kept only when the share is below this
    // A player's hand is not steadier than a few frames: a narrower timing
    // window makes a level that only a replay wins.
    float leastWindow = 0.064f;
    // Past the first boxes a single gesture solves no level.
    int leastActions = 1;
    // Whether the drop may win the level at some moment, and the most stars
    // it may take at any moment; whether its stars may stand in one column.
    bool dropMayWin = true;
    int mostDropStars = 3;
    bool starsMayStandInColumn = true;
    // The first action of the solution comes no sooner than this frame: a
    // lesson waits for a new player to find what it teaches.
    int earliestAction = 0;
    // The difficulty (LevelMetrics) the level's place in the game asks.
    float leastDifficulty = 0;
    float mostDifficulty = 1000;
    Mechanism mechanism = Mechanism::None;
    // Whether its pictures are judged by where moving things go and kept
    // off the box's side walls (DrawnLayout).
    bool movingThings = true;
    // Whether what moves stays in view until the first action
    // (InViewCheck); whether a lesson's signs stand on their objects (a
    // tap's rings drawn over what they tap), and the lesson teaches as
    // LessonCheck asks (its object acts after the player's first look, the
    // win needs it; its signs are judged once they are placed).
    bool inView = false;
    bool lessonChecks = false;
    // Whether its solution must forgive a hand's timing and aim
    // (HandTolerance), and whether a lazy player's gestures (LazyPlayer)
    // are judged as the drop is, with their taps (a lesson's object takes
    // a tap: there only the gestures that cut and stroke, as the drop does).
    bool forgivesAHand = false;
    bool lazyPlayer = false;
    bool lazyTaps = true;
  };

  struct Verdict {
    bool kept = false;
    std::string reason;  // why it is refused; empty when kept
    LevelMetrics metrics;
  };

  explicit KeepRules(LevelPlayer& player)
      : player_(player), search_(player), drawn_(player), hand_(player), lazy_(player) {}

  // `measured`, when given, holds the level's measures as they were recorded
  // when it was kept: its random players' share and its timing window (most
  // of the judging's plays) are judged as recorded instead of being played
  // again; every other rule is judged as ever.
  Verdict judge(const std::string& levelText, const std::vector<LevelAction>& solution,
                const Options& options, const LevelMetrics* measured = nullptr);

  // The drop at that frame: one swipe through every rope that holds the
  // candy or a half (the hooks with a fixed rope but a light bulb's);
  // nullopt when no rope holds it.
  static std::optional<LevelAction> drop(const LevelLayout& layout, int frame);
  // The drop tried at every moment: how many moments there were, how many
  // of them win, how many win with every star, and the most stars one takes.
  struct Drops {
    int moments = 0;
    int wins = 0;
    int everyStar = 0;
    int mostStars = 0;
  };
  Drops drops(const std::string& levelText);
  // Why the drop wins the level or takes too many stars, or empty.
  std::string dropFault(const std::string& levelText, const Options& options);
  // Why a lazy player's gesture wins a level the drop may not win, or takes
  // more stars than the drop may in one it may win, or empty.
  std::string lazyFault(const std::string& levelText, const Options& options);
  // Whether the level's three stars stand in one column.
  static bool starsInOneColumn(const LevelLayout& layout);

  // Why doing nothing for 30 s wins the level or takes a star, or empty.
  std::string idleFault(const std::string& levelText);
  // Why the level fails the rules that every device must keep: doing
  // nothing wins or takes a star, its pictures look wrong; empty when it keeps them.
  std::string idleOrPictureFault(const std::string& levelText);
  // Why the play's gestures are not where a player sees them (a touch near
  // the map's side or bottom edge, or under the screen's buttons), or empty.
  std::string gestureFault(const PlayResult& played, const LevelLayout& layout) const;
  // The level's pictures as the player's device draws them.
  DrawnLayout& drawn() { return drawn_; }
  // How a hand plays the level's solutions on the player's device.
  HandTolerance& hand() { return hand_; }

  // Why the winning play takes a star before its first action, or empty.
  static std::string earnedStarsFault(const PlayResult& won,
                                      const std::vector<LevelAction>& solution);

  // Whether the action works the mechanism by hand (a pump's blow, a
  // puzzle object's drag, turn or press, a switch of gravity).
  static bool works(Mechanism mechanism, LevelAction::Kind kind);

  // The first frame of the play at which an object carried, held, threw or
  // pushed the candy (a bubble, sock, bouncer, belt, bee, ghost, steam,
  // lantern or rocket), the halves joined or the candy took a weight; -1 if
  // none did.
  static int objectFrame(const PlayResult& play);

private:
  // Why the level hides what moves before the first action, or a lesson
  // does not teach its object (by the rules that ask it), or empty.
  std::string lessonFault(const std::string& levelText, const std::vector<LevelAction>& solution,
                          const PlayResult& won, const Options& options);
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
  // Why rockets and weights take no part: none pushes the candy or weighs it
  // down, or the level without them is won as well.
  std::string pantryFault(const std::string& levelText, const std::vector<LevelAction>& solution,
                          const PlayResult& won, int stars);
  // Why no object takes part: none acts on the candy, and the solution's
  // cuts alone win.
  std::string anyFault(const std::string& levelText, const std::vector<LevelAction>& solution,
                       const PlayResult& won, int stars);
  // Why the level's objects of these names need not be there: the level
  // without them, played by the solution without the actions of these
  // kinds, is won with every star as well (`what` names them); empty when
  // the win needs them.
  std::string needlessObjectsFault(const std::string& levelText,
                                   const std::vector<LevelAction>& solution,
                                   const std::vector<std::string>& names,
                                   const std::vector<LevelAction::Kind>& kinds,
                                   const std::string& what, int stars);
  // Why the win needs no cut that saves the candy from a spider: the
  // solution without any one of its cuts is not lost to a spider.
  std::string spiderFault(const std::string& levelText, const std::vector<LevelAction>& solution);
  std::string handWorkFault(const std::string& levelText, const std::vector<LevelAction>& solution,
                            Mechanism mechanism, int stars);

  LevelPlayer& player_;
  SolutionSearch search_;
  DrawnLayout drawn_;
  HandTolerance hand_;
  LazyPlayer lazy_;
};
