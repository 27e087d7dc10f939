/*
 * Decides whether a level and its solution are kept, and gives the reason when they are not. The
 * solution is played once for a winning play that the later rules share: some read the frames at
 * which things happened in it, others play the level again with certain actions or objects taken
 * out to see whether they were needed. An empty text means no fault throughout, and the first text
 * that is not empty ends the judging. The measures of difficulty come after the rules on the
 * solution itself, and the lazy player comes last.
 */
#include "KeepRules.h"

#include <algorithm>
#include <functional>

#include "DrawnLayout.h"
#include "InViewCheck.h"
#include "LessonCheck.h"
#include "LevelLayout.h"

namespace {

// What a refusal says of a hand-worked mechanism: the solution does not work
// it, or it wins without.
struct HandWorkText {
  // The key by which handWorkFault finds its two texts.
  KeepRules::Mechanism mechanism;
  const char* unused;
  const char* needless;
};
constexpr HandWorkText kHandWorkTexts[] = {
    {KeepRules::Mechanism::Pump, "the solution blows no pump",
     "the solution wins without its pumps"},
    {KeepRules::Mechanism::Puzzle, "the solution works no puzzle object",
     "the solution wins without its puzzle objects"},
    {KeepRules::Mechanism::Gravity, "the solution never switches gravity",
     "the solution wins without switching gravity"}};

}  // namespace

// Each rule returns early with its reason, so the metrics are filled only as far as the judging
// came, and kept is set after the last rule. The solution's actions are taken to be in frame
// order, as its front is read as the first action. Measures passed in `measured` stand in for the
// random share and the timing window, which are otherwise searched for here.
KeepRules::Verdict KeepRules::judge(const std::string& levelText,
                                    const std::vector<LevelAction>& solution,
                                    const Options& options, const LevelMetrics* measured) {
  Verdict verdict;
  const std::optional<LevelLayout> layout = LevelLayout::parse(levelText);
  if (!layout) {
    verdict.reason = "not a level file";
    return verdict;
  }
  verdict.reason = layout->geometryFault(options.lessonChecks);
  if (!verdict.reason.empty()) return verdict;
  // These settings stay on the shared drawn_, which both the picture rule and the view check use
  // later, so they must be set from this level's options before either runs.
  drawn_.judgeMovingThings(options.movingThings);
  drawn_.standRingsOnObjects(options.lessonChecks);
  drawn_.judgeHooksAsDrawn(options.inView);
  const int stars = layout->count("star");
  verdict.reason = idleFault(levelText);
  if (!verdict.reason.empty()) return verdict;
  // Its path shows where the candy goes: words lie clear of it.
  const PlayResult won = player_.play(levelText, solution, true);
  // Winning is not enough: a solution that wins with 2 of 3 stars is refused with both numbers in
  // its reason.
  if (!won.won || won.stars < stars) {
    verdict.reason = won.won ? "the solution takes " + std::to_string(won.stars) + " of " +
                                   std::to_string(stars) + " stars"
                             : "the solution does not win";
    return verdict;
  }
  if (!solution.empty() && solution.front().frame < options.earliestAction) {
    verdict.reason = "its first action comes before a player can act";
    return verdict;
  }
  const int gestures = SolutionSearch::gestures(solution);
  if (gestures < options.leastActions) {
    verdict.reason = "solved by a single gesture";
    return verdict;
  }
  if (!options.starsMayStandInColumn && starsInOneColumn(*layout)) {
    verdict.reason = "its stars stand in one column";
    return verdict;
  }
  // In order, each only while the ones before found nothing: the later ones
  // play the level many times over.
  const std::function<std::string()> faults[] = {
      [&] { return earnedStarsFault(won, solution); },
      [&] { return gestureFault(won, *layout); },
      [&] { return dropFault(levelText, options); },
      [&] { return mechanismFault(levelText, solution, won, options, stars); },
      [&] { return drawn_.fault(levelText, won); },
  };
  for (const std::function<std::string()>& fault : faults) {
    verdict.reason = fault();
    if (!verdict.reason.empty()) return verdict;
  }
  verdict.reason = lessonFault(levelText, solution, won, options);
  if (!verdict.reason.empty()) return verdict;
  // Asked only on request, after the solution is known to win with every star.
  if (options.forgivesAHand) {
    verdict.reason = hand_.fault(levelText, solution, stars);
    if (!verdict.reason.empty()) return verdict;
  }
  verdict.metrics.length = gestures;
  verdict.metrics.frames = won.frames;
  verdict.metrics.randomShare =
      measured != nullptr
          ? measured->randomShare
          : search_.randomWinShare(levelText, won.space, options.randomSeed, options.randomTries);
  // The limit itself is already too many, while a timing window equal to its least and a
  // difficulty equal to either bound still pass.
  if (verdict.metrics.randomShare >= options.mostRandomShare) {
    verdict.reason = "won by too many random players";
    return verdict;
  }
  verdict.metrics.window =
      measured != nullptr ? measured->window : search_.timingWindow(levelText, solution, stars);
  if (verdict.metrics.window < options.leastWindow) {
    verdict.reason = "its timing is finer than a hand can be";
    return verdict;
  }
  // The order and the decoys are measured here even when `measured` is given, since only the share
  // and the window are taken from it.
  verdict.metrics.order = search_.orderedPairs(levelText, solution, stars);
  verdict.metrics.decoys = SolutionSearch::decoys(won.space, solution);
  const float difficulty = verdict.metrics.difficulty();
  if (difficulty < options.leastDifficulty || difficulty > options.mostDifficulty) {
    verdict.reason = difficulty < options.leastDifficulty ? "easier than its place asks"
                                                          : "harder than its place asks";
    return verdict;
  }
  // The lazy player's many plays last, for a level that passes every other rule.
  verdict.reason = lazyFault(levelText, options);
  if (!verdict.reason.empty()) return verdict;
  verdict.kept = true;
  return verdict;
}

// The view is checked up to the first action, or over the whole idle time when the solution has
// none. The lesson's two checks follow: the one that reads the winning play comes first, and the
// one on the mechanism runs only if that found nothing.
std::string KeepRules::lessonFault(const std::string& levelText,
                                   const std::vector<LevelAction>& solution, const PlayResult& won,
                                   const Options& options) {
  if (options.inView) {
    const int firstAction = solution.empty() ? kIdleFrames : solution.front().frame;
    const std::string hidden = InViewCheck(player_, drawn_).fault(levelText, firstAction);
    if (!hidden.empty()) return hidden;
  }
  if (!options.lessonChecks) return {};
  const std::string late = LessonCheck::lateObjectFault(won);
  return late.empty() ? LessonCheck(player_).neededFault(levelText, options.mechanism) : late;
}

// Builds one swipe at the given frame through every hook whose radius is -1 and that is not bound
// to a bulb. Returns nothing when no hook qualifies, so a swipe returned here has at least one
// hook.
std::optional<LevelAction> KeepRules::drop(const LevelLayout& layout, int frame) {
  LevelAction swipe{LevelAction::Kind::Swipe, 0, frame};
  int hook = 0;
  for (const LevelLayout::Piece& piece : layout.pieces) {
    if (piece.name != "grab") continue;
    if (piece.attribute("radius") == "-1" && piece.attribute("bindBulb") != "true") {
      swipe.values.push_back(hook);
    }
    // Counts each grab, including those left out of the swipe, so the numbers stay those of the
    // hooks in the level. With radii -1, 100 and -1 the swipe holds 0 and 2.
    ++hook;
  }
  if (swipe.values.empty()) return std::nullopt;
  return swipe;
}

// Plays the level once for each moment of the drop, with the swipe as its only action, and tallies
// the results. A text that does not parse gives a tally without plays.
KeepRules::Drops KeepRules::drops(const std::string& levelText) {
  Drops drops;
  const std::optional<LevelLayout> layout = LevelLayout::parse(levelText);
  if (!layout) return drops;
  const int stars = layout->count("star");
  for (int frame = 0; frame < kDropFrames; frame += kDropStep) {
    const std::optional<LevelAction> swipe = drop(*layout, frame);
    // Whether there is a swipe depends on the layout and not on the frame, so this can end the
    // loop only on its first pass.
    if (!swipe) break;
    const PlayResult played = player_.play(levelText, {*swipe});
    ++drops.moments;
    // Taken before the win is asked for, so the stars of a lost play count here too; everyStar
    // below counts winning plays only.
    drops.mostStars = std::max(drops.mostStars, played.stars);
    if (!played.won) continue;
    ++drops.wins;
    drops.everyStar += played.stars >= stars ? 1 : 0;
  }
  return drops;
}

std::string KeepRules::dropFault(const std::string& levelText, const Options& options) {
  // With a win allowed and three stars allowed there is nothing left to ask, which spares all the
  // plays of the drop.
  if (options.dropMayWin && options.mostDropStars >= 3) return {};
  const Drops tried = drops(levelText);
  if (!options.dropMayWin && tried.wins > 0) return "the drop wins it";
  if (tried.mostStars > options.mostDropStars) {
    return "the drop takes " + std::to_string(tried.mostStars) + " stars";
  }
  return {};
}

// Returns at once where no lazy player is asked for, or where the drop may both win and take three
// stars. Otherwise the refusal names the kind of play, what it reached and its actions, so that
// the play can be repeated.
std::string KeepRules::lazyFault(const std::string& levelText, const Options& options) {
  if (!options.lazyPlayer || (options.dropMayWin && options.mostDropStars >= 3)) return {};
  // A puzzle asks for its way: the lazy player wins none, whatever stars
  // his plays take on the way. Where the drop may win (a lesson, the first
  // box) he takes no more stars than the drop may.
  const auto beyond = [&options](const PlayResult& played) {
    // The drop's permission switches the measure from winning to stars: with 1 star allowed, a
    // play that takes 2 is beyond the limit even if it loses, and a win with 1 is not.
    return options.dropMayWin ? played.stars > options.mostDropStars : played.won;
  };
  const LazyPlayer::Tally tally = lazy_.play(levelText, beyond, options.lazyTaps);
  if (!tally.enough) return {};
  // The text speaks of a win only when the tally's win has the same actions as the play that was
  // enough; otherwise it gives the tally's most stars.
  const bool wins = tally.win && tally.win->actions == tally.enough->actions;
  return "a lazy player's " + tally.enough->kind + " " +
         (wins ? "wins it" : "takes " + std::to_string(tally.mostStars) + " stars") + " (" +
         LevelAction::listText(tally.enough->actions) + ")";
}

// Measures the spread between the leftmost and the rightmost star, whatever their heights. Stars
// at x 100, 104 and 110 have a spread of 10. Fewer than three stars never count as a column.
bool KeepRules::starsInOneColumn(const LevelLayout& layout) {
  // The limits start far outside on the wrong sides, so the first star sets both.
  int least = 1 << 20;
  int most = -(1 << 20);
  int stars = 0;
  for (const LevelLayout::Piece& piece : layout.pieces) {
    if (piece.name != "star") continue;
    ++stars;
    least = std::min(least, piece.x);
    most = std::max(most, piece.x);
  }
  return stars >= 3 && most - least <= kColumn;
}

// Leaves the level alone for the idle time. Whether the scene was built is asked first, as the win
// and the stars mean something only for a scene that was.
std::string KeepRules::idleFault(const std::string& levelText) {
  const PlayResult idle = player_.idle(levelText, kIdleFrames);
  if (!idle.built) return "the scene does not build it";
  if (idle.won) return "won by doing nothing";
  if (idle.stars > 0) return "a star is taken by doing nothing";
  return {};
}

// The pictures are judged without a winning play here, and only for a level that passes the idle
// rule.
std::string KeepRules::idleOrPictureFault(const std::string& levelText) {
  const std::string idle = idleFault(levelText);
  return idle.empty() ? drawn_.fault(levelText) : idle;
}

// Every star must come after the first action, not on the same frame: with a first action at 30, a
// star at 30 is refused and one at 31 passes. For a solution without actions the bound is the
// play's last frame.
std::string KeepRules::earnedStarsFault(const PlayResult& won,
                                        const std::vector<LevelAction>& solution) {
  const int first = solution.empty() ? won.frames : solution.front().frame;
  for (const int frame : won.starFrames) {
    if (frame <= first) return "a star is taken before the first action";
  }
  return {};
}

// Also used by HintRecorder on the plays it tries. The left, right and bottom margins are measured
// in level coordinates, but the top on the screen, where the buttons' strip is. With a map 320
// wide and a margin of 10, a touch at x 311 is refused and one at 310 passes.
std::string KeepRules::gestureFault(const PlayResult& played, const LevelLayout& layout) const {
  const float strip = DrawnLayout::buttonsStripEnd();
  const float right = static_cast<float>(layout.mapWidth) - kGestureMargin;
  const float bottom = static_cast<float>(layout.mapHeight) - kGestureMargin;
  for (const Ref<TouchRecord>& touch : played.touches) {
    const Vector at = player_.levelPoint(touch->position());
    if (at.x < kGestureMargin || at.x > right || at.y > bottom ||
        player_.screenPoint(touch->position()).y < strip) {
      return "a gesture is made at the screen's edge";
    }
  }
  return {};
}

// Asks that the level's mechanism takes part in the winning play. A frame below 0 means that the
// event did not happen in it. Where the player works the mechanism by hand, the solution is also
// played without those actions, since a mechanism that can be left alone teaches nothing.
std::string KeepRules::mechanismFault(const std::string& levelText,
                                      const std::vector<LevelAction>& solution,
                                      const PlayResult& won, const Options& options, int stars) {
  switch (options.mechanism) {
    case Mechanism::None: return {};
    case Mechanism::Bubble: return won.bubbleFrame >= 0 ? "" : "the candy never rides a bubble";
    case Mechanism::Sock: return won.sockFrame >= 0 ? "" : "the candy never goes through a sock";
    case Mechanism::Halves: return won.joinFrame >= 0 ? "" : "the halves never join";
    case Mechanism::Bouncer:
      return won.bounceFrame >= 0 ? "" : "the candy never bounces off a bouncer";
    case Mechanism::Pump:
      return neededActionsFault(levelText, solution, LevelAction::Kind::Pump, "pump", stars);
    case Mechanism::Belt: return won.beltFrame >= 0 ? "" : "no belt moves a hook of the candy";
    case Mechanism::Hive:
      // A bee in the winning play is enough; without one, the solution must need its helicopter
      // drags.
      if (won.beeFrame >= 0) return {};
      return neededActionsFault(levelText, solution, LevelAction::Kind::Helicopter,
                                "helicopter drag", stars);
    case Mechanism::Disc:
      return neededActionsFault(levelText, solution, LevelAction::Kind::Disc, "disc turn", stars);
    case Mechanism::Ghost:
      return won.ghostFrame >= 0 ? "" : "no ghost's form holds or throws the candy";
    case Mechanism::Steam: return steamFault(levelText, solution, won, stars);
    case Mechanism::Lantern: return won.lanternFrame >= 0 ? "" : "no lantern swallows the candy";
    case Mechanism::Gap:
      // The mouse holding the candy is not enough: the taps on it must be needed as well.
      if (won.mouseFrame < 0) return "the mouse never holds the candy";
      return neededActionsFault(levelText, solution, LevelAction::Kind::Mouse, "mouse tap", stars);
    case Mechanism::Puzzle:
    case Mechanism::Gravity: return handWorkFault(levelText, solution, options.mechanism, stars);
    case Mechanism::Pantry: return pantryFault(levelText, solution, won, stars);
    case Mechanism::Weight:
      if (won.weightFrame < 0) return "the candy carries no weight";
      // The player sees the candy take it.
      if (!solution.empty() && won.weightFrame < solution.front().frame) {
        return "the candy takes its weight before the player acts";
      }
      return neededActionsFault(levelText, solution, LevelAction::Kind::Unload, "candy tap", stars);
    case Mechanism::Any: return anyFault(levelText, solution, won, stars);
    case Mechanism::Spider: return spiderFault(levelText, solution);
  }
  return {};
}

// Takes out all actions of the kind at once and plays the rest at their old frames. Only a win
// with every star makes them needless: where 3 stars are asked, a win with 2 still shows that they
// are needed. As they go together, this does not tell whether each single one is needed.
std::string KeepRules::neededActionsFault(const std::string& levelText,
                                          const std::vector<LevelAction>& solution,
                                          LevelAction::Kind kind, const std::string& what,
                                          int stars) {
  std::vector<LevelAction> without = solution;
  std::erase_if(without, [kind](const LevelAction& a) { return a.kind == kind; });
  if (without.size() == solution.size()) return "the solution has no " + what;
  const PlayResult still = player_.play(levelText, without);
  return still.won && still.stars >= stars ? "the solution wins without its " + what + "s" : "";
}

// The tubes and the actions on them are removed together, so the second play shows the level with
// no steam at all.
std::string KeepRules::steamFault(const std::string& levelText,
                                  const std::vector<LevelAction>& solution, const PlayResult& won,
                                  int stars) {
  if (won.steamFrame < 0) return "the steam never blows the candy";
  return needlessObjectsFault(levelText, solution, {"steamTube"}, {LevelAction::Kind::Tube},
                              "the steam", stars);
}

// Either a rocket or a weight in the winning play will do. Both kinds of object are then removed
// in the same play, so a level that has both passes as long as it cannot be won with neither.
std::string KeepRules::pantryFault(const std::string& levelText,
                                   const std::vector<LevelAction>& solution, const PlayResult& won,
                                   int stars) {
  if (won.rocketFrame < 0 && won.weightFrame < 0) {
    return "no rocket pushes the candy and it carries no weight";
  }
  return needlessObjectsFault(levelText, solution, {"rocket", "load"}, {LevelAction::Kind::Unload},
                              "its rockets and weights", stars);
}

// The earliest frame at which an object took part, or -1 for none. With a bubble at 120, a rocket
// at 45 and the rest at -1 the result is 45. The spider's frame is not among them, as it threatens
// the candy.
int KeepRules::objectFrame(const PlayResult& play) {
  int first = -1;
  for (const int frame : {play.bubbleFrame, play.sockFrame, play.bounceFrame, play.joinFrame,
                          play.beltFrame, play.beeFrame, play.ghostFrame, play.steamFrame,
                          play.lanternFrame, play.rocketFrame, play.weightFrame, play.mouseFrame}) {
    if (frame >= 0 && (first < 0 || frame < first)) first = frame;
  }
  return first;
}

// An object that acted on the candy in the winning play is enough. Failing that, the solution
// needs some action other than a cut, and its cuts by themselves must not win with every star.
std::string KeepRules::anyFault(const std::string& levelText,
                                const std::vector<LevelAction>& solution, const PlayResult& won,
                                int stars) {
  if (objectFrame(won) >= 0) return {};
  std::vector<LevelAction> cuts = solution;
  std::erase_if(cuts, [](const LevelAction& a) { return a.kind != LevelAction::Kind::Cut; });
  // Nothing was taken out, so the solution is made of cuts alone and a second play would only
  // repeat the first.
  if (cuts.size() == solution.size()) return "no object but the ropes takes part";
  const PlayResult still = player_.play(levelText, cuts);
  return still.won && still.stars >= stars ? "the solution's cuts alone win" : "";
}

// Removes the named pieces from a parsed copy, writes that copy out as a level text again and
// plays it without the actions of the given kinds. The caller's level and solution stay as they
// are. A loss, or a win with fewer stars, means that the objects are needed.
std::string KeepRules::needlessObjectsFault(const std::string& levelText,
                                            const std::vector<LevelAction>& solution,
                                            const std::vector<std::string>& names,
                                            const std::vector<LevelAction::Kind>& kinds,
                                            const std::string& what, int stars) {
  std::optional<LevelLayout> without = LevelLayout::parse(levelText);
  if (!without) return "not a level file";
  std::erase_if(without->pieces, [&](const LevelLayout::Piece& piece) {
    return std::ranges::count(names, piece.name) > 0;
  });
  std::vector<LevelAction> actions = solution;
  std::erase_if(actions,
                [&](const LevelAction& a) { return std::ranges::count(kinds, a.kind) > 0; });
  const PlayResult still = player_.play(without->text(), actions);
  return still.won && still.stars >= stars ? "the solution wins without " + what : "";
}

// Tells which actions handWorkFault takes out for a mechanism. One without a case here matches no
// action, and its solution would then be reported as not working it.
bool KeepRules::works(Mechanism mechanism, LevelAction::Kind kind) {
  using Kind = LevelAction::Kind;
  switch (mechanism) {
    case Mechanism::Pump: return kind == Kind::Pump;
    case Mechanism::Puzzle:
      return kind == Kind::Slide || kind == Kind::Wheel || kind == Kind::Spikes;
    case Mechanism::Gravity: return kind == Kind::Gravity;
    default: return false;
  }
}

std::string KeepRules::spiderFault(const std::string& levelText,
                                   const std::vector<LevelAction>& solution) {
  // A spider is a threat, not a way: its lesson teaches the cut that knocks
  // it off before it reaches the candy, so the same play without that cut
  // must lose the candy to it.
  for (size_t i = 0; i < solution.size(); ++i) {
    // Cuts are left out one at a time, and the first whose absence brings the spider to the candy
    // settles it; the solution's other cuts need not matter to the spider.
    if (solution[i].kind != LevelAction::Kind::Cut) continue;
    std::vector<LevelAction> without = solution;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
    if (player_.play(levelText, without).spiderFrame >= 0) return {};
  }
  return "no cut of the solution saves the candy from a spider";
}

// Like neededActionsFault, but a mechanism may cover several kinds of action, as the puzzle does
// with slides, wheels and spikes, and all of them are taken out together.
std::string KeepRules::handWorkFault(const std::string& levelText,
                                     const std::vector<LevelAction>& solution, Mechanism mechanism,
                                     int stars) {
  // A mechanism sent here must have its row in kHandWorkTexts, because both refusals are read from
  // the row found.
  const HandWorkText* text =
      std::find_if(std::begin(kHandWorkTexts), std::end(kHandWorkTexts),
                   [&](const HandWorkText& t) { return t.mechanism == mechanism; });
  std::vector<LevelAction> without = solution;
  std::erase_if(without, [&](const LevelAction& a) { return works(mechanism, a.kind); });
  if (without.size() == solution.size()) return text->unused;
  const PlayResult still = player_.play(levelText, without);
  return still.won && still.stars >= stars ? text->needless : "";
}
