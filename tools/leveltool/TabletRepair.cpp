/*
 * Tries single changes to a level, smallest first, until one passes every check, then writes the
 * changed level and its solution back. repairLevel drives the search: moves() lists the
 * candidates, the phone filters them into a batch, and chosen() narrows that batch device by
 * device through wonOn() before the keep rules and the order check. Each candidate carries its own
 * level text and winning actions between these stages. metrics_ links two of them: repairLevel
 * fills it before chosen() reads it.
 */
#include "TabletRepair.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "BoxGenerator.h"
#include "BoxOrder.h"
#include "FileText.h"
#include "KeepRules.h"
#include "LevelLayout.h"
#include "SolutionFile.h"
#include "SolutionRepair.h"

namespace {

namespace fs = std::filesystem;

// Turning a piece by a degree counts as moving it by this many units.
constexpr float kTurnSize = 1.5f;

// Hidden drawings and teaching signs keep their places: they are placed
// after the level is made, away from the candy's way.
bool movable(const LevelLayout::Piece& piece) {
  // With position 0, rfind can match at the start alone, so this is a prefix test: "hidden3" stays
  // put, while a name with "hidden" further in may move.
  return piece.name.rfind("hidden", 0) != 0 && piece.name.rfind("tutorial", 0) != 0;
}

// Text that does not parse counts as having no stars.
int starsOf(const std::string& text) {
  const std::optional<LevelLayout> layout = LevelLayout::parse(text);
  return layout ? layout->count("star") : 0;
}

std::string placeText(const LevelLayout::Piece& piece) {
  return piece.name + " at " + std::to_string(piece.x) + "," + std::to_string(piece.y);
}

// The layout with the piece's angle attribute turned by `by` degrees; false
// when it has none.
bool turn(LevelLayout::Piece& piece, int by) {
  // The old angle is rounded to a whole degree before the turn is added: "44.6" turned by 4
  // becomes "49". The value must begin with a number, since std::stod throws otherwise.
  for (auto& [key, value] : piece.attributes) {
    if (key != "angle") continue;
    value = std::to_string(static_cast<int>(std::lround(std::stod(value))) + by);
    return true;
  }
  return false;
}

}  // namespace

TabletRepair::TabletRepair(std::string resources, std::ostream& log, bool hardest, Reach reach)
    : resources_(std::move(resources)), log_(log), hardest_(hardest), reach_(std::move(reach)) {}

std::vector<TabletRepair::Move> TabletRepair::moves(const std::string& text, const Reach& reach) {
  std::vector<Move> found;
  const std::optional<LevelLayout> layout = LevelLayout::parse(text);
  if (!layout) return found;
  const auto keep = [&](const LevelLayout& moved, std::string what, float size) {
    if (moved.geometryFault().empty())
      found.push_back({moved.textOver(text), std::move(what), size, {}});
  };
  // A farther reach takes coarser steps: as many moves as the nearest reach.
  const int step = kStep * std::max(1, reach.units / kReach);
  for (size_t i = 0; i < layout->pieces.size(); ++i) {
    const LevelLayout::Piece& piece = layout->pieces[i];
    if (!movable(piece) || (!reach.only.empty() && piece.name != reach.only)) continue;
    // With 30 units the step is 5: 13 offsets an axis, so 168 shifts once the zero one is left
    // out. 60 units give step 10 and again 168. The division is a whole-number one, so 45 units
    // keep step 5 and have 19 offsets an axis.
    for (int dx = -reach.units; dx <= reach.units; dx += step) {
      for (int dy = -reach.units; dy <= reach.units; dy += step) {
        if (dx == 0 && dy == 0) continue;
        // Each candidate starts from the unmoved layout, so the shifts do not add up.
        LevelLayout moved = *layout;
        moved.pieces[i].x += dx;
        moved.pieces[i].y += dy;
        keep(moved,
             placeText(piece) + " moved to " + std::to_string(piece.x + dx) + "," +
                 std::to_string(piece.y + dy),
             std::hypot(static_cast<float>(dx), static_cast<float>(dy)));
      }
    }
    for (int by = -kMostTurn; by <= kMostTurn; by += kTurnStep) {
      LevelLayout moved = *layout;
      // A piece without an angle makes turn() return false and so gets no turned candidates.
      if (by == 0 || !turn(moved.pieces[i], by)) continue;
      // The size puts turns and shifts on one scale: 8 degrees count as 12, between a shift by
      // 10,5 (about 11.2) and one by 10,10 (about 14.1).
      keep(moved, placeText(piece) + " turned by " + std::to_string(by) + " degrees",
           kTurnSize * static_cast<float>(std::abs(by)));
    }
  }
  // Stable, so moves of equal size keep the order of the pieces in the level.
  std::stable_sort(found.begin(), found.end(),
                   [](const Move& a, const Move& b) { return a.size < b.size; });
  return found;
}

std::vector<TabletRepair::Move> TabletRepair::wonOn(const std::string& device, int box, int level,
                                                    const std::vector<Move>& batch) {
  std::vector<Move> won;
  LevelPlayer player(resources_, device);
  // A failed launch gives an empty list, which chosen() takes as no win and so drops the whole
  // batch.
  if (!player.ready()) {
    log_ << "cannot launch the game headless as " << device << ": " << player.error() << "\n";
    return won;
  }
  player.setBox(box);
  HintRecorder recorder(player, device, log_, kEffort);
  for (const Move& move : batch) {
    // The move is passed on as it came: its actions stay those the phone won with, whatever wins
    // here.
    if (recorder.record(move.text, move.actions, box, level, starsOf(move.text))) {
      won.push_back(move);
    }
  }
  log_ << "  " << device << " wins " << won.size() << " of " << batch.size() << "\n";
  return won;
}

std::optional<TabletRepair::Move> TabletRepair::chosen(int box, int level,
                                                       std::vector<Move> batch) {
  // Each device plays just the moves that the one before it won, and the first empty result spares
  // launching the rest. wonOn() keeps the order of the batch, so the move accepted below is the
  // smallest that passes.
  for (const char* device : {"tablet", "retina-tablet", "retina", "tall"}) {
    batch = wonOn(device, box, level, batch);
    if (batch.empty()) return std::nullopt;
  }
  LevelPlayer player(resources_);
  if (!player.ready()) return std::nullopt;
  player.setBox(box);
  KeepRules rules(player);
  const KeepRules::Options options = BoxGenerator::rulesFor(box, level, hardest_);
  for (const Move& move : batch) {
    const KeepRules::Verdict verdict = rules.judge(move.text, move.actions, options);
    if (!verdict.kept) {
      log_ << "  " << move.what << ": refused, " << verdict.reason << "\n";
    } else if (!BoxOrder::keepsPlace(metrics_, BoxOrder::teachingLevels(box), level,
                                     verdict.metrics)) {
      log_ << "  " << move.what << ": out of its place in the order, " << verdict.metrics.text()
           << "\n";
    } else {
      return move;
    }
  }
  return std::nullopt;
}

bool TabletRepair::repairLevel(int box, int level, const std::string& folder, bool& found) {
  found = false;
  const fs::path levels(folder);
  const fs::path solutionsPath = levels / "solutions" / SolutionFile::solutionsName(box);
  const fs::path file = levels / (std::to_string(box) + "_" + std::to_string(level) + ".xml");
  std::vector<std::string> errors;
  std::map<int, std::vector<LevelAction>> solutions =
      SolutionFile::readSolutions(readFile(solutionsPath), errors);
  const auto solution = solutions.find(level);
  if (solution == solutions.end()) return false;
  // Copied because `solutions` is assigned anew further down, which would leave the iterator
  // dangling.
  const std::vector<LevelAction> recorded = solution->second;
  // Must come before chosen(), which compares a candidate's metrics with these.
  metrics_ = BoxOrder::readMetrics(readFile(levels / "solutions" / SolutionFile::metricsName(box)));
  const std::vector<Move> all = moves(readFile(file), reach_);
  log_ << file.filename().string() << ": " << all.size() << " moves\n";
  size_t next = 0;
  while (next < all.size()) {
    // The phone's solution, shifted a little at most, must still win with every star.
    std::vector<Move> batch;
    {
      // The inner block ends this player's life before chosen() launches its own, one device at a
      // time.
      LevelPlayer phone(resources_);
      if (!phone.ready()) return false;
      phone.setBox(box);
      // `next` counts the moves tried, not those won, and lives across batches: if the 40th win is
      // the move at index 179, it is left at 180 and the following batch starts there.
      for (; next < all.size() && batch.size() < kBatch; ++next) {
        Move move = all[next];
        const int stars = starsOf(move.text);
        const auto wins = [&](const std::vector<LevelAction>& actions) {
          const PlayResult result = phone.play(move.text, actions);
          return result.won && result.stars == stars;
        };
        // The recorded solution is tried unchanged first; shifted timings are looked for when it
        // fails, with the same test of a win with every star.
        std::optional<std::vector<LevelAction>> actions =
            wins(recorded) ? recorded : SolutionRepair::shifted(recorded, wins);
        if (!actions) continue;
        move.actions = *actions;
        batch.push_back(std::move(move));
      }
    }
    log_ << "  moves " << next << " of " << all.size() << ": phone wins " << batch.size() << "\n";
    // A batch can be empty only when the moves have run out, so this ends the loop.
    if (batch.empty()) continue;
    std::optional<Move> move = chosen(box, level, std::move(batch));
    if (!move) continue;
    // Set before writing, so that a false result with `found` true means a failed write.
    found = true;
    log_ << file.filename().string() << ": " << move->what << ", solution "
         << LevelAction::listText(move->actions) << "\n";
    // Read again: a run on another level of the box may have written it meanwhile.
    solutions = SolutionFile::readSolutions(readFile(solutionsPath), errors);
    solutions[level] = move->actions;
    std::vector<SolutionFile::Entry> entries;
    // The whole box's file is rewritten, the other levels' solutions included, in rising level
    // number as the map holds them.
    for (const auto& [number, actions] : solutions) entries.push_back({number, actions, ""});
    // The solutions are written only after the level has been, so a failed level write leaves them
    // untouched.
    return writeFile(file, move->text) &&
           writeFile(solutionsPath, SolutionFile::solutionsText(box, entries));
  }
  log_ << file.filename().string() << ": no move wins on every device\n";
  return false;
}
