#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "LevelLayout.h"
#include "LevelPlayer.h"
#include "MovingReach.h"
#include "platform/RgbaImage.h"

// The level as the scene draws it on the device the player was launched as:
// where each piece's picture lies, found by drawing the piece alone, and the faults that only the
// pictures show: two pictures drawn over each other, a picture cut off by the map's side or top
// edge (the creature's stand may reach down past the bottom), or lying under
// the screen's buttons and star counter along its top or under the level's
// caption ("Level 2 - 25", in every language) in its bottom left corner, or
// over the box's side walls that the background draws down the screen's
// sides (a phone's map reaches under them; a tablet's stands between them).
//
// A rope's hook is not drawn without its rope: it counts as the round picture
// it shows, and a light bulb as its bottle (its glow is light, not a
// picture). Words lie away from everywhere the candy and its ropes go while
// the player has not acted yet (where they rest or swing), and away from
// where moving things go (MovingReach): the candy's way in a play, a pump's
// puff, a steam plume, the gaps' mouse; a star away from the mouse. A belt or a disc carries
// what lies on it, and a rope's hook holds the candy and a light bulb: such
// pairs may overlap.
class DrawnLayout {
public:
  // The strip along the top of the screen that the buttons and the star
  // counter cover, in the phone's pixels; pictures drawn twice as large
  // (retina) cover twice as much.
  static constexpr float kButtonsStrip = 45;
  // How much larger than the phone's the pictures are drawn: the art's scale
  // (the retina art on a tablet, magnified twice on a retina tablet).
  static float pictureScale();
  // The screen's row where that strip ends: a tablet's buttons stand with
  // the centred layout, below its top edge.
  static float buttonsStripEnd();
  // The round picture of a rope's hook and of a light bulb's bottle, in base units.
  static constexpr float kHookRadius = 10;
  static constexpr float kBulbRadius = 20;

  explicit DrawnLayout(LevelPlayer& player) : player_(player) {}

  // The box's side walls: this wide (base units) down either side of the
  // background's tile, which spans the screen's width.
  static constexpr float kSideWall = 12;
  static constexpr float kTileWidth = 320;

  // Whether pictures are judged by where moving things go and kept off the
  // side walls (the rules a box is made by; true unless told).
  void judgeMovingThings(bool judged) { movingThings_ = judged; }
  // Whether a tap's rings may be drawn over the object they tap (the rules
  // a box is made by; false unless told).
  void standRingsOnObjects(bool stand) { ringsOnObjects_ = stand; }
  // How much farther than its picture the candy's way in a play reaches for
  // the words (base units; none unless told): words placed on the phone stay
  // clear of the ways the other devices' hints take, which stray a little
  // from the phone's.
  void widenTheWay(float margin) { wayMargin_ = margin; }
  // Whether a rope's hook with a picture of its own is judged by the
  // picture the scene draws for it without its rope (the rules a box is
  // made by; false unless told): a helicopter's blades, a bee with the way
  // it flies, a wheel, a spider on the hook and a slider's knob on its rail
  // reach farther than the round picture of a plain hook, which it is
  // judged by otherwise.
  void judgeHooksAsDrawn(bool drawn) { hooksAsDrawn_ = drawn; }

  // How far a picture reaches round its point (base units).
  struct Reach {
    float left = 0;
    float right = 0;
    float up = 0;
    float down = 0;
  };
  // The reach of a hook's picture, what goes where the hook goes: a rope's
  // hook's own picture as the scene draws it alone in the middle of the map
  // without its rope and the way it moves along (a bee's body without its
  // way, a slider's knob on a rail a unit long); a plain hook's (or a
  // grabbing hook's, whose reach is drawn apart) round picture.
  Reach hookReach(const LevelLayout::Piece& hook);

  // Why the level's pictures look wrong on this device, or empty; with a
  // play of the level (its path kept), also when words lie on the candy's
  // way in it.
  std::string fault(const std::string& levelText, const PlayResult& played = PlayResult{});

  // The pixels of the device's screen where each of the level's pieces is
  // drawn (by index in the layout's pieces; copies of a tutorial element in
  // other languages share one picture), each a list of pixel indexes
  // (row times width plus column) in rising order.
  struct Pictures {
    int width = 0;
    int height = 0;
    std::vector<std::vector<int>> pixels;
  };
  Pictures pictures(const LevelLayout& layout);

  // The pixels of the level's caption in every language, as the box's
  // widest level number shows it (drawn once for the player's device and box).
  const std::vector<int>& captionPixels(const LevelLayout& alone);

  // The pixels the candy (or its halves) and the ropes that hold it cover
  // while nobody acts, in rising order: where they rest or swing.
  std::vector<int> sweptPixels(const LevelLayout& layout);

private:
  static LevelLayout emptied(const LevelLayout& layout);
  // A tutorial element's picture in every language it is written in.
  std::vector<int> tutorialPicture(const LevelLayout& layout, const LevelLayout::Piece& piece,
                                   const LevelLayout& alone);
  std::vector<int> roundPicture(const LevelLayout::Piece& piece, float radius, int width,
                                int height) const;
  std::string edgeFault(const LevelLayout& layout, const LevelLayout::Piece& piece,
                        const std::vector<int>& pixels, int width, int least) const;
  // Why a word or a star lies under a moving thing's stroke, or empty.
  std::string movingFault(const LevelLayout& layout, const Pictures& drawn,
                          const std::vector<MovingReach::Stroke>& strokes, int fewest) const;

  // The pieces of a level are drawn alone again and again while its
  // creature, stars and words are placed, each the same: each drawing's
  // changed pixels are kept (and the backgrounds they are told from), a
  // bounded number of them.
  static constexpr size_t kMostDrawings = 6000;
  static constexpr size_t kMostBackgrounds = 16;
  static std::string drawingKey(const std::string& levelText, int frame);
  const RgbaImage& background(const std::string& levelText, int frame);
  // The pixels the level changes against the background level, both drawn
  // at the frame.
  const std::vector<int>& drawnPixels(const std::string& levelText,
                                      const std::string& backgroundText, int frame);

  LevelPlayer& player_;
  bool movingThings_ = true;
  bool ringsOnObjects_ = false;
  bool hooksAsDrawn_ = false;
  float wayMargin_ = 0;
  std::unordered_map<std::string, Reach> reaches_;
  std::unordered_map<std::string, RgbaImage> backgrounds_;
  std::unordered_map<std::string, std::vector<int>> drawn_;
  std::vector<int> caption_;
  int captionBox_ = -1;
  // The last level's candy sweep (the level file of its candy and ropes).
  std::string sweptText_;
  std::vector<int> swept_;
};
