// A box gap's mouse stands out of its hole, turned by the gap's angle: the
// move that brings its picture back on the screen, below the top bar's cover.
// A piece that glides along a path fits only where its whole way is clear.
// A changed layout written back over its level file changes only what moved.

#include "LevelLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "FileText.h"

namespace {

TEST(LevelLayout, AGapsMouseIsMovedBackOnTheScreenByWhatItReachesPast) {
  const struct {
    const char* name;
    int x, y, angle;
    int dx, dy;
  } cases[] = {
      {"upright in the middle", 160, 240, 0, 0, 0},
      {"upright by the right edge", 300, 240, 0, -10, 0},
      {"leaning out at the left edge", 43, 179, -20, 8, 0},
      {"upright under the top bar's cover", 160, 100, 0, 0, 10},
      {"upside down at the bottom", 160, 470, 180, 0, -55},
  };
  LevelLayout layout;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelLayout::Piece gap{"gap", c.x, c.y, {{"angle", std::to_string(c.angle)}}};
    EXPECT_EQ(layout.moveOnScreen(gap), (std::pair<int, int>{c.dx, c.dy}));
  }
  // Other objects are kept on the map by their middle alone.
  EXPECT_EQ(layout.moveOnScreen({"star", 312, 240, {}}), (std::pair<int, int>{0, 0}));
}

TEST(LevelLayout, AGlidingPieceFitsOnlyWhereItsWholeWayIsClear) {
  LevelLayout layout;
  layout.add("bubble", 200, 200);
  const auto lantern = [](int x, const char* path) {
    LevelLayout::Piece piece{"lantern", x, 200, {}};
    if (*path != '\0') piece.attributes.emplace_back("path", path);
    return piece;
  };
  const struct {
    const char* name;
    LevelLayout::Piece piece;
    bool fits;
  } cases[] = {
      {"standing clear", lantern(100, ""), true},
      {"gliding away from it", lantern(100, "-40,0"), true},
      {"gliding onto it", lantern(100, "80,0"), false},
      {"gliding through it to the far side", lantern(120, "150,0"), false},
      {"gliding off the map", lantern(100, "-95,0"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(layout.fits(c.piece), c.fits);
  }
  // A gliding piece already placed is kept clear of along its way too.
  LevelLayout glided;
  glided.add("lantern", 100, 200, {{"path", "80,0"}});
  EXPECT_FALSE(glided.fits({"bubble", 200, 200, {}}));
  EXPECT_TRUE(glided.fits({"bubble", 100, 330, {}}));
}

// The lines of two texts of as many lines that differ; -1 when their
// numbers of lines differ.
int differingLines(const std::string& a, const std::string& b) {
  std::istringstream left(a);
  std::istringstream right(b);
  std::string l;
  std::string r;
  int differing = 0;
  while (std::getline(left, l)) {
    if (!std::getline(right, r)) return -1;
    differing += l == r ? 0 : 1;
  }
  return std::getline(right, r) ? -1 : differing;
}

// A file as a hand writes one: its own layers and spacing, attributes in
// no particular order, a comment, a fraction and a setting the layout does
// not model.
const std::string kHandWritten =
    "<?xml version=\"1.0\"?>\n<level>\n  <!-- box one -->\n  <a>\n"
    "    <map height=\"480\" width=\"320\"/>\n"
    "    <gameDesign zoviPhysicsSpeed=\"1.5\" special=\"0\"/>\n"
    "    <candy y=\"150\" x=\"200.7\"/>\n  </a>\n  <b>\n"
    "    <grab radius=\"-1\" y=\"40\"  x=\"160\" length=\"80\"/>\n"
    "    <star x=\"120\" timeout='4' y=\"240\"/>\n"
    "    <target x=\"120\" y=\"420\"></target>\n  </b>\n</level>\n";

TEST(LevelLayout, AChangedLayoutIsWrittenOverItsFileInPlace) {
  const std::optional<LevelLayout> read = LevelLayout::parse(kHandWritten);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->textOver(kHandWritten), kHandWritten) << "unchanged";
  const struct {
    const char* name;
    void (*change)(LevelLayout&);
    const char* before;
    const char* after;
  } cases[] = {
      {"the hook moved down out of the top bar",
       [](LevelLayout& l) { l.pieces[1].y = LevelLayout::kTopBar; },
       "<grab radius=\"-1\" y=\"40\"  x=\"160\" length=\"80\"/>",
       "<grab radius=\"-1\" y=\"55\"  x=\"160\" length=\"80\"/>"},
      {"the star moved and its time changed",
       [](LevelLayout& l) {
         l.pieces[2].x = 130;
         l.pieces[2].attributes[0].second = "5";
       },
       "<star x=\"120\" timeout='4' y=\"240\"/>", "<star x=\"130\" timeout='5' y=\"240\"/>"},
      {"an attribute added to the creature and one taken from the star",
       [](LevelLayout& l) {
         l.pieces[3].attributes.emplace_back("note", "a<b");
         l.pieces[2].attributes.clear();
       },
       "<star x=\"120\" timeout='4' y=\"240\"/>\n    <target x=\"120\" y=\"420\">",
       "<star x=\"120\" y=\"240\"/>\n    <target x=\"120\" y=\"420\" note=\"a&lt;b\">"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LevelLayout changed = *read;
    c.change(changed);
    std::string expected = kHandWritten;
    const size_t at = expected.find(c.before);
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, std::string(c.before).size(), c.after);
    EXPECT_EQ(changed.textOver(kHandWritten), expected);
  }
  // Every shipped level's file comes back as it is, and a piece moved in
  // it changes its own element alone.
  for (const auto& entry : std::filesystem::directory_iterator(LEVELTOOL_LEVELS)) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string file = readFile(entry.path());
    std::optional<LevelLayout> shipped = LevelLayout::parse(file);
    ASSERT_TRUE(shipped.has_value());
    ASSERT_EQ(shipped->textOver(file), file);
    shipped->pieces.back().y += 1;
    EXPECT_EQ(differingLines(shipped->textOver(file), file), 1);
    EXPECT_EQ(LevelLayout::parse(shipped->textOver(file))->text(), shipped->text());
  }
  // A layout whose pieces are not the file's is written whole.
  LevelLayout other = *read;
  other.add("bubble", 100, 100);
  EXPECT_EQ(other.textOver(kHandWritten), other.text());
}

}  // namespace
