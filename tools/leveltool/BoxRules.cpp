#include "BoxRules.h"

#include "LayoutProposer.h"

namespace {

// The first box's first level is won by any cut: a random player wins it too.
constexpr float kAnyCutWins = 1.01f;
// The first box's second lesson: the candy swinging on one rope.
constexpr int kSwingingRope = 1;
// The first box's puzzles centre on this difficulty, each box's a little
// higher; a box's puzzles lie within this much of it (the last box's are as
// hard as they come above it).
constexpr float kFirstTarget = 4;
constexpr float kTargetRise = 0.4f;
constexpr float kBelowTarget = 2.5f;
constexpr float kAboveTarget = 2.5f;
constexpr float kUnbounded = 1000;

}  // namespace

int BoxRules::teachingLevels(int box) {
  return LayoutProposer::teachingKinds(box) == 0 ? 0 : kTeachingLevels;
}

bool BoxRules::teaches(int box, int level) { return level >= 1 && level <= teachingLevels(box); }

int BoxRules::teachingKind(int box, int level) {
  const int kinds = LayoutProposer::teachingKinds(box);
  return kinds == 0 ? 0 : (level - 1) % kinds;
}

int BoxRules::madeBy(int recipeRules) { return recipeRules >= kSeedRules ? recipeRules : kRules; }

KeepRules::Options BoxRules::forLevel(int box, bool teaching, int teachingKind, int version) {
  KeepRules::Options rules;
  rules.movingThings = version >= kMovingRules;
  rules.inView = version >= kLessonRules;
  rules.lessonChecks = teaching && version >= kLessonRules;
  rules.mechanism = teaching ? LayoutProposer::teachingMechanism(box, teachingKind)
                             : LayoutProposer::mechanismOf(box);
  // By the lesson rules the spiders' lesson teaches the cut that saves the
  // candy from its spider, a threat judged on its own, not as a bouncer.
  if (teaching && version >= kLessonRules && LayoutProposer::teachesSpiders(box, teachingKind)) {
    rules.mechanism = KeepRules::Mechanism::Spider;
  }
  rules.leastActions = box >= kTwoActionsFrom ? 2 : 1;
  rules.forgivesAHand = version >= kHandRules;
  rules.lazyPlayer = version >= kHandRules;
  if (teaching) {
    rules.lazyTaps = false;
    rules.leastWindow = kTeachingWindow;
    rules.earliestAction = kFirstTouch;
    // The rope at rest: any cut wins, the drop too.
    const bool anyCut = box == 1 && teachingKind == 0;
    if (anyCut) rules.mostRandomShare = kAnyCutWins;
    // A lesson the drop wins with every star teaches nothing of its object;
    // but the swinging rope's lesson teaches when to cut its one rope, and
    // the drop, cut at every moment, cuts it at the right one too (by the
    // lesson rules: by older ones no such lesson could be made).
    const bool cutsItsRope = version >= kLessonRules && box == 1 && teachingKind == kSwingingRope;
    if (version >= kDeviceRules && !anyCut && !cutsItsRope) rules.mostDropStars = 2;
    // By the lesson rules some lessons hang their candy at rest: cut alone,
    // at any moment, it falls down one way, where the creature does not
    // stand; only the object taught takes it there, and the drop wins none.
    // The gravity switch's creature stands where only a candy falling
    // upwards goes; the bubble's candy cut free rises away in its bubble.
    if (version >= kLessonRules && LayoutProposer::winsByItsObjectAlone(box, teachingKind)) {
      rules.dropMayWin = false;
    }
    return rules;
  }
  rules.mostRandomShare =
      box == LayoutProposer::kLastBox ? kHardestRandomShare : kPuzzleRandomShare;
  // The first box's puzzles hang the candy on one rope now and then: the
  // drop is a cut there, and may win with fewer than every star. From the
  // second box on the drop wins no puzzle and takes a star at most.
  rules.dropMayWin = box == 1;
  rules.mostDropStars = box == 1 ? 2 : 1;
  rules.starsMayStandInColumn = false;
  rules.leastDifficulty = leastDifficulty(box);
  rules.mostDifficulty = mostDifficulty(box);
  return rules;
}

KeepRules::Options BoxRules::forLevel(int box, int level, int version) {
  return forLevel(box, teaches(box, level), teachingKind(box, level), version);
}

float BoxRules::targetDifficulty(int box) {
  return kFirstTarget + kTargetRise * static_cast<float>(box - 1);
}

float BoxRules::leastDifficulty(int box) { return targetDifficulty(box) - kBelowTarget; }

float BoxRules::mostDifficulty(int box) {
  return box == LayoutProposer::kLastBox ? kUnbounded : targetDifficulty(box) + kAboveTarget;
}
