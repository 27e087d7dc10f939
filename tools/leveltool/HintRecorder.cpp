#include "HintRecorder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileText.h"
#include "LevelLayout.h"
#include "SolutionFile.h"
#include "SolutionRepair.h"
#include "SolutionSearch.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

std::string HintRecorder::deviceFolder(const std::string& hints) {
  return (fs::path(hints) / LevelHint::shippedFolder()).lexically_normal().string();
}

bool HintRecorder::wins(const PlayResult& result, int stars) const {
  return result.won && result.stars == stars;
}

Ref<LevelHint> HintRecorder::hintOf(const std::vector<Ref<TouchRecord>>& touches, int box,
                                    int level) const {
  Ref<LevelHint> hint = create<LevelHint>(level - 1, box - 1);
  for (const Ref<TouchRecord>& touch : touches) hint->addTouch(touch.get());
  hint->process();
  return hint;
}

Ref<LevelHint> HintRecorder::record(const std::string& text,
                                    const std::vector<LevelAction>& actions, int box, int level,
                                    int stars) {
  Ref<LevelHint> found;
  const auto gives = [&](const std::vector<LevelAction>& tried) {
    const PlayResult played = player_.play(text, tried);
    if (!wins(played, stars)) return false;
    Ref<LevelHint> hint = hintOf(played.touches, box, level);
    if (!wins(player_.replay(text, *hint), stars)) return false;
    found = hint;
    return true;
  };
  if (gives(actions)) return found;
  if (std::optional<std::vector<LevelAction>> shifted =
          SolutionRepair::shifted(actions, gives, kMostShift)) {
    log_ << box << "_" << level << ".xml: hint from the shifted solution "
         << LevelAction::listText(*shifted) << "\n";
    return found;
  }
  // The simulation on this device may need other actions altogether: the
  // search that found the solution, run here.
  if (std::optional<std::vector<LevelAction>> searched = SolutionSearch(player_).plannedWin(
          text, stars, SolutionRepair::seedOf(level), kTries, gives)) {
    log_ << box << "_" << level << ".xml: hint from the solution found on this device "
         << LevelAction::listText(*searched) << "\n";
    return found;
  }
  return nullptr;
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
    const std::string name = std::to_string(box) + "_" + std::to_string(level) + ".xml";
    const std::string text = readFile(folder / name);
    const std::optional<LevelLayout> layout = LevelLayout::parse(text);
    Ref<LevelHint> hint =
        layout ? record(text, actions, box, level, layout->count("star")) : nullptr;
    const fs::path file = out / LevelHint::fileName(box - 1, level - 1);
    if (!hint) {
      // A file of an earlier form of the level would no longer win it.
      std::error_code removed;
      fs::remove(file, removed);
      log_ << name << ": no winning hint on this device\n";
      ++missing;
      continue;
    }
    if (!hint->saveTo(file.string(), "", "")) return false;
    log_ << name << ": " << file.string() << "\n";
  }
  return true;
}
