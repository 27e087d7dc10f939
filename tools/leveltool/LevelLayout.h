#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// A level as a list of its elements, as the level file holds them: the map
// size and design settings, then every object with its position and other
// attributes in file order. The level tool proposes layouts, checks their
// geometry and writes them as level files.
struct LevelLayout {
  struct Piece {
    std::string name;  // the element name: "candy", "grab", "star", "bubble", ...
    int x = 0;
    int y = 0;
    std::vector<std::pair<std::string, std::string>> attributes;  // besides x and y

    std::string attribute(const std::string& key) const;
    // Its "angle" attribute (degrees in the file) in radians; 0 without one.
    float angle() const;
  };

  // The top margin every level keeps: where the map fills the screen, the
  // screen's buttons and its row of stars cover the map's top 45 units; the
  // middle of a hook, a star or any other object lies at least this low, so
  // that its picture clears them too.
  static constexpr int kTopBar = 55;
  // The part of the map the top bar's pictures cover: a picture that reaches
  // away from its object's middle stays below it.
  static constexpr int kBarCover = 45;

  // The box gap's mouse out of its hole, round the hole's middle (base
  // units) before the gap's turn: the frames of its picture (texture 185 in
  // game-level.xml) stand 60 wide from 65 above the hole's middle to 13 below.
  static constexpr float kMouseHalfWidth = 30;
  static constexpr float kMouseTop = -65;
  static constexpr float kMouseBottom = 13;
  // A spike bar's picture is this long (base units) by its size, 1 to 4.
  static constexpr int kSpikeBarLengths[] = {68, 118, 168, 218};

  int mapWidth = 320;
  int mapHeight = 480;
  bool twoParts = false;    // the candy starts as two halves ("candyL", "candyR")
  bool nightLevel = false;  // dark: light bulbs light the stars and the creature
  // The tutorial step whose signs wait to show (4: the gaps' mouse catches the candy).
  int special = 0;
  std::vector<Piece> pieces;

  // The room an object of that kind takes round its point on the screen
  // (base units); 0 for kinds that lie under others (belts, discs).
  static int room(const std::string& name);

  Piece& add(const std::string& name, int x, int y,
             std::vector<std::pair<std::string, std::string>> attributes = {});
  int count(const std::string& name) const;
  // Adds the pieces before the creature (which the level files list last;
  // at the end while there is none).
  void addBeforeCreature(const std::vector<Piece>& added);

  // The level file's text.
  std::string text() const;
  // The text of the level file `file`, which this layout was parsed from and
  // then changed, with the changes written in place: a piece's new position
  // and attribute values go into its own element, over the old values or
  // after its last attribute, and everything else stays as the file has it
  // (layers, other elements, the order of attributes, spacing), so that a
  // diff shows only what changed. The layout's own text when the file does
  // not hold the layout's pieces or its settings differ.
  std::string textOver(const std::string& file) const;
  // The layout of a level file's text; nullopt when it is not XML with a map.
  static std::optional<LevelLayout> parse(const std::string& text);

  // The move (dx, dy) that brings the piece's picture back on the map below
  // the top bar's cover, (0, 0) when it lies there. Only the box gaps have a
  // picture that reaches far from their middle: their mouse stands out of
  // the hole, turned by the gap's angle.
  std::pair<int, int> moveOnScreen(const Piece& piece) const;

  // Why its geometry looks broken (an object off the map or under the top
  // bar, a gap's mouse off the screen, two objects overlapping, the creature
  // crowded), or empty when it looks sound.
  // `ringsOnObjects`: a tap's rings may stand over the object they tap.
  std::string geometryFault(bool ringsOnObjects = false) const;
  // Whether the piece lies on the map under the top bar (a gap's mouse on
  // the screen), clear of every piece of the layout (as the geometry's check
  // judges them), all along its way and theirs where they move.
  bool fits(const Piece& piece) const;
  // Where the piece stands along its way: its own place, and for a piece
  // that moves along a path ("dx,dy" from it and back) places along the way
  // to its far end, no farther apart than its room.
  static std::vector<Piece> stops(const Piece& piece);
  // Whether two pieces overlap in a way that looks broken.
  static bool overlap(const Piece& a, const Piece& b, bool ringsOnObjects = false);
  // Whether one of the two is a tap's rings over the other, an object a
  // finger taps (no star, word, sign or creature).
  static bool ringsOver(const Piece& a, const Piece& b);
  // Whether one of the two is a cut's dashed line and the other the candy:
  // the line is drawn across the ropes the candy settles on in the level's
  // first second, and is judged against the candy where it rests when the
  // line shows (LessonCheck), not where the level places it.
  static bool cutOverCandy(const Piece& a, const Piece& b);
};
