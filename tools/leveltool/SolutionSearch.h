#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LevelAction.h"
#include "LevelPlayer.h"
#include "platform/Random.h"

// Searches a level's actions in the headless simulation, and measures how
// demanding a solution is: how much its timing may slip, and how many plays
// of a random player win.
class SolutionSearch {
public:
  // Random players act within this many frames from the start (6 s).
  static constexpr int kHorizon = 375;
  // A timing window is measured up to this many frames on either side.
  static constexpr int kMostSlip = 60;

  explicit SolutionSearch(LevelPlayer& player) : player_(player) {}

  // A random player: one to a few actions (each hook cut, the candy's bubble
  // popped, a pump blown, a long swipe through several ropes), each at a
  // frame drawn within the horizon, in frame order.
  static std::vector<LevelAction> randomTry(const ActionSpace& space, Random& random);

  // A planned try: the level's actions each at most once (pumps up to three
  // times) in a random order, spaced by random pauses: the kind of play that
  // solves levels, drawn at random.
  static std::vector<LevelAction> plannedTry(const ActionSpace& space, Random& random);
  // A slow planned try: its pauses are up to four seconds long (a teaching
  // level's object may take its time: a bubble rises, a lantern waits).
  static std::vector<LevelAction> slowTry(const ActionSpace& space, Random& random);
  // A planned try for a level with lanterns: its lantern taps (one at least)
  // come after every other action, the first a while after them, when the
  // candy the cuts let fall lies in a lantern.
  static std::vector<LevelAction> lanternTry(const ActionSpace& space, Random& random);
  // A planned try for a level of box gaps: its mouse taps (one at least)
  // come after every other action, the first a second or more after them,
  // when the mouse that caught the falling candy may hold it at another gap.
  static std::vector<LevelAction> mouseTry(const ActionSpace& space, Random& random);
  // The try's actions with one of the hooks that grab the candy passing by
  // (`grabbing`, by index among the hooks) cut after every other action, a
  // while after them, and at no other moment: such a hook holds the candy
  // only once the other actions have sent it there (without such hooks the
  // actions as they are).
  static std::vector<LevelAction> grabbingCutLast(std::vector<LevelAction> actions,
                                                  const std::vector<int>& grabbing, Random& random);
  // A planned try for a bubble's lesson: one pop after every other action,
  // a second or more after them, when the bubble the candy fell into has
  // lifted it a while; or, `atRest`, some 6 to 8 s after them, when it has
  // carried the candy as far as its rope lets it.
  static std::vector<LevelAction> bubbleTry(const ActionSpace& space, Random& random,
                                            bool atRest = false);
  // A planned try for a wheel's lesson: its wheel wound in by one or both
  // of its turns, then one or more ropes cut, in a random order, each after
  // a pause: the candy lifted towards the wheel swings higher once cut free.
  static std::vector<LevelAction> windingTry(const ActionSpace& space, Random& random);
  // A planned try for a weight's lesson: its cuts, then one tap on the
  // candy a while after them, when it has taken its weight, then the
  // valves turned after that tap.
  static std::vector<LevelAction> weightTry(const ActionSpace& space, Random& random);

  // The first of `tries` planned and random tries that wins, with its path,
  // made as short as it can be (actions that the win does not need are dropped).
  struct Found {
    std::vector<LevelAction> actions;
    PlayResult result;
  };
  std::optional<Found> findWin(const std::string& levelText, const ActionSpace& space,
                               Random& random, int tries);

  // Each try a search played, with how its play ended.
  using Seen = std::function<void(const std::vector<LevelAction>&, const PlayResult&)>;

  // How a search draws its tries: plannedTry or randomTry.
  using TryMaker = std::vector<LevelAction> (*)(const ActionSpace&, Random&);

  // The first of `tries` tries made by `draw` from `seed` that wins with all
  // `stars` stars, made as short as it can be and taken by `accept`; nullopt
  // when none is. `seen`, when given, is shown every try played.
  std::optional<std::vector<LevelAction>> everyStarWin(
      const std::string& levelText, int stars, TryMaker draw, uint32_t seed, int tries,
      const std::function<bool(const std::vector<LevelAction>&)>& accept,
      const Seen& seen = nullptr);

  // The actions without every one that the win with at least `stars` stars does not need.
  std::vector<LevelAction> shortest(const std::string& levelText, std::vector<LevelAction> actions,
                                    int stars);

  // The share of `tries` random players, drawn from `seed`, that win.
  float randomWinShare(const std::string& levelText, const ActionSpace& space, uint32_t seed,
                       int tries);

  // The shortest, over the solution's actions, of the spans of frames an
  // action can be moved across (the others staying) while the solution still
  // wins with `stars` stars, in seconds.
  float timingWindow(const std::string& levelText, const std::vector<LevelAction>& solution,
                     int stars);

  // How many neighbouring pairs of the solution's actions on different
  // objects must come in their order: with the two frames swapped, the
  // solution no longer wins with `stars` stars.
  int orderedPairs(const std::string& levelText, const std::vector<LevelAction>& solution,
                   int stars);

  // The gestures a player makes to play the solution: cuts that come within
  // a few frames of the cut before (kOneSwipe) are made by the same swipe, and
  // a long swipe is one gesture whatever it cuts; every other action is one.
  static constexpr int kOneSwipe = 4;
  static int gestures(const std::vector<LevelAction>& solution);

  // The objects of the level a player could work (a hook, a bubble, a pump,
  // a belt, a disc, a ghost, a valve, a lantern, a spike button, the gravity
  // switch, the gaps' mouse, the candy's weights) that the solution leaves alone.
  static int decoys(const ActionSpace& space, const std::vector<LevelAction>& solution);

private:
  static std::vector<LevelAction> tryWithPauses(const ActionSpace& space, Random& random,
                                                int longestPause);
  // The actions with their taps of `kind` (one on one of `objects` added
  // when there is none) moved after the others, the first `leastWait` to
  // `longestWait` frames after the last of them.
  static std::vector<LevelAction> tapsLast(std::vector<LevelAction> actions, LevelAction::Kind kind,
                                           int objects, int leastWait, int longestWait,
                                           Random& random);
  bool winsWith(const std::string& levelText, const std::vector<LevelAction>& actions, int stars);
  // How many frames, up to kMostSlip, the action can move by `direction` and still win.
  int slip(const std::string& levelText, const std::vector<LevelAction>& solution, size_t which,
           int direction, int stars);

  LevelPlayer& player_;
};
