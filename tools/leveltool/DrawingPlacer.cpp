#include "DrawingPlacer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "DrawnLayout.h"
#include "FileText.h"
#include "LayoutProposer.h"
#include "SolutionFile.h"

namespace {

// A drawing keeps this far from the level's objects and the candy's way,
// lies under the top bar and this far inside the map.
constexpr float kFromObject = 55;
constexpr float kFromWay = 60;
constexpr int kTop = LevelLayout::kTopBar + 20;
constexpr int kInside = 30;
// Points tried, on a grid of this step.
constexpr int kGridStep = 10;

// The level's text without its hidden drawings' lines, with `line` before
// the creature's (the file's own text kept as it is otherwise).
std::string withDrawingLine(const std::string& text, const std::string& line) {
  std::istringstream lines(text);
  std::string result;
  std::string current;
  while (std::getline(lines, current)) {
    if (current.find("<hidden0") != std::string::npos) continue;
    if (!line.empty() && current.find("<target") != std::string::npos) result += line + "\n";
    result += current + "\n";
  }
  return result;
}

// Grid points in an order that differs by drawing, so that drawings do not
// all sit in the same corner of their levels.
std::vector<Vector> candidates(const LevelLayout& layout, int drawing) {
  std::vector<Vector> points;
  for (int y = kTop; y <= layout.mapHeight - kInside; y += kGridStep) {
    for (int x = kInside; x <= layout.mapWidth - kInside; x += kGridStep) {
      points.push_back(Vector{static_cast<float>(x), static_cast<float>(y)});
    }
  }
  const size_t start = static_cast<size_t>(drawing) * 97 % points.size();
  std::rotate(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(start), points.end());
  return points;
}

}  // namespace

std::vector<DrawingPlacer::Place> DrawingPlacer::placesIn(int box) {
  // Drawings 1 to 17 go one to a box; 18 to 21 to the boxes 5, 9, 13 and 17
  // as their second. The level is past the teaching levels and differs by drawing.
  std::vector<Place> places;
  for (int drawing = 1; drawing <= kDrawings; ++drawing) {
    const int inBox = drawing <= 17 ? drawing : 5 + 4 * (drawing - 18);
    const int level = 4 + (drawing * 7) % 21;
    if (inBox == box) places.push_back({drawing, box, level});
  }
  return places;
}

std::string DrawingPlacer::withoutDrawings(const std::string& levelText) {
  return withDrawingLine(levelText, "");
}

std::optional<std::string> DrawingPlacer::hide(const std::string& levelText,
                                               const std::vector<LevelAction>& solution,
                                               int drawing) {
  const std::string bare = withDrawingLine(levelText, "");
  std::optional<LevelLayout> layout = LevelLayout::parse(bare);
  if (!layout) return std::nullopt;
  const PlayResult won = player_.play(bare, solution, true);
  if (!won.won) return std::nullopt;
  const int stars = layout->count("star");
  const std::string name = "hidden0" + std::to_string((drawing - 1) % 3 + 1);
  for (const Vector& p : candidates(*layout, drawing)) {
    if (!fits(*layout, won.path, p)) continue;
    const std::string text =
        withDrawingLine(bare, "    <" + name + " x=\"" + std::to_string(static_cast<int>(p.x)) +
                                  "\" y=\"" + std::to_string(static_cast<int>(p.y)) +
                                  "\" angle=\"" + std::to_string((drawing * 13) % 41 - 20) +
                                  "\" drawing=\"" + std::to_string(drawing) + "\"/>");
    if (drawnWhole(text) && stillPlays(text, solution, stars)) return text;
  }
  return std::nullopt;
}

bool DrawingPlacer::fits(const LevelLayout& layout, const std::vector<Vector>& way,
                         Vector p) const {
  const auto far = [p](Vector q, float least) { return std::hypot(p.x - q.x, p.y - q.y) >= least; };
  for (const LevelLayout::Piece& piece : layout.pieces) {
    if (!far(Vector{static_cast<float>(piece.x), static_cast<float>(piece.y)}, kFromObject))
      return false;
  }
  return std::all_of(way.begin(), way.end(), [&far](Vector q) { return far(q, kFromWay); });
}

bool DrawingPlacer::drawnWhole(const std::string& levelText) {
  // The keep rules every box's pictures hold (the map's edges, the buttons,
  // each other); the side walls of later rules are left to the level.
  DrawnLayout drawn(player_);
  drawn.judgeMovingThings(false);
  return drawn.fault(levelText).empty();
}

bool DrawingPlacer::stillPlays(const std::string& levelText,
                               const std::vector<LevelAction>& solution, int stars) {
  const PlayResult won = player_.play(levelText, solution);
  return won.won && won.stars >= stars && !player_.play(levelText, {}).won;
}

bool DrawingPlacer::hideInBox(int box, const std::string& folder, std::ostream& log) {
  const std::filesystem::path levels(folder);
  std::vector<std::string> errors;
  const auto solutions = SolutionFile::readSolutions(
      readFile(levels / "solutions" / SolutionFile::solutionsName(box)), errors);
  bool written = true;
  for (const Place& place : placesIn(box)) {
    const std::filesystem::path file =
        levels / (std::to_string(box) + "_" + std::to_string(place.level) + ".xml");
    const auto solution = solutions.find(place.level);
    if (!std::filesystem::exists(file) || solution == solutions.end()) {
      log << "drawing " << place.drawing << ": no level " << file.filename().string() << "\n";
      continue;
    }
    const std::optional<std::string> text = hide(readFile(file), solution->second, place.drawing);
    if (!text) {
      log << "drawing " << place.drawing << ": no place in " << file.filename().string() << "\n";
      continue;
    }
    written = writeFile(file, *text) && written;
    log << "drawing " << place.drawing << " hidden in " << file.filename().string() << "\n";
  }
  return written;
}
