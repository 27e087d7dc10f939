#pragma once

#include "KeepRules.h"

// What a box asks of its levels: its first levels teach the box's object
// alone, one kind after the other, with a forgiving window; the others are
// puzzles that few random players win, as difficult as the box's place in
// the game asks (rising from box to box, the last box the hardest); past the
// first boxes no level is solved by a single action.
class BoxRules {
public:
  // The keep rules' version: a box's recipe names the rules it was made by,
  // and each level of a box made by these rules comes again from its seed.
  // Raised whenever a change of the tool makes other levels from a seed.
  static constexpr int kRules = 4;
  // The first rules whose boxes come again from their seeds (a box made by
  // them is made by them again), the first that judge moving things by
  // where they go and keep pictures off the box's side walls, and the first
  // whose device check takes a hint that cuts with the short stroke across
  // a rope's middle where no long stroke gives one (a long stroke near a
  // wheel's hub leaves the candy nearly the whole rope to carry) and judges
  // the drop on every device, as on the phone; by them the drop takes two
  // stars at most in a lesson.
  static constexpr int kSeedRules = 1;
  static constexpr int kMovingRules = 2;
  static constexpr int kDeviceRules = 3;
  // The first rules by which a lesson teaches its object: its tap's rings
  // stand where the finger taps it, its signs and words are seen after the
  // opening and its object acts after the player sees the level, it is won
  // only by what it teaches and following its sign loses it not at once;
  // and, in every level, what moves stays in view before the player acts.
  static constexpr int kLessonRules = 4;
  // The first rules that ask a solution to forgive a hand (HandTolerance:
  // each action up to three frames early or late, the whole solution started
  // so, every touch a little off), aiming it at the middle of its windows
  // first, on the phone and on the retina phone the set is measured on; and
  // that judge a lazy player's gestures (LazyPlayer) as the drop is judged:
  // they win no puzzle past the first box, and elsewhere (in a lesson only
  // their cuts and strokes) take no more stars than the drop may.
  static constexpr int kHandRules = 4;
  // The first rules whose boxes bring back what the set still lacks
  // (BoxGenerator::dueBy: every object of boxes 2 to 16 in six levels of
  // later boxes, night levels in boxes 15 and 16), whose puzzles that bring
  // the lanterns back are at night as often as box 14's.
  static constexpr int kVarietyRules = 4;
  // The rules a box whose recipe names `recipeRules` is made by: those, or
  // the rules of now for a recipe made before boxes came again from seeds.
  static int madeBy(int recipeRules);
  // The teaching levels of every box that teaches something.
  static constexpr int kTeachingLevels = 3;
  // A teaching level's three stars can be taken with a timing this loose
  // (seconds) at least, from about a second on (its first action comes no
  // sooner than this frame): the level has faded in and a new player has
  // found what it teaches.
  static constexpr float kTeachingWindow = 0.5f;
  static constexpr int kFirstTouch = 60;
  // Past the teaching levels fewer than this share of random players win a
  // level (fewer still in the last box).
  static constexpr float kPuzzleRandomShare = 0.25f;
  static constexpr float kHardestRandomShare = 0.1f;
  // From this box on a level needs two actions at least.
  static constexpr int kTwoActionsFrom = 4;
  // From this box on at least this many of a box's levels bring an earlier
  // box's objects back (box 3 has only box 2's bubbles to bring, once).
  static constexpr int kMixedFrom = 4;
  static constexpr int kMixedLevels = 3;

  // The box's teaching levels (none in the last box).
  static int teachingLevels(int box);
  // Whether level `level` (from 1) of the box teaches, and what.
  static bool teaches(int box, int level);
  static int teachingKind(int box, int level);

  // The keep rules of a level of the box, by the rules of that version.
  static KeepRules::Options forLevel(int box, bool teaching, int teachingKind, int rules = kRules);
  static KeepRules::Options forLevel(int box, int level, int rules = kRules);

  // The difficulty (LevelMetrics) the box's puzzle levels centre on: half
  // of them easier, half harder, rising from box to box; and the difficulty
  // a puzzle level of the box lies between.
  static float targetDifficulty(int box);
  static float leastDifficulty(int box);
  static float mostDifficulty(int box);
};
