/*
 * Draws a tiled map by rewriting the quads of the visible tiles for each camera position. Defining
 * a tile ties its id to a quad batch and an atlas quad, the matrix ties grid cells to ids, and the
 * camera update goes from view to cells to quads in those batches. Drawing only submits what the
 * last update wrote, so the update has to come first in a frame. Positions are worked out in the
 * parallax view's space and moved to the real camera's space as each quad is written.
 */
#include "tillerkit/visual/TileMap.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/ImageMultiDrawer.h"
#include "tillerkit/visual/TileEntry.h"

namespace {

int atLeastOne(int n) {
  if (n < 1) {
    reportAssertion("Assert");
    return 1;
  }
  return n;
}

// Integer division truncating toward zero; a zero divisor gives 0.
int divideOrZero(int a, int b) { return b == 0 ? 0 : a / b; }

// A cell index chosen from the sine of the tile's position: the same place
// always shows the same cell, neighbouring places look unrelated.
int randomCell(float position, int seed, int count) {
  // With seed 1000 and 6 cells, position 64 gives sin(64) * 1000 = 920.03, cut to 920, and 920 % 6
  // = cell 2. The remainder keeps the sign of a negative sine, hence the abs. The count is at
  // least 1 because the constructor clamps the grid size.
  const auto product = static_cast<float>(std::sin(static_cast<double>(position)) * seed);
  return std::abs(static_cast<int>(product) % count);
}

}  // namespace

// The camera's view in map space: its top-left corner (whole numbers) and size.
struct TileMap::View {
  float x;
  float y;
  float w;
  float h;
};

TileMap::TileMap(int rows, int columns)
    : rows(atLeastOne(rows)),
      columns(atLeastOne(columns)),
      drawers(create<DynamicArray>()),
      tiles(create<DynamicArray>()) {
  // The row and column limits derive from these two, so a change to them takes effect there only
  // after updateVars().
  cameraViewWidth = static_cast<int>(SCREEN_WIDTH);
  cameraViewHeight = static_cast<int>(SCREEN_HEIGHT);
  // The parameters hide the members of the same name; this-> picks the clamped sizes instead of
  // the raw arguments.
  matrix.assign(static_cast<size_t>(this->columns),
                std::vector<int>(static_cast<size_t>(this->rows), -1));
  randomSeed = 1000 + static_cast<int>(Random::shared().nextUInt32() % 1001u);
}

void TileMap::addTileQuadWithID(Texture2D* texture, int quad, int tileID) {
  if (tileID < 0 || texture == nullptr || quad < -1 || quad >= texture->quadsCount) {
    reportAssertion("Assert");
    return;
  }
  // The size is overwritten by each definition, so the last tile added decides the grid spacing
  // for the whole map.
  if (quad == -1) {
    tileWidth = static_cast<int>(texture->realWidth());
    tileHeight = static_cast<int>(texture->realHeight());
  } else {
    const Rectangle& rect = texture->quadRects[static_cast<size_t>(quad)];
    tileWidth = static_cast<int>(rect.w);
    tileHeight = static_cast<int>(rect.h);
  }
  // Has to follow the new tile size and precede the batch creation, whose capacity is computed
  // from the refreshed limits.
  updateVars();
  int drawerIndex = -1;
  // Tiles of the same texture share a batch; textures are matched by pointer.
  for (int i = drawers->count() - 1; i >= 0 && drawerIndex < 0; --i) {
    auto* batch = static_cast<ImageMultiDrawer*>(drawers->objectAtIndex(i));
    if (batch != nullptr && batch->image && batch->image->texture.get() == texture) {
      drawerIndex = i;
    }
  }
  if (drawerIndex < 0) {
    // Sized for a full view so that a frame never has to grow the batch.
    const int capacity = std::min(maxColsOnScreen * maxRowsOnScreen, ImageMultiDrawer::kMaxQuads);
    Ref<ImageMultiDrawer> batch = create<ImageMultiDrawer>(Image::create(texture), capacity);
    batch->texelAligned = true;  // pieces are cut from the tiles at their size
    drawerIndex = drawers->addObject(batch);
  }
  tiles->setObjectAt(create<TileEntry>(drawerIndex, quad), tileID);
}

void TileMap::updateVars() {
  // A view 320 wide with tiles of 64 gives 320 / 65 = 4, plus 2 = 6 columns.
  maxColsOnScreen = divideOrZero(cameraViewWidth, tileWidth + 1) + 2;
  // Without repetition there are no columns beyond the grid, so the limit, and with it the
  // capacity of a new batch, can be lower.
  if (repeatedHorizontally == 0) {
    maxColsOnScreen = std::min(maxColsOnScreen, columns);
  }
  maxRowsOnScreen = divideOrZero(cameraViewHeight, tileHeight + 1) + 2;
  if (repeatedVertically == 0) {
    maxRowsOnScreen = std::min(maxRowsOnScreen, rows);
  }
  tileMapWidth = tileWidth * columns;
  tileMapHeight = tileHeight * rows;
  width = static_cast<float>(tileMapWidth);
  height = static_cast<float>(tileMapHeight);
}

// An empty block passes, even one starting right at the end. In a grid of 10, a block at 8 may
// have 2 cells (8 + 2 = 10) but not 3.
bool TileMap::validBlock(int first, int count, int size) const {
  return first >= 0 && count >= 0 && first + count <= size;
}

void TileMap::fillStartAtRowColumnRowsColumnsWithTile(int row, int column, int rowCount,
                                                      int columnCount, int tileID) {
  if (!validBlock(row, rowCount, rows) || !validBlock(column, columnCount, columns)) {
    reportAssertion("Assert");
    return;
  }
  for (int c = column; c < column + columnCount; ++c) {
    // Cells of one column lie next to each other in the matrix, so each column takes one run. The
    // id is not checked here: writePiece() skips ids without a tile, so cells may be filled before
    // their tile is defined.
    std::fill_n(matrix[static_cast<size_t>(c)].begin() + row, rowCount, tileID);
  }
}

void TileMap::setParallaxRatio(float ratio) {
  // Zero would put the view at infinity; a negative ratio mirrors the map.
  if (!(ratio > 0)) {
    reportAssertion("Assert");
    return;
  }
  parallaxRatio = ratio;
}

void TileMap::setRepeatHorizontally(int mode) {
  if (mode < 0 || mode > 2) {
    reportAssertion("Assert");
    return;
  }
  repeatedHorizontally = mode;
  // The limits are capped by the grid only when the axis does not repeat, so they depend on the
  // mode.
  updateVars();
}

void TileMap::setRepeatVertically(int mode) {
  if (mode < 0 || mode > 2) {
    reportAssertion("Assert");
    return;
  }
  repeatedVertically = mode;
  updateVars();
}

// Moves the map's origin on one axis to the copy whose leading edge lies
// within one map size before the view's leading edge.
void TileMap::placeMapCopy(float& origin, float viewOrigin, int mapSize) const {
  // mapSize must not be 0; the caller makes sure by returning early while the tile size is
  // unknown.
  const float d = origin - viewOrigin;
  // fmod keeps the sign of the distance, so the two directions differ. For a map of 100 at 0, a
  // view at 250 gives k = -50 and origin 200; a view at -250 gives k = 50 and origin -250 + 50 -
  // 100 = -300. The fraction of the distance is dropped.
  const auto k = static_cast<float>(std::fmod(std::trunc(static_cast<double>(d)), mapSize));
  origin = d >= 0 ? viewOrigin + k - static_cast<float>(mapSize) : viewOrigin + k;
}

void TileMap::clearBatches() {
  for (Object* o : *drawers) {
    if (auto* batch = static_cast<ImageMultiDrawer*>(o)) {
      batch->numberOfQuadsToDraw = 0;
    }
  }
}

void TileMap::updateWithCameraPos(Vector cameraPos) {
  // A wrong anchor is only reported; the update goes on and still takes x, y as the top-left
  // corner.
  if (anchor != (LEFT | TOP)) {
    reportAssertion("tilemap doesn't support anchoring");
  }
  if (tileWidth <= 0 || tileHeight <= 0) {
    return;  // no tile defined yet: there is nothing to place
  }
  // With a ratio of 2, a camera at 300 looks at map position 150, so the map passes at half speed.
  const View view{std::round(cameraPos.x / parallaxRatio), std::round(cameraPos.y / parallaxRatio),
                  static_cast<float>(cameraViewWidth), static_cast<float>(cameraViewHeight)};
  float mapX = x;
  float mapY = y;
  if (repeatedVertically != 0) {
    placeMapCopy(mapY, view.y, tileMapHeight);
  }
  if (repeatedHorizontally != 0) {
    placeMapCopy(mapX, view.x, tileMapWidth);
  }
  // Comes before the visibility test, so that a map which has left the view does not keep showing
  // its previous tiles.
  clearBatches();
  // The comparisons are strict: a repeating copy that ends exactly at the view's edge still counts
  // as visible, since its tiles are continued past that edge.
  const bool apart = view.x > mapX + static_cast<float>(tileMapWidth) || view.x + view.w < mapX ||
                     view.y > mapY + static_cast<float>(tileMapHeight) || view.y + view.h < mapY;
  if (!apart) {
    writeVisibleTiles(view, mapX, mapY, cameraPos);
  }
}

void TileMap::writeVisibleTiles(const View& view, float mapX, float mapY, Vector cameraPos) {
  const Rectangle seen =
      rectInRectIntersection(mapX, mapY, static_cast<float>(tileMapWidth),
                             static_cast<float>(tileMapHeight), view.x, view.y, view.w, view.h);
  // The intersection is relative to the map's corner, so dividing by the tile size gives grid
  // indices. A map at 0 and a view at 200 with tiles of 64 start at column 200 / 64 = 3, whose
  // left edge is 192.
  const int firstColumn = static_cast<int>(seen.x) / tileWidth;
  const int firstRow = static_cast<int>(seen.y) / tileHeight;
  int lastColumn = firstColumn + maxColsOnScreen - 1;
  int lastRow = firstRow + maxRowsOnScreen - 1;
  // On a repeating axis the index may run past the grid; cellColumn() and cellRow() bring it back.
  if (repeatedHorizontally == 0) {
    lastColumn = std::min(lastColumn, columns - 1);
  }
  if (repeatedVertically == 0) {
    lastRow = std::min(lastRow, rows - 1);
  }
  for (int column = firstColumn; column <= lastColumn; ++column) {
    const float tileX = mapX + static_cast<float>(tileWidth * column);
    for (int row = firstRow; row <= lastRow; ++row) {
      const float tileY = mapY + static_cast<float>(tileHeight * row);
      if (tileY >= view.y + view.h) {
        break;
      }
      writePiece(view, tileX, tileY, column, row, cameraPos);
    }
    // Tested after the column is written, because a column reaching the right edge is itself still
    // in view.
    if (tileX + static_cast<float>(tileWidth) >= view.x + view.w) {
      break;
    }
  }
}

int TileMap::cellColumn(float tileX, int column) const {
  int c = column;
  // Compared with the map's own x, not the shifted copy's. With 3 columns of 64 at x = 0, a tile
  // at -64 shows column 0 and one at 192 shows column 2.
  if (repeatedHorizontally == 2) {
    if (tileX < x) {
      c = 0;
    } else if (tileX >= x + static_cast<float>(tileMapWidth)) {
      c = columns - 1;
    }
  }
  // Overrides the edge choice above. Only tileX goes in, so all tiles of one drawn column take the
  // same grid column.
  if (horizontalRandom) {
    c = randomCell(tileX, randomSeed, columns);
  }
  // Wraps indices from the continued copy: with 3 columns, index 4 is column 1.
  return c >= columns ? c % columns : c;
}

int TileMap::cellRow(float tileY, int row) const {
  int r = row;
  if (repeatedVertically == 2) {
    // Same scheme as cellColumn(), along y: above the map the first row repeats, below it the
    // last.
    if (tileY < y) {
      r = 0;
    } else if (tileY >= y + static_cast<float>(tileMapHeight)) {
      r = rows - 1;
    }
  }
  if (verticalRandom) {
    r = randomCell(tileY, randomSeed, rows);
  }
  return r >= rows ? r % rows : r;
}

// One visible piece of the tile at (tileX, tileY): the part the view sees,
// placed relative to the real camera so that it shows where the (parallax)
// view sees it.
void TileMap::writePiece(const View& view, float tileX, float tileY, int column, int row,
                         Vector cameraPos) {
  const int c = cellColumn(tileX, column);
  const int r = cellRow(tileY, row);
  if (c < 0 || r < 0) {
    return;
  }
  const int tileID = matrix[static_cast<size_t>(c)][static_cast<size_t>(r)];
  if (tileID < 0 || tileID >= tiles->count()) {
    return;  // an empty cell, or a tile that was never defined
  }
  auto* entry = static_cast<TileEntry*>(tiles->objectAtIndex(tileID));
  // Ids need not be defined in sequence, so an id within the count can still have no entry.
  if (entry == nullptr || entry->drawerIndex < 0 || entry->drawerIndex >= drawers->count()) {
    return;
  }
  auto* batch = static_cast<ImageMultiDrawer*>(drawers->objectAtIndex(entry->drawerIndex));
  Texture2D* texture = batch != nullptr && batch->image ? batch->image->texture.get() : nullptr;
  if (texture == nullptr) {
    return;
  }
  const Rectangle piece =
      rectInRectIntersection(view.x, view.y, view.w, view.h, tileX, tileY,
                             static_cast<float>(tileWidth), static_cast<float>(tileHeight));
  // The piece is relative to the view; this makes it relative to the tile. A view at 200 over a
  // tile at 192 starts 8 texels into the tile, and the atlas quad's corner is added below.
  float sourceX = view.x - tileX + piece.x;
  float sourceY = view.y - tileY + piece.y;
  if (entry->quad != -1) {
    const Rectangle& rect = texture->quadRects[static_cast<size_t>(entry->quad)];
    sourceX += rect.x;
    sourceY += rect.y;
  }
  const Quad2D texels = getTextureCoordinates(texture->invWidth(), texture->invHeight(), sourceX,
                                              sourceY, piece.w, piece.h);
  // The map is drawn inside the real camera's transform, so the view offset is added to the camera
  // position. With the camera at 300, the view at 150 and a tile at 192, the piece lands at 300 +
  // 42 = 342.
  const Quad2D vertices =
      makeQuad2D(cameraPos.x + piece.x, cameraPos.y + piece.y, piece.w, piece.h);
  // The count doubles as the next free slot, since each update starts it from 0.
  const int slot = batch->numberOfQuadsToDraw;
  batch->numberOfQuadsToDraw = slot + 1;
  batch->setTextureQuadAtVertexQuadAtIndex(texels, vertices, slot);
}

void TileMap::preDraw() {
  // Needed first: the pivot below is built from drawX and drawY.
  calculateTopLeft(this);
  const bool translated = translateX != 0 || translateY != 0;
  const bool rotated = rotation != 0;
  const bool scaled = scaleX != 1 || scaleY != 1;
  // Skew is not applied, but a skewed element still gets its own matrix:
  // postDraw pops one for it like for every element.
  const bool skewed = skewX != 0 || skewY != 0;
  if (translated || rotated || scaled || skewed) {
    gl().pushMatrix();
  }
  if (translated) {
    gl().translatef(translateX, translateY, 0);
  }
  if (rotated || scaled) {
    // The last matrix call acts first on the vertices: the pivot moves to the origin, then scale,
    // then rotation, then back. Without this the map would turn about the coordinate origin.
    const float pivotX = drawX + width * 0.5f + rotationCenterX;
    const float pivotY = drawY + height * 0.5f + rotationCenterY;
    gl().translatef(pivotX, pivotY, 0);
    if (rotated) {
      gl().rotatef(rotation, 0, 0, 1);
    }
    if (scaled) {
      gl().scalef(scaleX, scaleY, 1);
    }
    gl().translatef(-pivotX, -pivotY, 0);
  }
  if (!(color == RGBAColor{})) {
    gl().color4f(color.r, color.g, color.b, color.a);
  }
  applyBlendingMode(blendingMode);
}

void TileMap::draw() {
  // Pairs with postDraw() below, which undoes the pushed matrix after the last batch.
  preDraw();
  const int n = drawers->count();
  for (int i = 0; i < n; ++i) {
    if (Ref<ImageMultiDrawer> batch = static_cast<ImageMultiDrawer*>(drawers->objectAtIndex(i))) {
      batch->draw();
    }
  }
  postDraw();
}
