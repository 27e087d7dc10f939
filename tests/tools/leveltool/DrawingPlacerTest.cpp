// Hidden drawings: each of the 21 lies in one level, and hiding one keeps
// the level played as before, away from the candy's way, drawn whole.

#include "DrawingPlacer.h"

#include <set>

#include "DrawnLayout.h"
#include "LevelToolFixture.h"

namespace {

using Kind = LevelAction::Kind;
using DrawingPlacerTest = LevelToolTest;

TEST(DrawingPlaces, EachDrawingLiesInOneLevelPastTheTeachingOnes) {
  std::set<int> drawings;
  for (int box = 1; box <= 17; ++box) {
    for (const DrawingPlacer::Place& place : DrawingPlacer::placesIn(box)) {
      EXPECT_TRUE(drawings.insert(place.drawing).second) << "drawing " << place.drawing;
      EXPECT_EQ(place.box, box);
      EXPECT_GE(place.level, 4);
      EXPECT_LE(place.level, 25);
    }
  }
  EXPECT_EQ(drawings.size(), static_cast<size_t>(DrawingPlacer::kDrawings));
}

TEST_F(DrawingPlacerTest, AHiddenDrawingKeepsOffTheCandysWayAndTheLevelPlaysAsBefore) {
  const std::string text = level(
      "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>"
      "<star x='160' y='300'/>\n<target x='160' y='420'/>\n");
  const std::vector<LevelAction> solution = {{Kind::Cut, 0, 10}};
  DrawingPlacer placer(*player);
  const std::optional<std::string> hidden = placer.hide(text, solution, 5);
  ASSERT_TRUE(hidden.has_value());
  const std::optional<LevelLayout> layout = LevelLayout::parse(*hidden);
  ASSERT_TRUE(layout.has_value());
  ASSERT_EQ(layout->count("hidden02"), 1) << *hidden;
  const auto drawing = std::find_if(layout->pieces.begin(), layout->pieces.end(),
                                    [](const auto& piece) { return piece.name == "hidden02"; });
  EXPECT_EQ(drawing->attribute("drawing"), "5");
  EXPECT_GT(std::abs(drawing->x - 160), 50) << "off the candy's fall";
  // Its first point on the grid (290, 245) would cut the picture by the
  // map's edge: it lies where it is drawn whole.
  EXPECT_EQ(DrawnLayout(*player).fault(*hidden), "") << *hidden;
  const PlayResult won = player->play(*hidden, solution);
  EXPECT_TRUE(won.won);
  EXPECT_EQ(won.stars, 1);
  // Hidden again, the drawing replaces the one before.
  const std::optional<std::string> again = placer.hide(*hidden, solution, 5);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *hidden);
}

}  // namespace
