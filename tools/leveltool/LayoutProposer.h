#pragma once

#include <functional>
#include <set>

#include "BoxRules.h"
#include "KeepRules.h"
#include "LevelLayout.h"
#include "platform/Random.h"

// Proposes the start of a level for a box: the candy, its ropes and hooks,
// and the box's objects placed by rules with random choices. The creature
// and the stars are placed later, on the path of a play that wins.
// Box 1 has ropes, hooks that grab and spikes; box 2 brings bubbles, box 3
// pumps, box 4 socks, box 5 a candy in two halves, box 7 bouncers and
// spiders, box 9 conveyor belts under the hooks and electric spikes, box
// 10 helicopter hooks and hooks a bee carries, box 11 discs the hooks lie
// on, box 12 ghosts, box 13 steam tubes, box 14 lanterns, box 15 rockets and
// weights, box 16 box gaps with their mouse. A level past the teaching ones
// brings back the objects of earlier boxes it is given (mixIns, by the
// number of the box that brought them: each seed picks its own, so that
// every earlier object comes back in turn); box 17 brings nothing new and
// mixes in two or three of them (from all sixteen boxes before it; electric
// spikes whenever box 9's objects come back). Later boxes hang the candy from more ropes.
// A teaching layout shows the box's new object alone with one rope (two
// where the candy meets the object without a hand: two actions at least;
// by the lesson rules the sock's and the bouncers' three).
// Box 6 brings puzzle objects worked by hand (sliding hooks, wheel hooks,
// spike bars that turn at a button), box 8 the gravity switch; their teaching
// layouts show a tutorial sign of the gesture beside the object.
class LayoutProposer {
public:
  // The last box and the number of boxes that bring something of their own.
  static constexpr int kLastBox = 17;

  // The object the box brings.
  static KeepRules::Mechanism mechanismOf(int box);
  // Box 14's third lesson teaches the night and its light bulb (no lantern:
  // its mechanism is none but the light), box 7's second its spiders.
  static constexpr int kNightBox = 14, kNightKind = 2;
  // From the lanterns' box on, the tall lanterns and the many rope hooks
  // would overlap in most layouts: hooks, lanterns and spikes are drawn
  // again where they overlap what lies before them, this many times at most.
  static constexpr int kClearFrom = 14, kClearDraws = 12;
  static constexpr int kSpiderBox = 7, kSpiderKind = 1;
  // Box 15's second lesson teaches its weight alone: the win needs the tap
  // that drops it.
  static constexpr int kWeightBox = 15, kWeightKind = 1, kRocketKind = 0;
  static bool teachesNight(int box, int teachingKind);
  // Whether, by the lesson rules, the lesson's candy hangs at rest straight
  // under its hook, so that cut alone at any moment it falls down its
  // column: the pump's, the steam's and the rockets' (their blow swings
  // the candy over, into the rocket in the rockets'),
  // the sliding hook's (a drag swings it), the turning spikes' (the bar
  // across the column turns upright beside it) and those whose object moves
  // the hook.
  static bool hangsAtRest(int box, int teachingKind);
  // Whether, by the lesson rules, no cut alone at any moment takes the
  // lesson's candy to the creature: those that hang it at rest, the
  // gravity switch's, whose creature stands where only the candy falling
  // upwards goes, the bubble's, whose candy cut free rises in its bubble,
  // the wheel's, whose creature stands higher than its candy swings
  // before its rope is wound in, the sock's, whose candy cut free falls
  // where no sock waits, the bouncers', whose creature stands higher
  // than the candy rests, where only a bouncer's throw takes it, and the
  // weight's, whose creature stands where only the light candy rises in
  // the steam (the heavy one sinks in it).
  static bool winsByItsObjectAlone(int box, int teachingKind);
  // Whether the box's object moves a rope's hook at the player's hand: a
  // belt under it, a helicopter, a disc it lies on.
  static bool movesTheHook(int box);
  static bool teachesSpiders(int box, int teachingKind);
  // What a lesson of that kind teaches (the box's object but for the night's
  // and the weight's).
  static KeepRules::Mechanism teachingMechanism(int box, int teachingKind);
  // Whether the proposer can place the objects of the box and of the boxes before it.
  static bool canPropose(int box);

  // How many things the box teaches, one after the other (its teaching
  // layouts of kind 0, 1, ...): box 1 a rope at rest, a swinging one and two
  // ropes; box 2 a bubble with words and another; box 6 its three puzzle
  // objects; box 7 bouncers and spiders; box 14 the lantern with words and
  // without, then the night; box 15 rockets and weights; 0 for a box that
  // brings nothing new; 1 for the others.
  static int teachingKinds(int box);

  // The earlier boxes whose objects a level of the box made from `seed`
  // brings back: none for a teaching level; past them one of the earlier
  // boxes' in turn by the seed (or none, now and then: the box's own object
  // alone), sometimes a second from box 9 on, and two or three in the last box.
  static std::vector<int> mixInsFor(int box, bool teaching, uint32_t seed);
  // The earlier boxes whose objects the layout holds (by the number of the
  // box that brought them: 2 bubbles, ..., 16 box gaps).
  static std::set<int> boxesOf(const LevelLayout& layout);

  // Proposes layouts by the keep rules of that version (BoxRules::kRules
  // unless told): a box comes again from its seeds by the rules it was made by.
  void setRules(int rules) { rules_ = rules; }

  LevelLayout propose(int box, bool teaching, int teachingKind, Random& random) const;
  LevelLayout propose(int box, bool teaching, int teachingKind, const std::vector<int>& mixIns,
                      Random& random) const;

private:
  // Over lanterns (`high`) a puzzle's candy hangs higher: it falls into one
  // lantern, and the way out of another to the creature needs room below.
  void addCandyAndRopes(LevelLayout& layout, int box, bool teaching, int teachingKind, bool high,
                        Random& random) const;
  // Box 1's teaching layouts: the candy at rest under its hook, swinging on
  // a taut rope, or between two hooks (`lower` units lower than box 1's).
  void addTeachingRopes(LevelLayout& layout, int teachingKind, Random& random, int lower = 0) const;
  // By the lesson rules the bubble's lessons: the candy at rest over its
  // bubble, tied by a slack rope to a lower hook on its right, over which
  // the bubble lifts it into the map's top right corner.
  void addBubbleLift(LevelLayout& layout, Random& random) const;
  // By the lesson rules the bubble's own puzzles: the candy held out
  // to one side of a long rope by a short one, so that cut free of it it
  // swings down an arc into a bubble on the far side of its swing, at its
  // bottom, or under the candy; now and then a second bubble or a spike
  // bar over the swing.
  void addBubbleSwing(LevelLayout& layout, Random& random) const;
  // By the lesson rules the wheel's lesson: the candy swinging low on the
  // map on a taut rope from a hook near the middle, which becomes the wheel.
  void addWheelLesson(LevelLayout& layout, Random& random) const;
  // By the lesson rules the sock's lesson: the candy at rest between two
  // short holding ropes, tied taut to a higher hook aside, round which it
  // swings once cut down into the sock at the far end of its swing; the
  // other sock high on the candy's other side throws it down.
  void addSockLesson(LevelLayout& layout, Random& random) const;
  // By the lesson rules the bouncers' lesson: the candy at rest between
  // two short holding ropes, low on the map, tied taut to a hook high on
  // one side, round which it swings once cut down into the bouncer on the
  // far side of its swing, which throws it back up over the swing.
  void addBouncerLesson(LevelLayout& layout, Random& random) const;
  // Two short taut ropes holding the candy at (x, y) at rest, one to
  // either side of its column, their hooks a little over it.
  static void addHoldingRopes(LevelLayout& layout, int x, int y, Random& random);
  // A hook at (hookX, hookY) whose rope reaches the candy at (x, y) taut.
  static void tieTaut(LevelLayout& layout, int hookX, int hookY, int x, int y);
  // By the lesson rules the weight's lesson: the candy at rest under a
  // short rope, tied taut and nearly level to a hook far aside, cut free to
  // swing down into the steam of an upright tube at the far end of its
  // swing, which stops it there: it rises into the weight lying in the
  // steam and sinks, heavy; light again, the steam lifts it as the valve is
  // turned, up to the creature.
  void addWeightLesson(LevelLayout& layout, Random& random) const;
  void addHalvesAndRopes(LevelLayout& layout, bool teaching, Random& random) const;
  // By the lesson rules the halves meet only when the player cuts: one
  // hangs at rest under its hook (in a puzzle now and then between two),
  // the other, higher and to its side, between two taut ropes; cut free of
  // its outer rope, the higher half swings down on the other round an arc
  // through the resting half, and they join. Halves that hang apart at
  // random swing or fall past each other in most plays, and a cut that
  // lets them fall together joins them nowhere.
  void addHalvesOnArc(LevelLayout& layout, bool puzzle, Random& random) const;
  void addGrabbingHook(LevelLayout& layout, Random& random) const;
  // Spikes drawn `clear` of what lies on the map before them.
  void addSpikes(LevelLayout& layout, bool clear, Random& random) const;
  // By the lesson rules the bubble of the bubble's own box (`ownBox`) is
  // laid with the candy's ropes.
  void addBubbles(LevelLayout& layout, bool teaching, bool ownBox, Random& random) const;
  // Belts, electric spikes or both, as an earlier box's objects (in the
  // last box electric spikes always, beside the candy's way).
  void addWorkshop(LevelLayout& layout, bool lastBox, Random& random) const;
  void addPumps(LevelLayout& layout, bool teaching, Random& random) const;
  void addSocks(LevelLayout& layout, bool teaching, bool throwsDown, Random& random) const;
  // A hook that grabs the candy thrown down from (x, y), tilted by `tilt`
  // degrees, by a sock or let go by the gaps' mouse: the candy swings on
  // it, and a cut at a moment of its swing sends it on. Every way through
  // the socks leaves the second sock alike, and every candy let go at a gap
  // falls alike, the drop's too: only the swing after them tells a hand's
  // timing from the drop's.
  static LevelLayout::Piece catchingHook(const LevelLayout& layout, int x, int y, int tilt,
                                         Random& random);
  void addBouncers(LevelLayout& layout, bool teaching, Random& random) const;

  // Boxes 9 to 11, in LayoutProposerWorkshop.cpp, LayoutProposerHive.cpp
  // and LayoutProposerDisco.cpp: these turn the ropes' hooks into the box's
  // hooks, or lay the box's object under them.
  // A belt of the belts' own box (`ownBox`) moves by hand by the lesson rules.
  void addBelts(LevelLayout& layout, bool teaching, bool ownBox, Random& random) const;
  // Low on the map, or one `besideTheWay` of the candy's fall, above the
  // creature's ground.
  void addElectricSpikes(LevelLayout& layout, bool besideTheWay, Random& random) const;
  void addHiveHooks(LevelLayout& layout, bool teaching, Random& random) const;
  void addDiscs(LevelLayout& layout, bool teaching, Random& random) const;
  // The rope hooks of the candy (hooks with a fixed rope) that lie lower
  // than the buttons and stars along the screen's top (a finger must reach
  // them, and what they bring must show), by their place in `pieces`.
  static std::vector<size_t> ropeHooks(const LevelLayout& layout);
  // Adds the piece `draw` makes, drawn again (up to `draws` times in all)
  // while it overlaps a piece placed before it or lies off the map; the last
  // one drawn stays (the layout's check refuses it).
  static LevelLayout::Piece& addClear(LevelLayout& layout,
                                      const std::function<LevelLayout::Piece()>& draw,
                                      int draws = kClearDraws);
  // Lays an object under one rope hook (under two at most past the teaching
  // levels, each hook chosen from a random first one on): `layUnder` lays it
  // under the hook, or answers false when it does not fit; it has four tries.
  static void underRopeHooks(LevelLayout& layout, bool teaching, Random& random,
                             const std::function<bool(const LevelLayout::Piece&)>& layUnder);
  // The objects the player taps (LayoutProposerTapObjects.cpp).
  void addGhosts(LevelLayout& layout, bool teaching, Random& random) const;
  // By the lesson rules a tube of the steam's own box (`ownBox`) blows at
  // its candy hanging at rest, a puzzle's second anywhere.
  void addSteamTubes(LevelLayout& layout, bool teaching, bool ownBox, Random& random) const;
  // A lesson's tube level with the candy where it rests, between it and a
  // side, out of the weak steam's reach, blowing at it; whether it stands
  // on the candy's left.
  bool addTubeAtRestingCandy(LevelLayout& layout, Random& random) const;
  // How low the candy hangs at rest: lower than its rope's length puts it,
  // as the rope stretches under it.
  static int restingY(const LevelLayout::Piece& candy);
  void addLanterns(LevelLayout& layout, bool teaching, Random& random) const;
  void addNight(LevelLayout& layout) const;
  // Box 15 objects (LayoutProposerPantry.cpp): rockets and weights, taught
  // one after the other.
  void addPantry(LevelLayout& layout, bool teaching, int teachingKind, Random& random) const;
  void addRockets(LevelLayout& layout, bool teaching, Random& random) const;
  void addWeights(LevelLayout& layout, bool teaching, Random& random) const;
  // A weight lesson's weight on the candy's swing and the steam across it.
  void addWeightOnSwing(LevelLayout& layout, Random& random) const;
  // Box 16's gaps (LayoutProposerCushion.cpp). By the lesson rules a
  // puzzle of the gaps' own box (`ownBox`) lets the candy go at its second
  // gap over a hook that grabs it.
  void addGaps(LevelLayout& layout, bool teaching, bool ownBox, Random& random) const;
  // That second gap and its hook, clear of the candy's fall and of the first
  // gap's, at `firstX`.
  void addSecondGapOverHook(LevelLayout& layout, int firstX, Random& random) const;
  // Box 6 and 8 objects (LayoutProposerPuzzle.cpp).
  void addPuzzle(LevelLayout& layout, bool teaching, int teachingKind, Random& random) const;
  void makeSlider(LevelLayout& layout, LevelLayout::Piece& hook, bool teaching,
                  Random& random) const;
  void makeWheel(LevelLayout& layout, LevelLayout::Piece& hook, bool teaching) const;
  void addTurningSpikes(LevelLayout& layout, bool teaching, Random& random) const;
  void addGravitySwitch(LevelLayout& layout, bool teaching, Random& random) const;

  // Whether the layouts are proposed by the lesson rules (BoxRules::kLessonRules).
  bool lessonRules() const;
  // By the lesson rules a rope's hook with a picture of its own (a
  // helicopter's blades, a bee, a wheel, a spider on it, a slider's knob)
  // stands this low at least, its picture below the screen's buttons, as
  // the keep rules judge it; the highest a hook stands otherwise.
  static constexpr int kOwnPictureTop = 80;
  int ownPictureTop() const;
  // Moves such a hook of the layout down to that height where it stays
  // clear of the other pieces there.
  void lowerOwnPicture(LevelLayout& layout, LevelLayout::Piece& hook) const;

  int rules_ = BoxRules::kRules;
};
