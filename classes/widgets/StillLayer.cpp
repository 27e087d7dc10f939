#include "classes/widgets/StillLayer.h"

#include <algorithm>
#include <array>

#include "platform/gl/ContextExtensions.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/support/Grabber.h"
#include "tillerkit/visual/UnmodulatedTexturing.h"

namespace {

// The picture is kept by tiles of this side: finer would save little of a
// button's rounded corners; coarser would take in more empty screen.
constexpr int kTile = 32;
// The screen is searched for what the drawing shows in bands of this many
// rows, so that the search needs no picture of the whole screen.
constexpr int kBandRows = 4 * kTile;
// A run's tiles covered in part are split by rows, then the rows covered in
// part by columns, and so on this many times.
constexpr int kSplits = 2;

int screenWidth() { return static_cast<int>(REAL_SCREEN_WIDTH); }
int screenHeight() { return static_cast<int>(REAL_SCREEN_HEIGHT); }

Ref<Texture2D> drawingTarget(int w, int h) {
  Ref<Texture2D> target = Texture2D::createDrawingTarget(
      PIXEL_FORMAT_RGBA8888, w, h, TextureSize{static_cast<float>(w), static_cast<float>(h)});
  if (!target) return nullptr;
  // Laid texel for pixel: the nearest texel is the one linear filtering
  // would give, read at a fraction of the cost. Set before the storage is
  // made (getName), which takes the parameters the texture has then.
  target->setTexParams({GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
  if (target->getName() == Texture2D::kNoName) return nullptr;
  return target;
}

}  // namespace

StillLayer::StillLayer() = default;

StillLayer::~StillLayer() = default;

bool StillLayer::make(const std::function<void()>& drawing) {
  picture_ = nullptr;
  runs_.clear();
  GLint destination = 0;
  gl().getIntegerv(GL_BLEND_DST, &destination);
  if (!gl().isEnabled(GL_BLEND) || destination != GL_ONE_MINUS_SRC_ALPHA ||
      !contextTakesTexturesOfAnySize()) {
    return false;
  }
  if (!grabber_) grabber_ = ::create<Grabber>();
  Ref<Texture2D> band = drawingTarget(screenWidth(), kBandRows);
  if (!band) return false;
  // What the frame drew so far is finished first (the first band's reading
  // waits for it all the same): the software renderer then takes up that
  // batch of its work for the bands and frees what it held, the screen's
  // bins among it, instead of holding it beside the bands' until later.
  gl().finish();
  findTiles(*band, drawing);
  if (runs_.empty()) return true;  // nothing shows: nothing to lay over the screen
  const Box size = packRuns();
  picture_ = drawingTarget(size.w, size.h);
  if (!picture_) {
    runs_.clear();
    return false;
  }
  copyRuns(*band, drawing);
  placeRuns(size);
  return true;
}

unsigned StillLayer::keptBytes() const { return picture_ ? picture_->inMemorySize() : 0; }

// Draws into the target the screen's pixels of `window` (the viewport moved
// so that the window falls on the target): the colours the drawing blends
// in, then the share of each pixel it covers, a + (1 - a) * covered, as the
// alpha. `drawn` is called while the target is still drawn into.
void StillLayer::drawInto(Texture2D& target, const Box& window,
                          const std::function<void()>& drawing,
                          const std::function<void()>& drawn) {
  std::array<GLint, 4> viewport{};
  gl().getIntegerv(GL_VIEWPORT, viewport.data());
  GLint source = 0;
  GLint destination = 0;
  gl().getIntegerv(GL_BLEND_SRC, &source);
  gl().getIntegerv(GL_BLEND_DST, &destination);
  grabber_->grab(&target);
  grabber_->beforeRender(&target);
  gl().viewport(-window.x, -(screenHeight() - window.y - window.h), screenWidth(), screenHeight());
  gl().colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  drawing();
  gl().colorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawing();
  gl().colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl().blendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
  drawn();
  grabber_->afterRender(&target);
  grabber_->letGo();
  gl().viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// The tiles where the drawing covers any pixel, as runs along each row of
// tiles, with the pieces of them it shows something on; the drawing is made
// band by band into `band`. A run holds tiles the drawing covers wholly
// (every pixel's alpha whole), or tiles it covers in part.
void StillLayer::findTiles(Texture2D& band, const std::function<void()>& drawing) {
  const int w = screenWidth();
  const int h = screenHeight();
  const int columns = (w + kTile - 1) / kTile;
  std::vector<Cover> cover;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * kBandRows * 4);
  for (int top = 0; top < h; top += kBandRows) {
    drawInto(band, Box{0, top, w, kBandRows}, drawing, [&] {
      gl().readPixels(0, 0, w, kBandRows, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    });
    const int rows = std::min(kBandRows, h - top);
    coverTiles(pixels, w, rows, cover);
    const BandAlpha alpha{pixels, w, top};
    for (int tileRow = 0; tileRow * kTile < rows; ++tileRow) {
      const Cover* tiles = &cover[static_cast<size_t>(tileRow * columns)];
      const int y = top + tileRow * kTile;
      for (int c = 0; c < columns; ++c) {
        if (tiles[c] == Cover::NONE) continue;
        const int first = c;
        while (c + 1 < columns && tiles[c + 1] == tiles[first]) ++c;
        Run run{Box{first * kTile, y, std::min((c + 1) * kTile, w) - first * kTile,
                    std::min(kTile, h - y)},
                {}};
        if (tiles[first] == Cover::WHOLE) {
          run.pieces.push_back(Piece{run.box, true});
        } else {
          splitPieces(alpha, run.box, true, kSplits, run.pieces);
        }
        runs_.push_back(std::move(run));
      }
    }
  }
}

unsigned char StillLayer::BandAlpha::at(int x, int y) const {
  const int row = kBandRows - 1 - (y - top);
  return pixels[(static_cast<size_t>(row) * static_cast<size_t>(width) + x) * 4 + 3];
}

// The pieces of `box` that show something: its lines (rows, or columns) in
// bands of one cover, those covered in part split again across them, down
// to `depth` more splits.
void StillLayer::splitPieces(const BandAlpha& alpha, const Box& box, bool byRows, int depth,
                             std::vector<Piece>& pieces) {
  const int lines = byRows ? box.h : box.w;
  const int along = byRows ? box.w : box.h;
  std::vector<Cover> covers(static_cast<size_t>(lines));
  for (int line = 0; line < lines; ++line) {
    bool any = false;
    bool all = true;
    for (int i = 0; i < along; ++i) {
      const unsigned char a =
          byRows ? alpha.at(box.x + i, box.y + line) : alpha.at(box.x + line, box.y + i);
      any = any || a != 0;
      all = all && a == 255;
    }
    covers[static_cast<size_t>(line)] = !any ? Cover::NONE : (all ? Cover::WHOLE : Cover::PART);
  }
  for (int first = 0; first < lines;) {
    const Cover cover = covers[static_cast<size_t>(first)];
    int end = first + 1;
    while (end < lines && covers[static_cast<size_t>(end)] == cover) ++end;
    const Box part = byRows ? Box{box.x, box.y + first, box.w, end - first}
                            : Box{box.x + first, box.y, end - first, box.h};
    if (cover == Cover::PART && depth > 0) {
      splitPieces(alpha, part, !byRows, depth - 1, pieces);
    } else if (cover != Cover::NONE) {
      pieces.push_back(Piece{part, cover == Cover::WHOLE});
    }
    first = end;
  }
}

// The bands the runs lie on drawn again into `band`, each run's rows of a
// band copied to the run's place in the picture.
void StillLayer::copyRuns(Texture2D& band, const std::function<void()>& drawing) {
  for (int top = 0; top < screenHeight(); top += kBandRows) {
    const auto inBand = [top](const Run& run) {
      return run.box.y < top + kBandRows && run.box.y + run.box.h > top;
    };
    if (std::none_of(runs_.begin(), runs_.end(), inBand)) continue;
    drawInto(band, Box{0, top, screenWidth(), kBandRows}, drawing, [&] {
      gl().bindTexture(GL_TEXTURE_2D, picture_->getName());
      for (const Run& run : runs_) {
        if (!inBand(run)) continue;
        const int first = std::max(run.box.y, top);
        const int end = std::min(run.box.y + run.box.h, top + kBandRows);
        gl().copyTexSubImage2D(GL_TEXTURE_2D, 0, run.x, run.y + run.box.y + run.box.h - end,
                               run.box.x, top + kBandRows - end, run.box.w, end - first);
      }
    });
  }
}

// How the drawing covers each tile of a band's first `rows` rows, read from
// its pixels (`width` a row, rows from the bottom of the band).
void StillLayer::coverTiles(const std::vector<unsigned char>& pixels, int width, int rows,
                            std::vector<Cover>& cover) {
  const int columns = (width + kTile - 1) / kTile;
  std::vector<unsigned char> any(static_cast<size_t>(columns) * (kBandRows / kTile), 0);
  std::vector<unsigned char> all(any.size(), 1);
  for (int row = 0; row < rows; ++row) {
    const unsigned char* p = &pixels[static_cast<size_t>(kBandRows - 1 - row) * width * 4];
    for (int x = 0; x < width; ++x) {
      const unsigned char alpha = p[x * 4 + 3];
      const auto tile = static_cast<size_t>(row / kTile * columns + x / kTile);
      if (alpha != 0) any[tile] = 1;
      if (alpha != 255) all[tile] = 0;
    }
  }
  cover.resize(any.size());
  for (size_t i = 0; i < any.size(); ++i) {
    cover[i] = any[i] == 0 ? Cover::NONE : (all[i] != 0 ? Cover::WHOLE : Cover::PART);
  }
}

// Places the runs in the picture on shelves a row of tiles high and as
// wide as the box around them, the widest first, each on the first shelf
// with room for it; or, where that would take more rows than the box, as
// they lie on the screen. The picture's size.
StillLayer::Box StillLayer::packRuns() {
  int left = screenWidth(), top = screenHeight(), right = 0, bottom = 0;
  for (const Run& run : runs_) {
    left = std::min(left, run.box.x);
    top = std::min(top, run.box.y);
    right = std::max(right, run.box.x + run.box.w);
    bottom = std::max(bottom, run.box.y + run.box.h);
  }
  std::vector<Run*> widestFirst;
  for (Run& run : runs_) widestFirst.push_back(&run);
  std::stable_sort(widestFirst.begin(), widestFirst.end(),
                   [](const Run* a, const Run* b) { return a->box.w > b->box.w; });
  std::vector<int> shelves;  // the width taken on each
  int width = 0;
  for (Run* run : widestFirst) {
    auto shelf = std::find_if(shelves.begin(), shelves.end(),
                              [&](int taken) { return taken + run->box.w <= right - left; });
    if (shelf == shelves.end()) shelf = shelves.insert(shelves.end(), 0);
    run->x = *shelf;
    run->y = static_cast<int>(shelf - shelves.begin()) * kTile;
    *shelf += run->box.w;
    width = std::max(width, *shelf);
  }
  const int height = static_cast<int>(shelves.size()) * kTile;
  if (height <= bottom - top) return Box{0, 0, width, height};
  for (Run& run : runs_) {
    run.x = run.box.x - left;
    run.y = bottom - run.box.y - run.box.h;
  }
  return Box{0, 0, right - left, bottom - top};
}

// Two triangles a piece, in screen pixels, and where the piece lies in the
// picture of `size`: the wholly covered pieces first.
void StillLayer::placeRuns(const Box& size) {
  vertices_.clear();
  texels_.clear();
  wholeVertices_ = 0;
  laidPixels_ = 0;
  blendedPixels_ = 0;
  const float s = picture_->maxS() / static_cast<float>(size.w);
  const float t = picture_->maxT() / static_cast<float>(size.h);
  for (const bool whole : {true, false}) {
    for (const Run& run : runs_) {
      for (const Piece& piece : run.pieces) {
        if (piece.whole != whole) continue;
        const Box& b = piece.box;
        const float x0 = static_cast<float>(b.x);
        const float x1 = static_cast<float>(b.x + b.w);
        const float y0 = static_cast<float>(b.y);
        const float y1 = static_cast<float>(b.y + b.h);
        const std::array<float, 2> corners[] = {{x0, y0}, {x1, y0}, {x0, y1},
                                                {x1, y1}, {x0, y1}, {x1, y0}};
        // The run's bottom row lies at row run.y of the picture.
        const float bottom = static_cast<float>(run.box.y + run.box.h + run.y);
        for (const auto& [x, y] : corners) {
          vertices_.insert(vertices_.end(), {x, y});
          texels_.insert(texels_.end(),
                         {(x - static_cast<float>(run.box.x - run.x)) * s, (bottom - y) * t});
        }
        if (whole) wholeVertices_ += static_cast<int>(std::size(corners));
        laidPixels_ += b.w * b.h;
        if (!whole) blendedPixels_ += b.w * b.h;
      }
    }
  }
}

void StillLayer::draw() {
  if (!picture_) return;
  GLint source = 0;
  GLint destination = 0;
  gl().getIntegerv(GL_BLEND_SRC, &source);
  gl().getIntegerv(GL_BLEND_DST, &destination);
  const UnmodulatedTexturing texelsAsTheyAre(UnmodulatedTexturing::Colour::IGNORED);
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl().bindTexture(GL_TEXTURE_2D, picture_->getName());
  gl().pushMatrix();
  gl().loadIdentity();
  gl().vertexPointer(2, GL_FLOAT, 0, vertices_.data());
  gl().texCoordPointer(2, GL_FLOAT, 0, texels_.data());
  // Where the picture covers every pixel it shows just itself: laid without
  // blending, the renderer reads nothing of the screen beneath it.
  if (wholeVertices_ > 0) {
    gl().disable(GL_BLEND);
    gl().drawArrays(GL_TRIANGLES, 0, wholeVertices_);
    gl().enable(GL_BLEND);
  }
  const auto partVertices = static_cast<GLsizei>(vertices_.size() / 2) - wholeVertices_;
  if (partVertices > 0) gl().drawArrays(GL_TRIANGLES, wholeVertices_, partVertices);
  gl().popMatrix();
  gl().blendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
}
