/*
 * Goes through a box's recorded solutions, replays each on its level and looks for a new one where
 * the old no longer wins with every star or no longer meets the keep rules. Objects outside the
 * visible area are moved in first, and the search runs on that changed text. It tries small shifts
 * of the old actions before a full search. The rules of the level at hand sit in `rules_`, which
 * repairBox sets before it calls kept, aimed or searched.
 */
#include "SolutionRepair.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "BoxRules.h"
#include "FileText.h"
#include "HandTolerance.h"
#include "LevelLayout.h"
#include "SolutionFile.h"
#include "SolutionSearch.h"

namespace {

namespace fs = std::filesystem;

// The level with every object that lies in the top bar moved down to its
// edge and every gap whose mouse reaches off the screen moved in (the same
// text when none does).
std::string onScreen(const std::string& text) {
  // Text that does not parse is handed back as it came, so the caller sees it as not moved.
  std::optional<LevelLayout> layout = LevelLayout::parse(text);
  if (!layout) return text;
  bool moved = false;
  for (LevelLayout::Piece& piece : layout->pieces) {
    // The top bar comes first so that moveOnScreen works from the corrected height.
    if (piece.y < LevelLayout::kTopBar) {
      piece.y = LevelLayout::kTopBar;
      moved = true;
    }
    const auto [dx, dy] = layout->moveOnScreen(piece);
    if (dx == 0 && dy == 0) continue;
    piece.x += dx;
    piece.y += dy;
    moved = true;
  }
  // Returning the very same text when nothing moved matters: repairBox compares the two texts to
  // tell whether the level file must be written.
  return moved ? layout->textOver(text) : text;
}

int starsOf(const std::string& text) {
  const std::optional<LevelLayout> layout = LevelLayout::parse(text);
  return layout ? layout->count("star") : 0;
}

}  // namespace

// The same level number starts from the same seed on every run, so a repair can be repeated: level
// 1 gives 7936, level 2 gives 15855.
uint32_t SolutionRepair::seedOf(int level) { return static_cast<uint32_t>(7919 * level + 17); }

// Moves one action at a time and tries the smallest shifts first, earlier before later, so the
// result stays as near the old solution as it can. The unshifted list itself is not tried. With n
// actions `accept` is called at most 2 * n * `most` times.
std::optional<std::vector<LevelAction>> SolutionRepair::shifted(
    const std::vector<LevelAction>& actions,
    const std::function<bool(const std::vector<LevelAction>&)>& accept, int most) {
  for (int shift = 1; shift <= most; ++shift) {
    for (const int by : {-shift, shift}) {
      for (size_t i = 0; i < actions.size(); ++i) {
        std::vector<LevelAction> variant = actions;
        variant[i].frame += by;
        if (variant[i].frame < 0) continue;
        // An action may share a frame with its neighbour but not pass it. With actions at frames
        // 10 and 12, the first may move to 12 but not to 13.
        if (i > 0 && variant[i].frame < variant[i - 1].frame) continue;
        if (i + 1 < variant.size() && variant[i].frame > variant[i + 1].frame) continue;
        if (accept(variant)) return variant;
      }
    }
  }
  return std::nullopt;
}

bool SolutionRepair::winsEveryStar(const std::string& text,
                                   const std::vector<LevelAction>& actions) {
  const PlayResult result = player_.play(text, actions);
  return result.won && result.stars == starsOf(text);
}

bool SolutionRepair::kept(const std::string& text, const std::vector<LevelAction>& actions) {
  return KeepRules(player_).judge(text, actions, rules_).kept;
}

std::vector<LevelAction> SolutionRepair::aimed(const std::string& text,
                                               const std::vector<LevelAction>& actions) {
  if (!rules_.forgivesAHand) return actions;
  return HandTolerance(player_).centred(text, actions, starsOf(text), rules_.earliestAction);
}

std::optional<std::vector<LevelAction>> SolutionRepair::searched(
    const std::string& text, const std::vector<LevelAction>& actions, int level) {
  // The win is tested on the shifted list before the rules are judged on its aimed form, so
  // variants that lose skip the aiming and judging.
  std::optional<std::vector<LevelAction>> found = shifted(actions, [&](const auto& variant) {
    return winsEveryStar(text, variant) && kept(text, aimed(text, variant));
  });
  if (!found) {
    found = SolutionSearch(player_).everyStarWin(
        text, starsOf(text), SolutionSearch::plannedTry, seedOf(level), kTries,
        [&](const auto& tried) { return kept(text, aimed(text, tried)); });
  }
  // The tests above judged the aimed list, but `found` holds the list before aiming, so it is
  // aimed again to return the one that was judged.
  return found ? std::optional(aimed(text, *found)) : std::nullopt;
}

// Returns false only when a file cannot be written; a level left unsolved is added to `unmended`
// instead. That count is not reset here, so a caller can sum it over several boxes.
bool SolutionRepair::repairBox(int box, const std::string& folder, int& unmended) {
  const fs::path levels(folder);
  const fs::path solutionsPath = levels / "solutions" / SolutionFile::solutionsName(box);
  std::vector<std::string> errors;
  std::map<int, std::vector<LevelAction>> solutions =
      SolutionFile::readSolutions(readFile(solutionsPath), errors);
  bool changed = false;
  for (auto& [level, actions] : solutions) {
    const fs::path file = levels / (std::to_string(box) + "_" + std::to_string(level) + ".xml");
    rules_ = BoxRules::forLevel(box, level);
    const std::string shipped = readFile(file);
    const std::string text = onScreen(shipped);
    // A level that was moved is searched anew even if its old actions might still win.
    if (text == shipped && winsEveryStar(text, actions) && kept(text, actions)) continue;
    changed = true;
    if (std::optional<std::vector<LevelAction>> found = searched(text, actions, level)) {
      log_ << file.filename().string() << (text == shipped ? "" : " moved on screen,")
           << " new solution " << LevelAction::listText(*found) << "\n";
      // The level file is written only once a solution for the moved text is found. A level that
      // still fails keeps both its file and its old actions.
      if (text != shipped && !writeFile(file, text)) return false;
      actions = *found;
      continue;
    }
    log_ << file.filename().string() << " still fails\n";
    ++unmended;
  }
  // A box whose solutions all passed leaves its file untouched. One failing level is enough to
  // have the whole file written again, in rising order of level.
  if (!changed) return true;
  std::vector<SolutionFile::Entry> entries;
  for (const auto& [level, actions] : solutions) entries.push_back({level, actions, ""});
  return writeFile(solutionsPath, SolutionFile::solutionsText(box, entries));
}
