#pragma once

#include <vector>

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/BaseElement.h"

// A large area covered by a grid of equal-sized tiles taken from atlas quads,
// of which only the tiles a camera sees are drawn.
//
// The map lives in the camera's coordinate space: its x, y is its top-left
// corner there, and it must be anchored LEFT|TOP. Each frame the owner calls
// updateWithCameraPos() and then draws the map inside the camera transform;
// the visible pieces of tiles go into one quad batch per texture, each drawn
// with one call. The map may scroll at another speed than the camera (the
// parallax ratio divides the camera position), and may repeat as a whole
// (mode 1) or repeat its edge rows and columns (mode 2) beyond its bounds.
//
//   Ref<TileMap> background = create<TileMap>(1, 1);
//   background->addTileQuadWithID(texture, 0, 0);
//   background->fillStartAtRowColumnRowsColumnsWithTile(0, 0, 1, 1, 0);
//   background->setRepeatHorizontally(1);
//   background->setRepeatVertically(1);
//   ...every frame: background->updateWithCameraPos(camera->pos); background->draw();
class TileMap : public BaseElement {
public:
  // A rows x columns grid of empty cells (-1), viewed through a view of the
  // screen's size. Sizes below 1 are reported and taken as 1.
  TileMap(int rows, int columns);

  // Tile id of each cell, [column][row]; -1 is an empty cell.
  std::vector<std::vector<int>> matrix;
  int rows = 1;
  int columns = 1;
  Ref<DynamicArray> drawers;  // ImageMultiDrawer per texture, in the order first added
  Ref<DynamicArray> tiles;    // TileEntry by tile id
  int cameraViewWidth = 0;
  int cameraViewHeight = 0;
  int tileMapWidth = 0;
  int tileMapHeight = 0;
  int maxRowsOnScreen = 0;
  int maxColsOnScreen = 0;
  // Multiplier of the random cell choice, 1000 to 2000.
  int randomSeed = 1000;
  // Per direction: 0 no repetition, 1 the whole map repeats, 2 the edge rows
  // (columns) repeat beyond the map.
  int repeatedVertically = 0;
  int repeatedHorizontally = 0;
  // The view position is the camera position divided by this.
  float parallaxRatio = 1;
  int tileWidth = 0;
  int tileHeight = 0;
  // Cells chosen by chance (seeded by randomSeed and the tile's position).
  bool horizontalRandom = false;
  bool verticalRandom = false;

  // Defines tile `tileID` as atlas quad `quad` of the texture (-1: the whole
  // texture); every tile takes this tile's size. A negative id, a missing
  // texture or a quad outside the atlas is reported and nothing changes.
  virtual void addTileQuadWithID(Texture2D* texture, int quad, int tileID);
  // Recomputes the map size and how many rows and columns fit the view.
  virtual void updateVars();
  // Sets the block of cells starting at (row, column) to the tile (-1
  // empties them). A block reaching outside the grid is reported and nothing
  // changes.
  virtual void fillStartAtRowColumnRowsColumnsWithTile(int row, int column, int rowCount,
                                                       int columnCount, int tileID);
  // A ratio that is not above 0 is reported and ignored.
  virtual void setParallaxRatio(float ratio);
  // Modes outside 0..2 are reported and ignored.
  virtual void setRepeatHorizontally(int mode);
  virtual void setRepeatVertically(int mode);
  // Fills the batches with the pieces of tiles seen by a camera at that
  // position. Before any tile is defined it does nothing; a map lying wholly
  // outside the view draws nothing.
  virtual void updateWithCameraPos(Vector cameraPos);

  // Translation first, then rotation and scale about the centre (plus the
  // rotation centre offset); tint and blending as every element.
  void preDraw() override;
  // The batches in index order.
  void draw() override;

private:
  struct View;  // the camera's view in map space for one update
  void placeMapCopy(float& origin, float viewOrigin, int mapSize) const;
  void writeVisibleTiles(const View& view, float mapX, float mapY, Vector cameraPos);
  void writePiece(const View& view, float tileX, float tileY, int column, int row,
                  Vector cameraPos);
  int cellColumn(float tileX, int column) const;
  int cellRow(float tileY, int row) const;
  void clearBatches();
  bool validBlock(int first, int count, int size) const;
};
