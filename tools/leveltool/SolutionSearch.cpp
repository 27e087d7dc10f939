#include "SolutionSearch.h"

#include <algorithm>

namespace {

// Random players make at most this many actions.
constexpr int kMostRandomActions = 8;
// A planned try pauses up to this many frames (2 s) between its actions.
constexpr int kLongestPause = 125;
constexpr int kLongestSlowPause = 250;
// A pump is blown up to this many times in a planned try.
constexpr int kMostBlows = 3;
// A belt, helicopter or disc is dragged up to this many times in a planned try.
constexpr int kMostDrags = 2;
// A ghost is tapped up to this many times (each tap its next form), a tube's
// valve (each tap the next strength) and a lantern (each a release) up to two.
constexpr int kMostGhostTaps = 3;
constexpr int kMostValveTaps = 2;
constexpr int kMostLanternTaps = 2;
// A lantern try's first tap waits this many frames at least after the last
// other action: the candy falls into its lantern meanwhile.
constexpr int kLeastLanternWait = 30;
// A mouse try's first tap waits a second at least (up to four): the mouse
// catches the falling candy, stays out its time and carries it on to
// another gap meanwhile, where the tap lets it fall.
constexpr int kLeastMouseWait = 60;
// A bubble try's pop waits this many frames after its last cut at least,
// up to four seconds: the bubble the cut lets the candy fall into lifts it
// a while (round the hook its other rope ties it to) before the pop.
constexpr int kLeastBubbleWait = 75, kLongestBubbleWait = 250;
constexpr int kRestingBubbleWait = 360, kLongestRestingBubbleWait = 480;

// A weight try's tap on the candy waits this many frames at least after its
// last cut, up to four seconds: the candy takes the weight on its way
// meanwhile. Its valve taps come this many frames at least after that tap,
// each after the one before.
constexpr int kLeastWeightWait = 60;
constexpr int kLeastValveWait = 20;

// A grabbing hook's cut waits this many frames at least after the last other
// action: the candy reaches the hook meanwhile.
constexpr int kLeastGrabbingWait = 40;

constexpr float kFrameSeconds = 0.016f;

void addRepeated(std::vector<LevelAction>& actions, LevelAction::Kind kind, int objects,
                 int times) {
  for (int object = 0; object < objects; ++object) {
    for (int tap = 0; tap < times; ++tap) actions.push_back({kind, object, 0});
  }
}

// Taps on ghosts, valves and lanterns. A ghost's bubble is popped and its
// hook's rope cut like any other (the hook comes after the level's own).
void addTaps(std::vector<LevelAction>& actions, const ActionSpace& space) {
  addRepeated(actions, LevelAction::Kind::Ghost, space.ghosts, kMostGhostTaps);
  for (int ghost = 0; ghost < space.ghosts; ++ghost) {
    actions.push_back({LevelAction::Kind::Pop, 0, 0});
    actions.push_back({LevelAction::Kind::Cut, space.hooks + ghost, 0});
  }
  addRepeated(actions, LevelAction::Kind::Tube, space.tubes, kMostValveTaps);
  addRepeated(actions, LevelAction::Kind::Lantern, space.lanterns, kMostLanternTaps);
}

// A wheel is turned by these rope units (wound in when negative).
constexpr int kWheelTurns[] = {-60, -30, 30, 60};
// A spike group is pressed, and gravity switched, up to this many times.
constexpr int kMostPresses = 2;
constexpr int kMostSwitches = 3;
// The gaps' mouse is tapped up to this many times (a tap lets go of the
// candy only while the mouse holds it).
constexpr int kMostMouseTaps = 2;

// The hand-worked objects' actions: each slider dragged to either end of its
// track or its middle, each wheel turned either way, the spike buttons
// pressed, gravity switched, the mouse tapped.
void addGestures(const ActionSpace& space, std::vector<LevelAction>& actions) {
  using Kind = LevelAction::Kind;
  for (const auto& [hook, length] : space.sliders) {
    for (const int place : {0, length / 2, length})
      actions.push_back({Kind::Slide, hook, 0, {place}});
  }
  for (const int hook : space.wheels) {
    for (const int turn : kWheelTurns) actions.push_back({Kind::Wheel, hook, 0, {turn}});
  }
  for (const int bar : space.spikeButtons) {
    for (int press = 0; press < kMostPresses; ++press) actions.push_back({Kind::Spikes, bar, 0});
  }
  for (int flip = 0; space.gravitySwitch && flip < kMostSwitches; ++flip) {
    actions.push_back({Kind::Gravity, 0, 0});
  }
  // A tap on the candy drops one weight: as many taps as there are weights.
  for (int weight = 0; weight < space.weights; ++weight) actions.push_back({Kind::Unload, 0, 0});
  for (int tap = 0; space.mouse && tap < kMostMouseTaps; ++tap) {
    actions.push_back({Kind::Mouse, 0, 0});
  }
}

std::vector<LevelAction> distinctActions(const ActionSpace& space) {
  std::vector<LevelAction> actions;
  for (int hook = 0; hook < space.hooks; ++hook)
    actions.push_back({LevelAction::Kind::Cut, hook, 0});
  for (int bubble = 0; bubble < space.bubbles; ++bubble)
    actions.push_back({LevelAction::Kind::Pop, 0, 0});
  for (int pump = 0; pump < space.pumps; ++pump) {
    for (int blow = 0; blow < kMostBlows; ++blow)
      actions.push_back({LevelAction::Kind::Pump, pump, 0});
  }
  for (const int belt : space.manualBelts) {
    for (int drag = 0; drag < kMostDrags; ++drag)
      actions.push_back({LevelAction::Kind::Belt, belt, 0});
  }
  for (const int hook : space.helicopters) {
    for (int drag = 0; drag < kMostDrags; ++drag)
      actions.push_back({LevelAction::Kind::Helicopter, hook, 0});
  }
  for (int disc = 0; disc < space.discs; ++disc) {
    for (int turn = 0; turn < kMostDrags; ++turn)
      actions.push_back({LevelAction::Kind::Disc, disc, 0});
  }
  addTaps(actions, space);
  addGestures(space, actions);
  return actions;
}

// A drag's amounts drawn at random: a belt moves a good part of a screen's
// width, a helicopter goes anywhere over the creature's height, a disc turns
// by up to half a turn; a long swipe crosses two or more of the hooks' ropes.
// Other actions draw nothing, so that the plays of the levels without drags
// stay the same.
void drawAmounts(LevelAction& action, const ActionSpace& space, Random& random) {
  const auto sign = [&random] { return random.nextFloat() < 0.5f ? -1 : 1; };
  switch (action.kind) {
    case LevelAction::Kind::Belt: action.values = {sign() * random.rangeInt(30, 160)}; break;
    case LevelAction::Kind::Helicopter:
      action.values = {random.rangeInt(30, 290), random.rangeInt(40, 340)};
      break;
    case LevelAction::Kind::Disc: action.values = {sign() * random.rangeInt(30, 180)}; break;
    case LevelAction::Kind::Swipe: {
      std::vector<int> hooks;
      for (int hook = 0; hook < space.hooks; ++hook) hooks.push_back(hook);
      for (size_t i = hooks.size(); i > 1; --i) {
        std::swap(hooks[i - 1], hooks[static_cast<size_t>(random.nextInt(static_cast<int>(i)))]);
      }
      hooks.resize(static_cast<size_t>(random.rangeInt(2, space.hooks)));
      action.values = hooks;
      break;
    }
    default: break;
  }
}

// A random order (Fisher-Yates with the tool's own random source).
void shuffle(std::vector<LevelAction>& actions, Random& random) {
  for (size_t i = actions.size(); i > 1; --i) {
    std::swap(actions[i - 1], actions[static_cast<size_t>(random.nextInt(static_cast<int>(i)))]);
  }
}

void byFrame(std::vector<LevelAction>& actions) {
  std::stable_sort(actions.begin(), actions.end(),
                   [](const LevelAction& a, const LevelAction& b) { return a.frame < b.frame; });
}

}  // namespace

std::vector<LevelAction> SolutionSearch::randomTry(const ActionSpace& space, Random& random) {
  std::vector<LevelAction> choices = distinctActions(space);
  // A player also swipes through several ropes at once.
  if (space.hooks >= 2) choices.push_back({LevelAction::Kind::Swipe, 0, 0});
  std::vector<LevelAction> actions;
  if (choices.empty()) return actions;
  const int most = std::clamp(static_cast<int>(choices.size()), 1, kMostRandomActions);
  const int count = random.rangeInt(1, most);
  for (int i = 0; i < count; ++i) {
    LevelAction action =
        choices[static_cast<size_t>(random.nextInt(static_cast<int>(choices.size())))];
    action.frame = random.rangeInt(0, kHorizon);
    drawAmounts(action, space, random);
    actions.push_back(action);
  }
  byFrame(actions);
  return actions;
}

std::vector<LevelAction> SolutionSearch::plannedTry(const ActionSpace& space, Random& random) {
  return tryWithPauses(space, random, kLongestPause);
}

std::vector<LevelAction> SolutionSearch::slowTry(const ActionSpace& space, Random& random) {
  return tryWithPauses(space, random, kLongestSlowPause);
}

std::vector<LevelAction> SolutionSearch::lanternTry(const ActionSpace& space, Random& random) {
  return tapsLast(plannedTry(space, random), LevelAction::Kind::Lantern, space.lanterns,
                  kLeastLanternWait, kLongestPause, random);
}

std::vector<LevelAction> SolutionSearch::mouseTry(const ActionSpace& space, Random& random) {
  return tapsLast(plannedTry(space, random), LevelAction::Kind::Mouse, space.mouse ? 1 : 0,
                  kLeastMouseWait, kLongestSlowPause, random);
}

std::vector<LevelAction> SolutionSearch::bubbleTry(const ActionSpace& space, Random& random,
                                                   bool atRest) {
  std::vector<LevelAction> actions = plannedTry(space, random);
  std::erase_if(actions, [](const LevelAction& a) { return a.kind == LevelAction::Kind::Pop; });
  if (actions.empty() || space.bubbles == 0) return actions;
  const int last = actions.back().frame;
  const int wait = atRest ? random.rangeInt(kRestingBubbleWait, kLongestRestingBubbleWait)
                          : random.rangeInt(kLeastBubbleWait, kLongestBubbleWait);
  actions.push_back({LevelAction::Kind::Pop, 0, last + wait});
  return actions;
}

std::vector<LevelAction> SolutionSearch::windingTry(const ActionSpace& space, Random& random) {
  std::vector<LevelAction> winds;
  for (const int hook : space.wheels) {
    for (const int turn : kWheelTurns) {
      if (turn < 0) winds.push_back({LevelAction::Kind::Wheel, hook, 0, {turn}});
    }
  }
  std::vector<LevelAction> cuts;
  for (int hook = 0; hook < space.hooks; ++hook) cuts.push_back({LevelAction::Kind::Cut, hook, 0});
  std::vector<LevelAction> actions;
  int frame = random.rangeInt(0, kLongestPause / 2);
  for (std::vector<LevelAction>* kind : {&winds, &cuts}) {
    shuffle(*kind, random);
    kind->resize(static_cast<size_t>(
        random.rangeInt(std::min<int>(1, kind->size()), static_cast<int>(kind->size()))));
    for (LevelAction action : *kind) {
      action.frame = frame;
      actions.push_back(action);
      frame += random.rangeInt(1, kLongestPause);
    }
  }
  return actions;
}

std::vector<LevelAction> SolutionSearch::weightTry(const ActionSpace& space, Random& random) {
  using Kind = LevelAction::Kind;
  std::vector<LevelAction> actions = plannedTry(space, random);
  std::erase_if(
      actions, [](const LevelAction& a) { return a.kind == Kind::Unload || a.kind == Kind::Tube; });
  if (actions.empty() || space.weights == 0) return actions;
  int frame = actions.back().frame + random.rangeInt(kLeastWeightWait, kLongestSlowPause);
  actions.push_back({Kind::Unload, 0, frame});
  for (int tube = 0; tube < space.tubes; ++tube) {
    for (int tap = random.rangeInt(1, kMostValveTaps); tap > 0; --tap) {
      frame += random.rangeInt(kLeastValveWait, kLongestSlowPause);
      actions.push_back({Kind::Tube, tube, frame});
    }
  }
  return actions;
}

std::vector<LevelAction> SolutionSearch::grabbingCutLast(std::vector<LevelAction> actions,
                                                         const std::vector<int>& grabbing,
                                                         Random& random) {
  if (grabbing.empty()) return actions;
  const int hook = grabbing[static_cast<size_t>(random.nextInt(static_cast<int>(grabbing.size())))];
  std::erase_if(actions, [hook](const LevelAction& a) {
    return a.kind == LevelAction::Kind::Cut && a.index == hook;
  });
  const int last = actions.empty() ? 0 : actions.back().frame;
  actions.push_back({LevelAction::Kind::Cut, hook,
                     last + random.rangeInt(kLeastGrabbingWait, kLongestSlowPause)});
  return actions;
}

std::vector<LevelAction> SolutionSearch::tapsLast(std::vector<LevelAction> actions,
                                                  LevelAction::Kind kind, int objects,
                                                  int leastWait, int longestWait, Random& random) {
  if (objects == 0) return actions;
  std::vector<int> frames;
  for (const LevelAction& action : actions) frames.push_back(action.frame);
  const auto tap = [kind](const LevelAction& a) { return a.kind == kind; };
  if (std::ranges::none_of(actions, tap)) {
    actions.push_back({kind, random.nextInt(objects), 0});
    frames.push_back(frames.back() + random.rangeInt(1, kLongestPause));
  }
  std::stable_partition(actions.begin(), actions.end(),
                        [&tap](const LevelAction& a) { return !tap(a); });
  const int wait = random.rangeInt(leastWait, longestWait);
  for (size_t i = 0; i < actions.size(); ++i) {
    actions[i].frame = frames[i] + (tap(actions[i]) ? wait : 0);
  }
  return actions;
}

std::vector<LevelAction> SolutionSearch::tryWithPauses(const ActionSpace& space, Random& random,
                                                       int longestPause) {
  std::vector<LevelAction> choices = distinctActions(space);
  // A random order, then a random length.
  shuffle(choices, random);
  if (choices.empty()) return choices;
  choices.resize(static_cast<size_t>(random.rangeInt(1, static_cast<int>(choices.size()))));
  int frame = random.rangeInt(0, longestPause / 2);
  for (LevelAction& action : choices) {
    action.frame = frame;
    drawAmounts(action, space, random);
    frame += random.rangeInt(1, longestPause);
  }
  return choices;
}

std::optional<SolutionSearch::Found> SolutionSearch::findWin(const std::string& levelText,
                                                             const ActionSpace& space,
                                                             Random& random, int tries) {
  for (int i = 0; i < tries; ++i) {
    const std::vector<LevelAction> actions =
        i % 2 == 0 ? plannedTry(space, random) : randomTry(space, random);
    if (!player_.play(levelText, actions).won) continue;
    Found found;
    found.actions = shortest(levelText, actions, 0);
    found.result = player_.play(levelText, found.actions, true);
    return found;
  }
  return std::nullopt;
}

std::optional<std::vector<LevelAction>> SolutionSearch::everyStarWin(
    const std::string& levelText, int stars, TryMaker draw, uint32_t seed, int tries,
    const std::function<bool(const std::vector<LevelAction>&)>& accept, const Seen& seen) {
  const PlayResult idle = player_.play(levelText, {});
  Random random(seed);
  for (int i = 0; i < tries; ++i) {
    const std::vector<LevelAction> tried = draw(idle.space, random);
    const PlayResult result = player_.play(levelText, tried);
    if (seen) seen(tried, result);
    if (!result.won || result.stars != stars) continue;
    std::vector<LevelAction> found = shortest(levelText, tried, stars);
    if (accept(found)) return found;
  }
  return std::nullopt;
}

std::vector<LevelAction> SolutionSearch::shortest(const std::string& levelText,
                                                  std::vector<LevelAction> actions, int stars) {
  for (size_t i = actions.size(); i-- > 0;) {
    std::vector<LevelAction> without = actions;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
    if (winsWith(levelText, without, stars)) actions = std::move(without);
  }
  return actions;
}

float SolutionSearch::randomWinShare(const std::string& levelText, const ActionSpace& space,
                                     uint32_t seed, int tries) {
  if (tries <= 0) return 0;
  Random random(seed);
  int wins = 0;
  for (int i = 0; i < tries; ++i)
    wins += player_.play(levelText, randomTry(space, random)).won ? 1 : 0;
  return static_cast<float>(wins) / static_cast<float>(tries);
}

float SolutionSearch::timingWindow(const std::string& levelText,
                                   const std::vector<LevelAction>& solution, int stars) {
  int narrowest = 2 * kMostSlip + 1;
  for (size_t i = 0; i < solution.size(); ++i) {
    const int span =
        1 + slip(levelText, solution, i, -1, stars) + slip(levelText, solution, i, 1, stars);
    narrowest = std::min(narrowest, span);
  }
  return static_cast<float>(narrowest) * kFrameSeconds;
}

int SolutionSearch::orderedPairs(const std::string& levelText,
                                 const std::vector<LevelAction>& solution, int stars) {
  int ordered = 0;
  for (size_t i = 0; i + 1 < solution.size(); ++i) {
    const LevelAction& first = solution[i];
    const LevelAction& second = solution[i + 1];
    const bool sameObject = first.kind == second.kind && first.index == second.index;
    if (sameObject || first.frame == second.frame) continue;
    std::vector<LevelAction> swapped = solution;
    std::swap(swapped[i].frame, swapped[i + 1].frame);
    byFrame(swapped);
    ordered += winsWith(levelText, swapped, stars) ? 0 : 1;
  }
  return ordered;
}

int SolutionSearch::gestures(const std::vector<LevelAction>& solution) {
  int count = 0;
  int lastCut = -1;  // the frame of the cut before, while the actions are cuts
  for (const LevelAction& action : solution) {
    const bool cut = action.kind == LevelAction::Kind::Cut;
    if (!cut || lastCut < 0 || action.frame - lastCut > kOneSwipe) ++count;
    lastCut = cut ? action.frame : -1;
  }
  return count;
}

int SolutionSearch::decoys(const ActionSpace& space, const std::vector<LevelAction>& solution) {
  using Kind = LevelAction::Kind;
  const int objects = space.hooks + space.bubbles + space.pumps +
                      static_cast<int>(space.manualBelts.size()) + space.discs + space.ghosts +
                      space.tubes + space.lanterns + static_cast<int>(space.spikeButtons.size()) +
                      (space.gravitySwitch ? 1 : 0) + (space.mouse ? 1 : 0) +
                      (space.weights > 0 ? 1 : 0);
  // The objects the solution works: a hook is cut, dragged, slid or turned
  // alike; each pop takes another bubble.
  std::vector<std::pair<int, int>> worked;
  int pops = 0;
  for (const LevelAction& action : solution) {
    if (action.kind == Kind::Swipe) {
      for (const int hook : action.values) {
        const std::pair<int, int> object{static_cast<int>(Kind::Cut), hook};
        if (std::ranges::count(worked, object) == 0) worked.push_back(object);
      }
      continue;
    }
    const bool hook = action.kind == Kind::Cut || action.kind == Kind::Helicopter ||
                      action.kind == Kind::Slide || action.kind == Kind::Wheel;
    const int index = action.kind == Kind::Pop ? pops++ : action.index;
    const std::pair<int, int> object{
        hook ? static_cast<int>(Kind::Cut) : static_cast<int>(action.kind), index};
    if (std::ranges::count(worked, object) == 0) worked.push_back(object);
  }
  return std::max(0, objects - static_cast<int>(worked.size()));
}

bool SolutionSearch::winsWith(const std::string& levelText, const std::vector<LevelAction>& actions,
                              int stars) {
  const PlayResult result = player_.play(levelText, actions);
  return result.won && result.stars >= stars;
}

int SolutionSearch::slip(const std::string& levelText, const std::vector<LevelAction>& solution,
                         size_t which, int direction, int stars) {
  // Steps of two frames: the window is measured to 0.032 s, at half the plays.
  constexpr int kSlipStep = 2;
  int moved = 0;
  while (moved < kMostSlip) {
    const int frame = solution[which].frame + direction * (moved + kSlipStep);
    if (frame < 0) break;
    std::vector<LevelAction> shifted = solution;
    shifted[which].frame = frame;
    byFrame(shifted);
    if (!winsWith(levelText, shifted, stars)) break;
    moved += kSlipStep;
  }
  return moved;
}
