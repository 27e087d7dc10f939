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

// The stretches of the solution's timing tried on a device: a tablet's
// candy falls and swings more slowly against the level than a phone's.
constexpr float kPhoneStretch = 1.0f;
constexpr float kTabletStretch = 1.3f;
constexpr float kLeastStretch = 0.8f;
constexpr float kMostStretch = 1.6f;
constexpr float kStretchStep = 0.05f;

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

std::string HintRecorder::deviceFolder(const std::string& hints) {
  return (fs::path(hints) / LevelHint::shippedFolder()).lexically_normal().string();
}

std::vector<float> HintRecorder::stretches() const {
  const float usual = IS_IPAD ? kTabletStretch : kPhoneStretch;
  std::vector<float> all;
  for (int step = 0; kLeastStretch + static_cast<float>(step) * kStretchStep <= kMostStretch;
       ++step) {
    all.push_back(kLeastStretch + static_cast<float>(step) * kStretchStep);
  }
  std::stable_sort(all.begin(), all.end(),
                   [usual](float a, float b) { return std::abs(a - usual) < std::abs(b - usual); });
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
  const std::optional<LevelLayout> layout = LevelLayout::parse(text);
  if (!layout) return std::nullopt;
  std::optional<Recorded> found;
  const auto gives = [&](const std::vector<LevelAction>& tried) {
    const PlayResult played = player_.play(text, tried);
    if (!played.won || played.stars != stars) return false;
    if (!rules_.gestureFault(played, *layout).empty()) return false;
    found = replayed(text, played, box, level);
    if (!found || found->stars != stars) return false;
    found->actions = tried;
    return true;
  };
  if (gives(actions)) return found;
  for (const float stretch : stretches()) {
    if (stretch == 1.0f || !gives(stretched(actions, stretch))) continue;
    log_ << levelName(box, level) << ": hint from the solution stretched " << stretch << " "
         << LevelAction::listText(found->actions) << "\n";
    return found;
  }
  const std::vector<LevelAction> usual = stretched(actions, stretches().front());
  if (SolutionRepair::shifted(usual, gives, effort_.mostShift)) {
    log_ << levelName(box, level) << ": hint from the shifted solution "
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
    if (SolutionSearch(player_).everyStarWin(text, stars, draw, SolutionRepair::seedOf(level),
                                             effort_.tries, gives)) {
      log_ << levelName(box, level) << ": hint from " << what << " on this device "
           << LevelAction::listText(found->actions) << "\n";
      return found;
    }
  }
  return std::nullopt;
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
