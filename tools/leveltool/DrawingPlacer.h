#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "LevelAction.h"
#include "LevelLayout.h"
#include "LevelPlayer.h"

// Hides the game's 21 drawings in the shipped levels, each drawing once:
// drawing d lies in a fixed level of a fixed box ("hidden01" to "hidden03"
// take turns as its hidden picture), at a point away from the level's
// objects and from the way the candy goes in the level's solution, so that
// neither a finger at work nor the candy meets it, and where its picture is
// drawn whole, inside the map and off the other pictures. A drawing is placed
// again whenever its box is made again; the solution must still win with
// every star, and doing nothing must still lose.
class DrawingPlacer {
public:
  static constexpr int kDrawings = 21;

  struct Place {
    int drawing = 0;  // 1 to 21
    int box = 0;
    int level = 0;
  };
  // The drawings the box's levels hide.
  static std::vector<Place> placesIn(int box);

  explicit DrawingPlacer(LevelPlayer& player) : player_(player) {}

  // The level's text with the drawing hidden in it (any drawing hidden there
  // before removed); nullopt when no point fits.
  std::optional<std::string> hide(const std::string& levelText,
                                  const std::vector<LevelAction>& solution, int drawing);
  // The level's text without the drawing it hides, if any.
  static std::string withoutDrawings(const std::string& levelText);

  // Hides the box's drawings in its level files in the folder, with their
  // solutions from its "solutions" folder; a drawing whose level is missing
  // or has no place is named in the log. False when a file cannot be written.
  bool hideInBox(int box, const std::string& folder, std::ostream& log);

private:
  bool fits(const LevelLayout& layout, const std::vector<Vector>& way, Vector p) const;
  bool drawnWhole(const std::string& levelText);
  bool stillPlays(const std::string& levelText, const std::vector<LevelAction>& solution,
                  int stars);

  LevelPlayer& player_;
};
