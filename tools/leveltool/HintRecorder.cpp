#include "HintRecorder.h"

#include <filesystem>
#include <utility>

#include "FileText.h"
#include "LevelLayout.h"
#include "SolutionFile.h"
#include "SolutionRepair.h"
#include "SolutionSearch.h"

namespace {

namespace fs = std::filesystem;

std::string levelName(int box, int level) {
  return std::to_string(box) + "_" + std::to_string(level) + ".xml";
}

}  // namespace

HintRecorder::HintRecorder(LevelPlayer& player, std::string device, std::ostream& log)
    : HintRecorder(player, std::move(device), log, Effort{}) {}

HintRecorder::HintRecorder(LevelPlayer& player, std::string device, std::ostream& log,
                           Effort effort)
    : player_(player), device_(std::move(device)), log_(log), effort_(effort) {}

bool HintRecorder::takesFewerStars(const std::string& device) {
  return device == "tablet" || device == "retina-tablet";
}

std::string HintRecorder::deviceFolder(const std::string& hints) {
  return (fs::path(hints) / LevelHint::shippedFolder()).lexically_normal().string();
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
  return Recorded{hint, replay.stars};
}

std::optional<HintRecorder::Recorded> HintRecorder::record(const std::string& text,
                                                           const std::vector<LevelAction>& actions,
                                                           int box, int level, int stars) {
  const bool settles = takesFewerStars(device_);
  std::map<int, std::vector<LevelAction>> fewer;
  const SolutionSearch::Seen seen = [&](const std::vector<LevelAction>& tried,
                                        const PlayResult& played) {
    if (settles && played.won && played.stars < stars) fewer.try_emplace(played.stars, tried);
  };
  std::optional<Recorded> found;
  const auto gives = [&](const std::vector<LevelAction>& tried) {
    const PlayResult played = player_.play(text, tried);
    seen(tried, played);
    if (!played.won || played.stars != stars) return false;
    found = replayed(text, played, box, level);
    return found && found->stars == stars;
  };
  if (gives(actions)) return found;
  if (std::optional<std::vector<LevelAction>> shifted =
          SolutionRepair::shifted(actions, gives, effort_.mostShift)) {
    log_ << levelName(box, level) << ": hint from the shifted solution "
         << LevelAction::listText(*shifted) << "\n";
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
    if (std::optional<std::vector<LevelAction>> searched = SolutionSearch(player_).everyStarWin(
            text, stars, draw, SolutionRepair::seedOf(level), effort_.tries, gives, seen)) {
      log_ << levelName(box, level) << ": hint from " << what << " on this device "
           << LevelAction::listText(*searched) << "\n";
      return found;
    }
  }
  return best(text, fewer, box, level);
}

std::optional<HintRecorder::Recorded> HintRecorder::best(
    const std::string& text, const std::map<int, std::vector<LevelAction>>& fewer, int box,
    int level) {
  for (auto win = fewer.rbegin(); win != fewer.rend(); ++win) {
    const std::vector<LevelAction> actions =
        SolutionSearch(player_).shortest(text, win->second, win->first);
    std::optional<Recorded> recorded = replayed(text, player_.play(text, actions), box, level);
    if (!recorded || recorded->stars < win->first) continue;
    log_ << levelName(box, level) << ": hint with " << recorded->stars << " stars "
         << LevelAction::listText(actions) << "\n";
    return recorded;
  }
  return std::nullopt;
}

bool HintRecorder::recordBox(int box, const std::string& levels, const std::string& hints,
                             int& missing, int& fewer, int only) {
  const fs::path folder(levels);
  std::vector<std::string> errors;
  const auto solutions = SolutionFile::readSolutions(
      readFile(folder / "solutions" / SolutionFile::solutionsName(box)), errors);
  const fs::path claims = folder / "solutions" / SolutionFile::hintStarsName(box);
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
      log_ << name << ": no winning hint on this device\n";
      ++missing;
    } else if (hint->hint->saveTo(file.string(), "", "")) {
      fewer += hint->stars < stars ? 1 : 0;
      log_ << name << ": " << file.string() << " (" << hint->stars << " of " << stars
           << " stars)\n";
    } else {
      return false;
    }
    // Kept level by level, so that the record matches the files at any time.
    const bool fewerStars = hint && hint->stars < stars;
    if (!keepClaim(claims, box, level,
                   fewerStars ? std::optional<int>(hint->stars) : std::nullopt)) {
      return false;
    }
  }
  return true;
}

bool HintRecorder::keepClaim(const std::string& path, int box, int level,
                             std::optional<int> stars) const {
  // Read now, not when the box started: another device's run may have
  // written its own claims meanwhile.
  std::map<int, SolutionFile::HintStars> record = SolutionFile::readHintStars(readFile(path));
  record[level].erase(device_);
  if (stars) record[level][device_] = *stars;
  std::erase_if(record, [](const auto& entry) { return entry.second.empty(); });
  if (!record.empty()) return writeFile(path, SolutionFile::hintStarsText(box, record));
  std::error_code removed;
  fs::remove(path, removed);
  return true;
}
