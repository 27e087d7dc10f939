#pragma once

#include <functional>
#include <vector>

#include "tillerkit/base/Object.h"
#include "tillerkit/support/Texture2D.h"

class Grabber;

// Elements drawn over the screen (the menus' buttons with their icons and
// labels), kept as a picture while they stand still. Drawn as they are, each
// frame reads every one of their 16-bit pictures, filtered and blended, layer
// over layer; kept, they cost one read of a 32-bit picture, texel for pixel
// and not multiplied by a colour, over the pixels of the screen where they
// show anything, blended only where they cover them in part.
//
// The picture holds what the elements add to the screen, with the share of
// it they cover as its alpha (colours premultiplied by coverage), so laid
// over the screen with (one, one less the picture's alpha) it shows what
// drawing them shows, within the rounding of 8 bits. Within the tiles it
// covers in part, the rows and columns it covers wholly are laid without
// blending and those it leaves empty not at all: the buttons' edges cross
// their tiles, so about half of those tiles' pixels are empty and most of the
// rest covered wholly. That needs the elements to blend with one less the
// source's alpha as the destination factor, as the element tree does, and a
// context that draws into textures of any size. The picture holds only the
// tiles that show something, packed side by side: the main menu's buttons,
// logo candy and hand on the retina tablet keep 2.5 MiB where the box around
// them would take 6.2. It is drawn band by band twice, once to find the tiles
// and once to copy them.
class StillLayer : public Object {
public:
  StillLayer();
  ~StillLayer() override;

  // Keeps the picture of what `drawing` draws (elements drawn as onto the
  // screen, from the current matrices). False, keeping nothing, where the
  // picture cannot be made or would not show what the drawing shows.
  bool make(const std::function<void()>& drawing);
  // Lays the picture over the screen.
  void draw();
  // The bytes of the picture kept, 0 for none.
  unsigned keptBytes() const;
  // How many pixels drawing the picture lays, and how many of them blended
  // (for tests).
  int laidPixels() const { return laidPixels_; }
  int blendedPixels() const { return blendedPixels_; }

private:
  // A rectangle of screen pixels, rows from the top.
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  // How the drawing covers a tile: not at all, in part, or wholly.
  enum class Cover : unsigned char { NONE, PART, WHOLE };
  // A part of a run of tiles that the drawing covers wholly, or in part.
  struct Piece {
    Box box;
    bool whole = false;
  };
  // A run of tiles along a row of them, the pieces of it that show something,
  // and where its pixels lie in the picture: from (x, y), rows from the
  // bottom.
  struct Run {
    Box box;
    std::vector<Piece> pieces;
    int x = 0, y = 0;
  };
  // The alpha of a band's pixels (`width` a row, rows from the bottom of the
  // band), read by screen pixel.
  struct BandAlpha {
    const std::vector<unsigned char>& pixels;
    int width;
    int top;  // the band's first screen row
    unsigned char at(int x, int y) const;
  };
  void findTiles(Texture2D& band, const std::function<void()>& drawing);
  static void coverTiles(const std::vector<unsigned char>& pixels, int width, int rows,
                         std::vector<Cover>& cover);
  static void splitPieces(const BandAlpha& alpha, const Box& box, bool byRows, int depth,
                          std::vector<Piece>& pieces);
  Box packRuns();
  void drawInto(Texture2D& target, const Box& window, const std::function<void()>& drawing,
                const std::function<void()>& drawn);
  void copyRuns(Texture2D& band, const std::function<void()>& drawing);
  void placeRuns(const Box& size);

  Ref<Grabber> grabber_;
  Ref<Texture2D> picture_;       // the runs' pixels, packed
  std::vector<Run> runs_;        // the tiles that show something
  std::vector<float> vertices_;  // two triangles a piece
  int wholeVertices_ = 0;        // those of the wholly covered pieces, first
  std::vector<float> texels_;
  int laidPixels_ = 0;
  int blendedPixels_ = 0;
};
