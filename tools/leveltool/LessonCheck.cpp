/*
 * Judges whether a lesson level's signs teach what its solution does, by playing the level in
 * several ways and comparing the results. check takes signsCheck's report and adds a search for a
 * win without the taught object. signsCheck first finds the frame at which the player can look at
 * and touch the level; the tests of the signs' aim, showing and safety all count from it. A test
 * returns a sentence naming its fault, or an empty string when it finds none. All of them share
 * one player and its frame watch, so a method that sets a watch clears it before returning, as
 * some watches hold references to its locals.
 */
#include "LessonCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "TutorialSigns.h"
#include "classes/level/GameObjectSpecial.h"
#include "classes/level/GameScene.h"
#include "classes/level/TutorialText.h"
#include "classes/level/objects/Grab.h"
#include "platform/Random.h"

namespace {

using Kind = LevelAction::Kind;
using Mechanism = KeepRules::Mechanism;

// The checks choose what to test by these piece names. A sign with another name passes
// onObjectFault and followFault untested.
constexpr const char* kTapSign = "tutorial04";
constexpr const char* kArrowSign = "tutorial01";
constexpr const char* kCutSign = "tutorial03";
// The tutorial steps a sign or word may wait for: the bubble's rise, the
// lantern's swallow, the gaps' mouse's catch.
constexpr int kWaitingSteps[] = {1, 3, 4};
// A tutorial element is seen while it is this opaque at least.
constexpr float kSeenAlpha = 0.5f;

}  // namespace

// The first action of a solution that this holds for is taken as the lesson's own tap, and the
// actions listed before it as its preparation. Cuts and strokes fall to the default, so a solution
// made only of them has no tap and its rings are not compared with one. As a class member it must
// be defined outside the unnamed namespace, which is why that one is closed and opened again
// around it.
bool LessonCheck::isTap(Kind kind) {
  switch (kind) {
    case Kind::Pop:
    case Kind::Pump:
    case Kind::Ghost:
    case Kind::Tube:
    case Kind::Lantern:
    case Kind::Spikes:
    case Kind::Gravity:
    case Kind::Unload:
    case Kind::Mouse: return true;
    default: return false;
  }
}

namespace {

// What a teaching level's object needs of the player, and what is taken
// away to play the level without it: its actions (by the action space),
// or the objects themselves.
struct Taught {
  Mechanism mechanism;
  const char* what;
  // Strips the space in place. A plain function pointer accepts only lambdas that capture nothing.
  void (*without)(ActionSpace&);
  std::vector<std::string> objects;
};
// A row works in one of two ways. Objects the player acts on lose their actions: counts go to 0,
// lists are cleared, flags become false. Socks, bouncers and rockets are taken out of the level by
// piece name instead, so their function does nothing. A mechanism with no row here is not tested
// by neededFault.
const Taught kTaught[] = {
    {Mechanism::Bubble, "its bubble's pop", [](ActionSpace& s) { s.bubbles = 0; }, {}},
    {Mechanism::Pump, "its pump", [](ActionSpace& s) { s.pumps = 0; }, {}},
    {Mechanism::Belt, "its belt's drag", [](ActionSpace& s) { s.manualBelts.clear(); }, {}},
    {Mechanism::Hive, "its helicopter's drag", [](ActionSpace& s) { s.helicopters.clear(); }, {}},
    {Mechanism::Disc, "its disc's turn", [](ActionSpace& s) { s.discs = 0; }, {}},
    {Mechanism::Ghost, "its ghost's tap", [](ActionSpace& s) { s.ghosts = 0; }, {}},
    {Mechanism::Steam, "its valve's tap", [](ActionSpace& s) { s.tubes = 0; }, {}},
    {Mechanism::Lantern, "its lantern's tap", [](ActionSpace& s) { s.lanterns = 0; }, {}},
    {Mechanism::Puzzle,
     "its puzzle object",
     [](ActionSpace& s) {
       s.sliders.clear();
       s.wheels.clear();
       s.spikeButtons.clear();
     },
     {}},
    {Mechanism::Gravity, "its gravity switch", [](ActionSpace& s) { s.gravitySwitch = false; }, {}},
    {Mechanism::Weight, "its weight's drop", [](ActionSpace& s) { s.weights = 0; }, {}},
    {Mechanism::Gap, "its mouse's tap", [](ActionSpace& s) { s.mouse = false; }, {}},
    {Mechanism::Sock, "its socks", [](ActionSpace&) {}, {"sock"}},
    {Mechanism::Bouncer, "its bouncers", [](ActionSpace&) {}, {"bouncer1", "bouncer2"}},
    {Mechanism::Pantry, "its rockets", [](ActionSpace&) {}, {"rocket"}}};

// The objects an arrow of the mechanism points at.
std::vector<std::string> pointedAt(Mechanism mechanism) {
  // An empty list means that the mechanism's arrows are not judged. A grab listed here counts only
  // if it carries a spider, which onObjectFault tests.
  switch (mechanism) {
    case Mechanism::Sock: return {"sock"};
    case Mechanism::Halves: return {"candyL", "candyR"};
    case Mechanism::Bouncer: return {"bouncer1", "bouncer2", "grab"};
    case Mechanism::Spider: return {"grab"};
    default: return {};
  }
}

// "pump" of "pump0@339".
std::string kindWord(const LevelAction& action) {
  const std::string text = action.text();
  // A text with no digit, ':' or '@' comes back whole, since substr then runs to the end.
  return text.substr(0, text.find_first_of("0123456789:@"));
}

// "1.5 s" of a count of frames.
std::string seconds(int frames) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(frames * GameScene::STEP));
  return text;
}

float apart(Vector a, Vector b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::string at(Vector p) {
  return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
}

// Whether the arrow at `from`, turned by `degrees`, points at `target`.
bool pointsAt(Vector from, float degrees, Vector target) {
  // Splits the way to the target into a part along the arrow and a part across it. At 0 degrees
  // the arrow points right, and as y grows downward, 90 degrees points down: from (100, 100) a
  // target at (110, 150) is then 50 along and 10 across. A target behind the arrow has a negative
  // part along and fails.
  const double turn = degrees * std::numbers::pi / 180;
  const float dx = target.x - from.x;
  const float dy = target.y - from.y;
  const float along = static_cast<float>(dx * std::cos(turn) + dy * std::sin(turn));
  const float across = static_cast<float>(std::abs(-dx * std::sin(turn) + dy * std::cos(turn)));
  return along > 0 && along <= LessonCheck::kArrowReach && across <= LessonCheck::kArrowAcross;
}

}  // namespace

std::string LessonCheck::Report::first() const {
  // The order decides which fault is told when there are several: the signs' aim comes first, the
  // safety of following them last.
  for (const std::string* fault : {&onObject, &seen, &needsAction, &followSafe}) {
    if (!fault->empty()) return *fault;
  }
  return {};
}

std::vector<LessonCheck::Sign> LessonCheck::signsOf(const LevelLayout& layout) {
  std::vector<Sign> signs;
  for (const LevelLayout::Piece& piece : layout.pieces) {
    if (piece.name.rfind("tutorial", 0) != 0 || piece.name == "tutorialText" ||
        piece.attribute("locale") != "en") {
      continue;
    }
    // An attribute that holds no number reads as 0. For special that means a sign that waits for
    // no tutorial step.
    signs.push_back({piece.name, Vector{static_cast<float>(piece.x), static_cast<float>(piece.y)},
                     static_cast<float>(std::atof(piece.attribute("angle").c_str())),
                     std::atoi(piece.attribute("special").c_str())});
  }
  return signs;
}

LessonCheck::Report LessonCheck::check(const std::string& levelText,
                                       const std::vector<LevelAction>& solution,
                                       Mechanism mechanism) {
  Report report = signsCheck(levelText, solution, mechanism);
  report.needsAction = neededFault(levelText, mechanism);
  return report;
}

// Leaves needsAction empty, as the search behind it belongs to check.
LessonCheck::Report LessonCheck::signsCheck(const std::string& levelText,
                                            const std::vector<LevelAction>& solution,
                                            Mechanism mechanism) {
  Report report;
  const std::optional<LevelLayout> layout = LevelLayout::parse(levelText);
  if (!layout) {
    report.onObject = "not a level file";
    return report;
  }
  const int firstLook = firstLookOf(levelText);
  report.onObject = onObjectFault(levelText, *layout, solution, mechanism, firstLook);
  report.seen = seenFault(*layout, firstLook);
  // The lesson's play for the early object is made only if the signs' showing has no fault, as
  // both share one field of the report.
  if (report.seen.empty()) {
    report.seen = lateObjectFault(player_.play(levelText, solution));
  }
  report.followSafe = followFault(levelText, *layout, solution, firstLook);
  return report;
}

// Finds the first frame at which the scene takes touches, but never returns less than kFirstLook.
// The short idle play is enough for most uses of the watch; only if touches are still ignored at
// its end is the level played again up to the longest play. opened keeps its value between the
// two, so the same watch serves both.
int LessonCheck::firstLookOf(const std::string& levelText) {
  int opened = -1;
  player_.setFrameWatch([&opened](GameScene& scene, int frame) {
    if (opened < 0 && !scene.ignoreTouches) opened = frame;
  });
  // A flight over a large map goes on past the first look.
  player_.idle(levelText, kFirstLook);
  if (opened < 0) player_.idle(levelText, LevelPlayer::kMostFrames);
  player_.setFrameWatch(nullptr);
  // A flight that never ends is looked at only when the longest play ends.
  return opened < 0 ? LevelPlayer::kMostFrames : std::max(opened, kFirstLook);
}

std::string LessonCheck::onObjectFault(const std::string& levelText, const LevelLayout& layout,
                                       const std::vector<LevelAction>& solution,
                                       Mechanism mechanism, int firstLook) {
  // The lesson's tap, or the end when the solution has none; the rings are then passed over.
  const auto tap = std::find_if(solution.begin(), solution.end(),
                                [](const LevelAction& a) { return isTap(a.kind); });
  const std::vector<std::string> pointed = pointedAt(mechanism);
  for (const Sign& sign : signsOf(layout)) {
    if (sign.name == kCutSign) {
      const std::string fault = cutSignFault(levelText, sign, solution, firstLook);
      if (!fault.empty()) return fault;
      continue;
    }
    if (sign.name == kArrowSign && !pointed.empty()) {
      const bool points = std::ranges::any_of(layout.pieces, [&](const LevelLayout::Piece& p) {
        // True for every piece that is not a grab, so that only grabs are held to having a spider.
        const bool spider = p.name != "grab" || p.attribute("spider") == "true";
        return std::ranges::count(pointed, p.name) > 0 && spider &&
               pointsAt(sign.at, sign.angle,
                        Vector{static_cast<float>(p.x), static_cast<float>(p.y)});
      });
      if (!points) return "the arrow at " + at(sign.at) + " points at nothing it teaches";
    }
    if (sign.name != kTapSign || tap == solution.end()) continue;
    // The rings are judged where and when the player sees them: the
    // solution's actions before its tap come at their frames, and a hand
    // taps the rings within a second of their showing.
    const std::vector<LevelAction> before(solution.begin(), tap);
    const int shown = shownFrame(levelText, sign, before, firstLook);
    if (shown < 0) {
      return "the rings at " + at(sign.at) + " wait for a tutorial step that never comes";
    }
    bool teaches = false;
    // One delay at which the tap teaches is enough, and the search stops there. The rings fail
    // only if every tried delay does.
    for (int delay = 0; delay <= kHandDelay && !teaches; delay += kHandDelayStep) {
      teaches = tapTeaches(levelText, before, *tap, sign.at, shown + delay);
    }
    if (!teaches) {
      return "a tap on the rings at " + at(sign.at) + " as they show at " + seconds(shown) +
             " does not do what the lesson's " + kindWord(*tap) + " does";
    }
  }
  return {};
}

// Compares three plays that share the actions before the tap: one with the lesson's tap moved to
// the frame, one with a touch on the rings at that frame, and one with neither. The rings teach if
// the candy's path with the lesson's tap leaves the path without it by more than kSameWay, while
// the touch on the rings keeps within kSameWay of it and wins or loses alike.
bool LessonCheck::tapTeaches(const std::string& levelText, const std::vector<LevelAction>& before,
                             const LevelAction& tap, Vector rings, int frame) {
  std::vector<LevelAction> tapped = before;
  LevelAction moved = tap;
  moved.frame = frame;
  tapped.push_back(moved);
  // The moved tap may now come before some of the actions that preceded it. Being stable, the sort
  // keeps it after those of the same frame.
  std::ranges::stable_sort(tapped, {}, &LevelAction::frame);
  const PlayResult taught = playWithTap(levelText, tapped, nullptr, frame);
  const PlayResult onSign = playWithTap(levelText, before, &rings, frame);
  const PlayResult none = playWithTap(levelText, before, nullptr, frame);
  float fromSign = 0;
  float fromNone = 0;
  // Only frames that all three paths have can be compared. If a play ends before the tap, the loop
  // does not run, both distances stay 0 and the tap counts as teaching nothing.
  const int end =
      std::min({frame + kReactFrames, static_cast<int>(taught.path.size()),
                static_cast<int>(onSign.path.size()), static_cast<int>(none.path.size())});
  // The length of one level unit in the scene. Paths are in scene points, so dividing by it gives
  // level units: at a scale of 2, candies 10 scene points apart are 5 units apart.
  const float scale = apart(player_.scenePoint({1, 0}), player_.scenePoint({0, 0}));
  for (int f = frame; f < end; ++f) {
    const auto i = static_cast<size_t>(f);
    fromSign = std::max(fromSign, apart(taught.path[i], onSign.path[i]) / scale);
    fromNone = std::max(fromNone, apart(taught.path[i], none.path[i]) / scale);
  }
  const bool ended = onSign.won != taught.won || onSign.lost != taught.lost;
  // The tap must do something the candy shows, and the rings' tap the same.
  return fromNone > kSameWay && fromSign <= kSameWay && !ended;
}

// Gives the frame at which the sign can be seen when these actions are played, or -1 if its step
// never comes or is never done. If the scene's special becomes the sign's step at frame 40 and
// changes again at frame 90, the step was done at 90 and the fade-in starts there.
int LessonCheck::shownFrame(const std::string& levelText, const Sign& sign,
                            const std::vector<LevelAction>& actions, int firstLook) {
  if (std::ranges::count(kWaitingSteps, sign.special) == 0) return firstLook;
  // The step shows its elements when the level's pending step is done.
  bool pending = false;
  int stepped = -1;
  player_.setFrameWatch([&, step = sign.special](GameScene& scene, int frame) {
    if (scene.special == step) pending = true;
    if (pending && stepped < 0 && scene.special != step) stepped = frame;
  });
  player_.play(levelText, actions);
  player_.setFrameWatch(nullptr);
  if (stepped < 0) return -1;
  // Half of the fade-in is taken as the moment the player notices the sign.
  const int halfIn = static_cast<int>(GameScene::kTutorialFadeIn / 2 / GameScene::STEP);
  return std::max(stepped + halfIn, firstLook);
}

// Makes the stroke a finger would draw along the sign, with the sign's point in its middle. The
// drawing itself is tilted by kCutRise, so a sign at (100, 50) whose angle equals kCutRise gives a
// turn of 0 and a level stroke at y = 50, reaching half of kCutLength to either side. The values
// are the frame count, then x and y of the start and of the end; cutSignFault reads them by these
// positions.
LevelAction LessonCheck::strokeAlong(const Sign& sign, int frame) {
  const double turn = (sign.angle - TutorialSigns::kCutRise) * std::numbers::pi / 180;
  const double half = TutorialSigns::kCutLength / 2;
  const auto end = [&](double side, float at, double along) {
    return static_cast<int>(std::lround(at + side * half * along));
  };
  return {Kind::Stroke,
          0,
          frame,
          {kStrokeFrames, end(-1, sign.at.x, std::cos(turn)), end(-1, sign.at.y, std::sin(turn)),
           end(1, sign.at.x, std::cos(turn)), end(1, sign.at.y, std::sin(turn))}};
}

std::string LessonCheck::cutSignFault(const std::string& levelText, const Sign& sign,
                                      const std::vector<LevelAction>& solution, int firstLook) {
  // The cuts that let the object act.
  std::vector<int> taught =
      LevelAction::cutHooks(solution, KeepRules::objectFrame(player_.play(levelText, solution)));
  // cutBy lists hooks in rising order, each once. The lesson's hooks must have the same form, or
  // equal sets of ropes would compare as different.
  std::ranges::sort(taught);
  taught.erase(std::unique(taught.begin(), taught.end()), taught.end());
  // The ropes cut a moment after the finger has passed.
  const LevelAction stroke = strokeAlong(sign, firstLook);
  const int after = firstLook + kStrokeFrames + 2;
  if (cutBy(levelText, {stroke}, after) != taught) {
    return "a cut along the sign at " + at(sign.at) + " does not cut the ropes the lesson cuts";
  }
  // The candy has settled on its ropes by the first look.
  const PlayResult still = player_.idle(levelText, firstLook + 1, true);
  // If the level ended before the first look there is no resting candy, and this test is passed
  // over.
  if (static_cast<int>(still.path.size()) > firstLook) {
    // The path is in scene points and the stroke in level points, so the candy is converted before
    // the distance is taken.
    const Vector candy = player_.levelPoint(still.path[static_cast<size_t>(firstLook)]);
    const std::vector<int>& ends = stroke.values;
    const Vector from{static_cast<float>(ends[1]), static_cast<float>(ends[2])};
    const Vector to{static_cast<float>(ends[3]), static_cast<float>(ends[4])};
    if (TutorialSigns::apartFromLine(from, to, candy) < TutorialSigns::kCutClearOfCandy) {
      return "the cut's sign at " + at(sign.at) + " is drawn over the candy where it rests";
    }
  }
  return {};
}

// Returns the hooks whose ropes are cut at the given frame, by their index in the scene's list. If
// the play ends before that frame, the list is empty.
std::vector<int> LessonCheck::cutBy(const std::string& levelText,
                                    const std::vector<LevelAction>& actions, int frame) {
  std::vector<int> cut;
  player_.setFrameWatch([&cut, frame](GameScene& scene, int at) {
    if (at != frame) return;
    for (int i = 0; scene.bungees && i < scene.bungees->count(); ++i) {
      const Grab* grab = scene.bungees->objectAs<Grab>(i);
      if (grab != nullptr && grab->zovi && grab->zovi->cut != -1) cut.push_back(i);
    }
  });
  player_.play(levelText, actions, false, frame);
  player_.setFrameWatch(nullptr);
  return cut;
}

// Plays the level without touching it, long enough for a fade-in and hold that start at the first
// look, and notes the last frame at which each element is opaque enough. The element pointers are
// used only inside the watch, while the scene lives; after the play only special and last are
// read.
std::string LessonCheck::seenFault(const LevelLayout& layout, int firstLook) const {
  // Each element's last frame on screen, followed through the level left alone.
  struct Seen {
    const BaseElement* element;
    int special;
    int last;
  };
  std::vector<Seen> seen;
  const int until =
      firstLook +
      static_cast<int>((GameScene::kTutorialFadeIn + GameScene::kFirstLevelTutorialHold) /
                       GameScene::STEP);
  int played = 0;
  player_.setFrameWatch([&](GameScene& scene, int frame) {
    played = frame;
    // The elements are gathered at the first frame that has some. Those added to the lists later
    // are not followed.
    if (seen.empty()) {
      for (DynamicArray* list :
           {scene.tutorials.get(), scene.tutorialImages.get(), scene.tutorialImages2.get()}) {
        for (int i = 0; list != nullptr && i < list->count(); ++i) {
          const BaseElement* element = list->objectAs<BaseElement>(i);
          const auto* text = dynamic_cast<const TutorialText*>(element);
          const auto* image = dynamic_cast<const GameObjectSpecial*>(element);
          const int special = text ? text->special : image ? image->special : 0;
          if (element != nullptr) seen.push_back({element, special, -1});
        }
      }
    }
    for (Seen& one : seen) {
      if (one.element->color.a >= kSeenAlpha) one.last = frame;
    }
  });
  player_.idle(layout.text(), until);
  player_.setFrameWatch(nullptr);
  const int least = firstLook + static_cast<int>(kSeenAfter / GameScene::STEP);
  for (const Seen& one : seen) {
    // Elements that wait for a step may rightly stay hidden in a level left alone.
    if (std::ranges::count(kWaitingSteps, one.special) > 0) continue;
    // Still shown when the play ended (the level lost or won): seen on.
    const int last = one.last == played ? until : one.last;
    if (last < least) {
      return "a tutorial element is gone " + seconds(last - firstLook) +
             " after the player first sees the level";
    }
  }
  return {};
}

// Despite its name, finds an object that acts too early for the player to see it. Works on a copy
// of the result, where -1 takes the belt's and the bee's frames out of what objectFrame considers.
std::string LessonCheck::lateObjectFault(const PlayResult& won) {
  // A belt's or a bee's carrying goes on from the start: the player sees it.
  PlayResult events = won;
  events.beltFrame = -1;
  events.beeFrame = -1;
  const int acted = KeepRules::objectFrame(events);
  if (acted >= 0 && acted < kFirstLook) {
    return "its object acts at frame " + std::to_string(acted) +
           ", before the player first sees the level";
  }
  return {};
}

// Plays what each sign asks for as soon as it shows, and reports a loss that follows within
// kSafeFrames. A later loss is accepted, as the player then had time to go on.
std::string LessonCheck::followFault(const std::string& levelText, const LevelLayout& layout,
                                     const std::vector<LevelAction>& solution, int firstLook) {
  const auto tap = std::find_if(solution.begin(), solution.end(),
                                [](const LevelAction& a) { return isTap(a.kind); });
  for (const Sign& sign : signsOf(layout)) {
    if (sign.name == kCutSign) {
      const PlayResult followed = player_.play(levelText, {strokeAlong(sign, firstLook)});
      if (followed.lost && followed.frames <= firstLook + kSafeFrames) {
        return "the cut along the sign at " + at(sign.at) + ", made at once, loses the level in " +
               seconds(followed.frames - firstLook);
      }
      continue;
    }
    if (sign.name != kTapSign) continue;
    const bool waits = std::ranges::count(kWaitingSteps, sign.special) > 0;
    // Rings with another special than 0 or a waiting step have no known moment of showing here.
    if (sign.special != 0 && !waits) continue;
    // The tap the rings teach (the solution's first), else a tap on them,
    // made as they show: at the first look, or after the actions that
    // bring the step they wait for.
    std::vector<LevelAction> followed;
    // Only waiting rings need the earlier actions, which bring their step. Others are followed at
    // the first look with nothing done before.
    if (waits && tap != solution.end()) followed.assign(solution.begin(), tap);
    const int shown = shownFrame(levelText, sign, followed, firstLook);
    if (shown < 0) continue;  // the rings' own check tells it
    // Without a tap in the solution this is just a placeholder: the list is then not played, and
    // the rings themselves are touched instead.
    LevelAction taught = tap != solution.end() ? *tap : LevelAction{};
    taught.frame = shown;
    followed.push_back(taught);
    const PlayResult play = tap != solution.end() ? player_.play(levelText, followed)
                                                  : playWithTap(levelText, {}, &sign.at, shown);
    if (play.lost && play.frames <= shown + kSafeFrames) {
      return "the tap the rings at " + at(sign.at) + " teach, made at once, loses the level in " +
             seconds(play.frames - shown);
    }
  }
  return {};
}

// Takes the taught object away and searches for a win. An empty result means that no win was found
// in kSearchTries tries, not that none exists.
std::string LessonCheck::neededFault(const std::string& levelText, Mechanism mechanism) {
  const auto taught = std::ranges::find_if(
      kTaught, [mechanism](const Taught& t) { return t.mechanism == mechanism; });
  if (taught == std::end(kTaught)) return {};
  std::optional<LevelLayout> without = LevelLayout::parse(levelText);
  if (!without) return "not a level file";
  std::erase_if(without->pieces, [&](const LevelLayout::Piece& piece) {
    return std::ranges::count(taught->objects, piece.name) > 0;
  });
  const std::string text = without->text();
  // The space is read from the level with the pieces already removed, so it offers no action on
  // them. One frame is enough to get it.
  ActionSpace space = player_.idle(text, 1).space;
  taught->without(space);
  // A fixed seed makes the search give the same answer for the same level each time.
  Random random(kSearchSeed);
  if (search_.findWin(text, space, random, kSearchTries)) {
    return std::string("won without ") + taught->what;
  }
  return {};
}

// Plays the actions and, if tap is given, also touches that level point: down at tapFrame and up
// one frame later. The touch goes through the scene's own touch entry, so it works whatever lies
// there, unlike an action that names its object. It uses the frame watch and clears it at the end,
// so a caller cannot keep a watch of its own across this call.
PlayResult LessonCheck::playWithTap(const std::string& levelText,
                                    const std::vector<LevelAction>& actions, const Vector* tap,
                                    int tapFrame) {
  if (tap != nullptr) {
    const Vector point = player_.scenePoint(*tap);
    player_.setFrameWatch([point, tapFrame](GameScene& scene, int frame) {
      if (frame != tapFrame && frame != tapFrame + 1) return;
      // Touches are given relative to the camera, which may have moved by then, so its place is
      // read at the frame of each touch. A scene point (300, 200) under a camera at (100, 0) is
      // touched at (200, 200).
      const Vector camera = scene.camera ? scene.camera->pos : Vector{};
      const float x = point.x - camera.x;
      const float y = point.y - camera.y;
      if (frame == tapFrame) {
        scene.touchDown(x, y, 0);
      } else {
        scene.touchUp(x, y, 0);
      }
    });
  }
  // The play goes on as long after the tap as after the lesson's own tap,
  // however long before it the actions before it came.
  const PlayResult result = player_.play(levelText, actions, true, tapFrame);
  player_.setFrameWatch(nullptr);
  return result;
}
