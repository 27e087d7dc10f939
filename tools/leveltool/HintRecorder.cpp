#include "HintRecorder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "FileText.h"
#include "LevelLayout.h"
#include "SolutionFile.h"
#include "SolutionRepair.h"
#include "SolutionSearch.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

namespace fs = std::filesystem;

std::string levelName(int box, int level) {
  return std::to_string(box) + "_" + std::to_string(level) + ".xml";
}

// The stretches of the solution's timing tried on a device, nearest to none
// first: the plain phone's candy falls and swings at its own pace against
// the level (the tablets play as the retina phone).
constexpr float kLeastStretch = 0.8f;
constexpr float kMostStretch = 1.6f;
constexpr float kStretchStep = 0.05f;

// The moves of an action's frame tried in each round of the search near the
// stretched solution, and the rounds.
constexpr int kMoves[] = {-16, -8, -4, -2, -1, 1, 2, 4, 8, 16};
constexpr int kRounds = 8;
// A play that gives the hint.
constexpr int kFound = 1000;
// The searches on the device draw their tries from this seed whatever the
// level's place in its box: the device check, which runs before the box is
// put in order, and the box's recording then find the same hint.
const uint32_t kSearchSeed = SolutionRepair::seedOf(1);

std::vector<LevelAction> stretched(std::vector<LevelAction> actions, float stretch) {
  for (LevelAction& action : actions) {
    action.frame = static_cast<int>(std::lround(static_cast<float>(action.frame) * stretch));
  }
  return actions;
}

}  // namespace

HintRecorder::HintRecorder(LevelPlayer& player, std::string device, std::ostream& log)
    : HintRecorder(player, std::move(device), log, Effort{}) {}

HintRecorder::HintRecorder(LevelPlayer& player, std::string device, std::ostream& log,
                           Effort effort)
    : player_(player), device_(std::move(device)), log_(log), effort_(effort), rules_(player) {}

TouchGestures::Cuts HintRecorder::readableCuts(const Effort& effort) {
  return effort.shownCuts ? TouchGestures::Cuts::Shown : TouchGestures::Cuts::Readable;
}

std::string HintRecorder::deviceFolder(const std::string& hints) {
  return (fs::path(hints) / LevelHint::shippedFolder()).lexically_normal().string();
}

std::vector<float> HintRecorder::stretches() const {
  std::vector<float> all;
  for (int step = 0; kLeastStretch + static_cast<float>(step) * kStretchStep <= kMostStretch;
       ++step) {
    all.push_back(kLeastStretch + static_cast<float>(step) * kStretchStep);
  }
  std::stable_sort(all.begin(), all.end(),
                   [](float a, float b) { return std::abs(a - 1) < std::abs(b - 1); });
  return all;
}

Ref<LevelHint> HintRecorder::hintOf(const std::vector<Ref<TouchRecord>>& touches, int box,
                                    int level) const {
  Ref<LevelHint> hint = create<LevelHint>(level - 1, box - 1);
  for (const Ref<TouchRecord>& touch : touches) hint->addTouch(touch.get());
  hint->process();
  return hint;
}

std::optional<HintRecorder::Recorded> HintRecorder::replayed(const std::string& text,
                                                             const PlayResult& played, int box,
                                                             int level) {
  if (!played.won) return std::nullopt;
  Ref<LevelHint> hint = hintOf(played.touches, box, level);
  const PlayResult replay = player_.replay(text, *hint);
  if (!replay.won) return std::nullopt;
  return Recorded{hint, replay.stars, {}};
}

std::optional<HintRecorder::Recorded> HintRecorder::record(const std::string& text,
                                                           const std::vector<LevelAction>& actions,
                                                           int box, int level, int stars) {
  player_.setCuts(readableCuts(effort_));
  std::optional<Recorded> found = search(text, actions, box, level, stars);
  player_.setCuts(TouchGestures::Cuts::Short);
  // The short strokes where no readable one gives a hint.
  if (!found && effort_.shortStrokes) found = search(text, actions, box, level, stars);
  return found;
}

std::optional<HintRecorder::Recorded> HintRecorder::search(const std::string& text,
                                                           const std::vector<LevelAction>& actions,
                                                           int box, int level, int stars) {
  const std::optional<LevelLayout> layout = LevelLayout::parse(text);
  if (!layout) return std::nullopt;
  std::optional<Recorded> found;
  // How near a play comes to the hint: a win counts more than every star; a
  // win with every star whose gestures show and whose replay wins is found.
  const auto score = [&](const std::vector<LevelAction>& tried) {
    const PlayResult played = player_.play(text, tried);
    const int near = (played.won ? stars + 1 : 0) + played.stars;
    if (!played.won || played.stars != stars) return near;
    if (!rules_.gestureFault(played, *layout).empty()) return near;
    found = replayed(text, played, box, level);
    if (!found || found->stars != stars) return near;
    found->actions = tried;
    return kFound;
  };
  const auto gives = [&](const std::vector<LevelAction>& tried) { return score(tried) == kFound; };
  if (gives(actions)) return found;
  // The solution's timing stretched as the device needs, then shifted an
  // action at a time from the nearest stretch while that comes nearer.
  std::vector<LevelAction> nearest = actions;
  int nearestScore = -1;
  for (const float stretch : stretches()) {
    if (stretch == 1.0f) continue;
    const std::vector<LevelAction> tried = stretched(actions, stretch);
    const int near = score(tried);
    if (near == kFound) {
      log_ << levelName(box, level) << ": hint from the solution stretched " << stretch << " "
           << LevelAction::listText(found->actions) << "\n";
      return found;
    }
    if (near > nearestScore) {
      nearest = tried;
      nearestScore = near;
    }
  }
  if (closer(nearest, nearestScore, score)) {
    log_ << levelName(box, level) << ": hint from the solution's timing moved "
         << LevelAction::listText(found->actions) << "\n";
    return found;
  }
  // The simulation on this device may need other actions altogether: the
  // search that found the solution, run here; then a random player's tries,
  // as a win there may need its first action later than a planned try
  // makes it (within its first second).
  const std::pair<SolutionSearch::TryMaker, const char*> searches[] = {
      {SolutionSearch::plannedTry, "the solution found"},
      {SolutionSearch::randomTry, "a random player's win"}};
  for (const auto& [draw, what] : searches) {
    if (draw == SolutionSearch::randomTry && !effort_.randomPlayer) break;
    if (SolutionSearch(player_).everyStarWin(text, stars, draw, kSearchSeed, effort_.tries,
                                             gives)) {
      log_ << levelName(box, level) << ": hint from " << what << " on this device "
           << LevelAction::listText(found->actions) << "\n";
      return found;
    }
  }
  return std::nullopt;
}

bool HintRecorder::closer(std::vector<LevelAction> nearest, int nearestScore,
                          const std::function<int(const std::vector<LevelAction>&)>& score) const {
  for (int round = 0; round < kRounds; ++round) {
    bool moved = false;
    for (size_t i = 0; i < nearest.size(); ++i) {
      for (const int by : kMoves) {
        if (std::abs(by) > effort_.mostShift) continue;
        std::vector<LevelAction> tried = nearest;
        tried[i].frame += by;
        const bool ordered = tried[i].frame >= 0 &&
                             (i == 0 || tried[i - 1].frame <= tried[i].frame) &&
                             (i + 1 == tried.size() || tried[i].frame <= tried[i + 1].frame);
        if (!ordered) continue;
        const int near = score(tried);
        if (near == kFound) return true;
        if (near <= nearestScore) continue;
        nearest = tried;
        nearestScore = near;
        moved = true;
      }
    }
    if (!moved) return false;
  }
  return false;
}

bool HintRecorder::recordBox(int box, const std::string& levels, const std::string& hints,
                             int& missing, int only) {
  const fs::path folder(levels);
  std::vector<std::string> errors;
  const auto solutions = SolutionFile::readSolutions(
      readFile(folder / "solutions" / SolutionFile::solutionsName(box)), errors);
  const fs::path out = deviceFolder(hints);
  std::error_code made;
  fs::create_directories(out, made);
  for (const auto& [level, actions] : solutions) {
    if (only != 0 && level != only) continue;
    const std::string name = levelName(box, level);
    const std::string text = readFile(folder / name);
    const std::optional<LevelLayout> layout = LevelLayout::parse(text);
    const int stars = layout ? layout->count("star") : 0;
    const std::optional<Recorded> hint =
        layout ? record(text, actions, box, level, stars) : std::nullopt;
    const fs::path file = out / LevelHint::fileName(box - 1, level - 1);
    if (!hint) {
      // A file of an earlier form of the level would no longer win it.
      std::error_code removed;
      fs::remove(file, removed);
      log_ << name << ": no hint wins with every star on this device\n";
      ++missing;
    } else if (hint->hint->saveTo(file.string(), "", "")) {
      log_ << name << ": " << file.string() << "\n";
    } else {
      return false;
    }
  }
  return true;
}
