// Tile maps: which pieces of which tiles go into the batches for a camera
// position, and (on a real context) what lands on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/gl/GLBackend.h"
#include "support/GLTestContext.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/ImageMultiDrawer.h"
#include "tillerkit/visual/TileMap.h"

namespace {

// The view size tile maps take from the screen at construction.
class ScopedScreenSize {
public:
  // The old size is saved in the initialisers, before the body overwrites it, and the destructor
  // puts it back for later tests.
  ScopedScreenSize(float w, float h) : w_(SCREEN_WIDTH), h_(SCREEN_HEIGHT) {
    SCREEN_WIDTH = w;
    SCREEN_HEIGHT = h;
  }
  ~ScopedScreenSize() {
    SCREEN_WIDTH = w_;
    SCREEN_HEIGHT = h_;
  }

private:
  float w_;
  float h_;
};

// Three 64 x 64 tiles side by side.
Ref<Texture2D> tileAtlas() {
  // Quad i starts at x 64 * i; the last quarter of the 256-wide texture belongs to no quad.
  return makeAtlas(256, 64, {{{0, 0, 64, 64}, {}}, {{64, 0, 64, 64}, {}}, {{128, 0, 64, 64}, {}}});
}

// The cast is unchecked and relies on the map's drawers being of this type. Tiles from the same
// atlas share a batch, which is why the tests look at index 0.
ImageMultiDrawer* batchOf(TileMap& map, int i) {
  return static_cast<ImageMultiDrawer*>(map.drawers->objectAtIndex(i));
}

// The screen rectangles of the pieces written in the last update.
std::vector<Rectangle> pieces(TileMap& map, int batchIndex = 0) {
  ImageMultiDrawer* batch = batchOf(map, batchIndex);
  std::vector<Rectangle> out;
  // The count says which entries belong to the last update; what may lie beyond it in the array is
  // not looked at.
  for (int i = 0; i < batch->numberOfQuadsToDraw; ++i) {
    const Quad2D& q = batch->vertices[static_cast<size_t>(i)];
    out.push_back(Rectangle{q.tlX, q.tlY, q.brX - q.tlX, q.brY - q.tlY});
  }
  return out;
}

// A gap lowers the sum and an overlap raises it, so tests compare it with the area of the bounding
// box.
float totalArea(const std::vector<Rectangle>& rects) {
  float area = 0;
  for (const Rectangle& r : rects) area += r.w * r.h;
  return area;
}

// Left, top, right, bottom of the union's bounding box.
Rectangle bounds(const std::vector<Rectangle>& rects) {
  // Here w and h hold the right and bottom edges, not a size. The start values are inside out so
  // that the first rectangle replaces them; with no rectangles they are returned as they are.
  Rectangle b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Rectangle& r : rects) {
    b = Rectangle{std::min(b.x, r.x), std::min(b.y, r.y), std::max(b.w, r.x + r.w),
                  std::max(b.h, r.y + r.h)};
  }
  return b;
}

class TileMapTest : public ::testing::Test {
protected:
  // Set before a test creates its map, as maps take their view size at construction.
  ScopedScreenSize screen{320, 480};
  Ref<Texture2D> atlas = tileAtlas();
};

TEST_F(TileMapTest, ViewCapacityFollowsTileSizeAndIsClampedToTheGridWithoutRepetition) {
  Ref<TileMap> big = create<TileMap>(20, 20);
  big->addTileQuadWithID(atlas, 0, 0);
  // Whole-number division: 320 / 65 is 4, and 480 / 65 in the next line is 7.
  EXPECT_EQ(big->maxColsOnScreen, 6);  // 320 / 65 + 2
  EXPECT_EQ(big->maxRowsOnScreen, 9);  // 480 / 65 + 2
  // Rows come first, then columns: 2 rows and 3 columns, hence the size of 192 x 128.
  Ref<TileMap> small = create<TileMap>(2, 3);
  small->addTileQuadWithID(atlas, 0, 0);
  EXPECT_EQ(small->maxColsOnScreen, 3);
  EXPECT_EQ(small->maxRowsOnScreen, 2);
  EXPECT_EQ(small->size(), (Vector{192, 128}));
  small->setRepeatHorizontally(1);
  // A repeated map can fill the view, so its own 3 columns no longer limit the count.
  EXPECT_EQ(small->maxColsOnScreen, 6);
}

TEST_F(TileMapTest, RepeatedSingleTileCoversTheWholeViewFromTheCamera) {
  Ref<TileMap> map = create<TileMap>(1, 1);
  map->addTileQuadWithID(atlas, 1, 0);
  map->fillStartAtRowColumnRowsColumnsWithTile(0, 0, 1, 1, 0);
  map->setRepeatHorizontally(1);
  map->setRepeatVertically(1);
  map->updateWithCameraPos(Vector{100, 30});

  const std::vector<Rectangle> written = pieces(*map);
  ASSERT_EQ(written.size(), 48u);  // 6 columns x 8 rows
  // 100 is 36 into a 64-pixel tile, which leaves 28 across; 30 down leaves 34. Across, 28 + 4 x 64
  // + 36 = 320 makes the 6 columns; down, 34 + 6 x 64 + 62 = 480 makes the 8 rows.
  EXPECT_EQ(written[0], (Rectangle{100, 30, 28, 34}));
  // The first piece shows the tile from (36, 30) on; quad 1 starts at x 64.
  EXPECT_EQ(batchOf(*map, 0)->texCoordinates[0],
            getTextureCoordinates(atlas->invWidth(), atlas->invHeight(), 64 + 36, 30, 28, 34));
  // Pieces are placed in the camera's coordinates: from (100, 30) to (100 + 320, 30 + 480).
  EXPECT_EQ(bounds(written), (Rectangle{100, 30, 420, 510}));
  EXPECT_EQ(totalArea(written), 320.0f * 480.0f);  // no gap, no overlap
}

struct ClampedCase {
  Vector camera;
  size_t pieceCount;
  Rectangle box;  // left, top, right, bottom of what is written
};

class ClampedTileMap : public TileMapTest, public ::testing::WithParamInterface<ClampedCase> {};

// A 3 x 2 map of 64-pixel tiles at (0, 0): only its part inside the view.
TEST_P(ClampedTileMap, WritesOnlyTheVisiblePartOfTheMap) {
  const ClampedCase& c = GetParam();
  Ref<TileMap> map = create<TileMap>(2, 3);
  map->addTileQuadWithID(atlas, 0, 0);
  map->fillStartAtRowColumnRowsColumnsWithTile(0, 0, 2, 3, 0);
  map->updateWithCameraPos(c.camera);
  const std::vector<Rectangle> written = pieces(*map);
  EXPECT_EQ(written.size(), c.pieceCount);
  const Rectangle box = c.box;
  EXPECT_EQ(bounds(written), box);
  // Equal to the area of the box, so the pieces leave no hole and do not lie over each other.
  EXPECT_EQ(totalArea(written), (box.w - box.x) * (box.h - box.y));
}

// At (100, 70) the view shows x 100 to 192 and y 70 to 128, so columns 1 and 2 of the lower row
// give 2 pieces. At (150, -400) it ends at y 80, so the last column gives one piece from each row.
INSTANTIATE_TEST_SUITE_P(CameraPositions, ClampedTileMap,
                         ::testing::Values(ClampedCase{{0, 0}, 6, {0, 0, 192, 128}},
                                           ClampedCase{{-100, 50}, 6, {0, 50, 192, 128}},
                                           ClampedCase{{100, 70}, 2, {100, 70, 192, 128}},
                                           ClampedCase{{150, -400}, 2, {150, 0, 192, 80}}),
                         [](const ::testing::TestParamInfo<ClampedCase>& info) {
                           // Test names may hold only letters, digits and underscores, so a minus
                           // becomes an m: the camera (-100, 50) gives Camera_m100_50.
                           const auto coordinate = [](float v) {
                             return (v < 0 ? "m" : "") +
                                    std::to_string(static_cast<int>(std::abs(v)));
                           };
                           return "Camera_" + coordinate(info.param.camera.x) + "_" +
                                  coordinate(info.param.camera.y);
                         });

TEST_F(TileMapTest, ParallaxViewSeesTheMapAtHalfTheCameraSpeedButDrawsAtTheCamera) {
  Ref<TileMap> map = create<TileMap>(1, 3);
  map->addTileQuadWithID(atlas, 0, 0);
  map->fillStartAtRowColumnRowsColumnsWithTile(0, 0, 1, 3, 0);
  map->setParallaxRatio(2);
  map->updateWithCameraPos(Vector{200, 0});  // the view starts at map x 100
  const std::vector<Rectangle> written = pieces(*map);
  ASSERT_EQ(written.size(), 2u);
  // Map x 100 is 36 into the second tile, so 28 pixels of it remain, drawn from the camera's 200
  // on. The third tile adds 64, which ends the map at 292.
  EXPECT_EQ(written[0], (Rectangle{200, 0, 28, 64}));
  EXPECT_EQ(bounds(written), (Rectangle{200, 0, 292, 64}));
}

TEST_F(TileMapTest, EdgeModeRepeatsTheFirstAndLastRowsBeyondTheMap) {
  Ref<TileMap> map = create<TileMap>(3, 1);
  for (int tile = 0; tile < 3; ++tile) {
    map->addTileQuadWithID(atlas, tile, tile);
    // Row n gets tile n, which uses quad n, so a piece's texture coordinate tells which row it
    // came from.
    map->fillStartAtRowColumnRowsColumnsWithTile(tile, 0, 1, 1, tile);
  }
  // Mode 2 repeats the edge rows; mode 1 in the other tests repeats the whole map.
  map->setRepeatVertically(2);
  const float quadWidth = 64 * atlas->invWidth();
  struct Case {
    float cameraY;
    int expectedTile;
  };
  // The map is 192 high. A view from -1000 ends at -520, wholly above it, and one from 2000 starts
  // below it, so each shows a single repeated row.
  for (const Case c : {Case{-1000, 0}, Case{2000, 2}}) {
    map->updateWithCameraPos(Vector{0, c.cameraY});
    ImageMultiDrawer* batch = batchOf(*map, 0);
    // Keeps the loop below from passing without having looked at a piece.
    ASSERT_GT(batch->numberOfQuadsToDraw, 0);
    for (int i = 0; i < batch->numberOfQuadsToDraw; ++i) {
      // The left edge of quad n is n quad widths: 0 for the first tile, two widths for the last.
      EXPECT_FLOAT_EQ(batch->texCoordinates[static_cast<size_t>(i)].tlX,
                      quadWidth * static_cast<float>(c.expectedTile))
          << "camera y " << c.cameraY << ", piece " << i;
    }
  }
}

// The same seed must give the same first value; the loop then checks that both ends of 1000 to
// 2000 hold.
TEST_F(TileMapTest, RandomSeedComesFromTheSharedRandomSource) {
  Random::shared().seed(7);
  const int first = create<TileMap>(1, 1)->randomSeed;
  Random::shared().seed(7);
  EXPECT_EQ(create<TileMap>(1, 1)->randomSeed, first);
  for (int i = 0; i < 50; ++i) {
    const int seed = create<TileMap>(1, 1)->randomSeed;
    EXPECT_GE(seed, 1000);
    EXPECT_LE(seed, 2000);
  }
}

TEST_F(TileMapTest, BrokenInputIsReportedAndLeavesNothingHalfDone) {
  AssertionCapture reports;
  Ref<TileMap> map = create<TileMap>(2, 3);
  map->updateWithCameraPos(Vector{10, 10});  // no tile yet: nothing to divide by
  // Columns 2 and 3 of a map that has columns 0 to 2: the part that would fit must stay empty too.
  map->fillStartAtRowColumnRowsColumnsWithTile(0, 2, 1, 2, 0);
  map->fillStartAtRowColumnRowsColumnsWithTile(-1, 0, 2, 1, 0);
  // The matrix is indexed by column and then row, and -1 marks an empty cell.
  EXPECT_EQ(map->matrix, (std::vector<std::vector<int>>(3, std::vector<int>(2, -1))));
  map->setParallaxRatio(0);
  map->setParallaxRatio(-1);
  // Refused ratios leave the default of 1 in place.
  EXPECT_EQ(map->parallaxRatio, 1);
  map->setRepeatVertically(3);
  EXPECT_EQ(map->repeatedVertically, 0);
  // The two fills, the two ratios and the repeat mode make five.
  EXPECT_EQ(reports.count(), 5);

  // A cell naming a tile that was never defined is skipped.
  map->addTileQuadWithID(atlas, 0, 0);
  map->fillStartAtRowColumnRowsColumnsWithTile(0, 0, 2, 3, 0);
  map->fillStartAtRowColumnRowsColumnsWithTile(0, 0, 1, 1, 7);
  map->updateWithCameraPos(Vector{0, 0});
  // Six cells less the one naming tile 7. The skip is silent, so the number of reports stays as it
  // was.
  EXPECT_EQ(batchOf(*map, 0)->numberOfQuadsToDraw, 5);
  EXPECT_EQ(reports.count(), 5);
}

TEST_F(TileMapTest, MapWhollyOutsideTheViewDrawsNothingAfterHavingBeenSeen) {
  Ref<TileMap> map = create<TileMap>(2, 3);
  map->addTileQuadWithID(atlas, 0, 0);
  map->fillStartAtRowColumnRowsColumnsWithTile(0, 0, 2, 3, 0);
  map->updateWithCameraPos(Vector{0, 0});
  ASSERT_EQ(batchOf(*map, 0)->numberOfQuadsToDraw, 6);
  // The map ends at x 192. The count must fall to 0, or the six pieces of the previous update
  // would be drawn again.
  map->updateWithCameraPos(Vector{1000, 0});
  EXPECT_EQ(batchOf(*map, 0)->numberOfQuadsToDraw, 0);
}

TEST_F(TileMapTest, AnchoringOtherThanTopLeftIsReportedOncePerUpdate) {
  Ref<TileMap> map = create<TileMap>(1, 1);
  map->addTileQuadWithID(atlas, 0, 0);
  map->anchor = CENTER;
  AssertionCapture reports;
  map->updateWithCameraPos(Vector{0, 0});
  // Exactly one message, although the update goes through a whole map.
  EXPECT_EQ(reports.messages(), std::vector<std::string>{"tilemap doesn't support anchoring"});
}

// --- On screen -------------------------------------------------------------------

TEST(TileMapPixelsTest, RepeatedMapScrollsWithTheCameraAcrossTheScreen) {
  GLTestContext context{64, 64};
  ASSERT_TRUE(context.ready()) << context.error();
  // The view of the map must match the 64 x 64 context, and has to be set before the map is
  // created.
  ScopedScreenSize screen{64, 64};
  // One 16 x 16 tile: red left half, green right half.
  Ref<Texture2D> tile = makeAtlas(16, 16, {{{0, 0, 16, 16}, {}}},
                                  [](int x, int) { return x < 8 ? 0xFF0000FFu : 0x00FF00FFu; });
  Ref<TileMap> map = create<TileMap>(1, 1);
  map->addTileQuadWithID(tile, 0, 0);
  map->fillStartAtRowColumnRowsColumnsWithTile(0, 0, 1, 1, 0);
  map->setRepeatHorizontally(1);
  map->setRepeatVertically(1);
  const Vector camera{4, 100};
  map->updateWithCameraPos(camera);
  // Pieces are written at the camera's position, so this shift brings them back to the screen's
  // origin; the one after the draw undoes it.
  gl().translatef(-camera.x, -camera.y, 0);  // the owner's camera transform
  map->draw();
  gl().translatef(camera.x, camera.y, 0);

  const RgbaImage image = context.pixels();
  std::string row;
  for (int x = 0; x < 24; ++x) {
    // The tile looks the same in each of its rows, so one row of the screen is enough.
    const Rgba p = pixelAt(image, x, 40);
    row += p.r > 200 ? 'R' : p.g > 200 ? 'G' : '.';
  }
  // The camera at x 4 starts in the middle of the red half: 4 red are left, then 8 green, 8 red
  // and 4 green.
  EXPECT_EQ(row, "RRRRGGGGGGGGRRRRRRRRGGGG");
  // A pixel neither red nor green would be a gap between pieces.
  EXPECT_EQ(countPixels(image, [](Rgba p) { return p.r < 200 && p.g < 200; }), 0);
}

// Pieces drawn texel for pixel are sampled nearest (the faster path): every
// pixel must still be exactly its texel, the camera anywhere; drawn scaled,
// the texture keeps its own linear sampling and blends neighbours.
TEST(TileMapPixelsTest, TexelsLandOnTheirPixelsExactlyAndScaledPiecesStayFiltered) {
  GLTestContext context{64, 64};
  ASSERT_TRUE(context.ready()) << context.error();
  ScopedScreenSize screen{64, 64};
  // A 16 x 16 tile, every texel its own colour.
  auto texel = [](int x, int y) {
    // With x and y up to 15 the products stay at or below 240, within a byte. Red and green alone
    // already tell the 256 texels apart.
    return (static_cast<uint32_t>(x * 16) << 24) | (static_cast<uint32_t>(y * 16) << 16) |
           (static_cast<uint32_t>((x * 7 + y * 3) % 16 * 16) << 8) | 0xFFu;
  };
  Ref<Texture2D> tile = makeAtlas(16, 16, {{{0, 0, 16, 16}, {}}}, texel);
  Ref<TileMap> map = create<TileMap>(1, 1);
  map->addTileQuadWithID(tile, 0, 0);
  map->fillStartAtRowColumnRowsColumnsWithTile(0, 0, 1, 1, 0);
  map->setRepeatHorizontally(1);
  map->setRepeatVertically(1);
  // The translation is given after the scale, so points are moved by the camera first and then
  // enlarged, which keeps the view's corner at the origin.
  auto drawAt = [&](Vector camera, float scale) {
    context.clear(0, 0, 0, 1);
    map->updateWithCameraPos(camera);
    gl().pushMatrix();
    gl().scalef(scale, scale, 1);
    gl().translatef(-camera.x, -camera.y, 0);
    map->draw();
    gl().popMatrix();
    return context.pixels();
  };
  for (const Vector camera : {Vector{0, 0}, Vector{5, 100}, Vector{3.25f, 7.5f}}) {
    const RgbaImage image = drawAt(camera, 1);
    // The map shows the view from the rounded camera position, at the screen's origin.
    const int left = static_cast<int>(std::round(camera.x));
    // Halves round away from zero: 7.5 becomes 8, and 3.25 in the line above becomes 3.
    const int top = static_cast<int>(std::round(camera.y));
    int wrong = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // The repeated tile wraps every 16 texels: camera y 100 puts texel row 4 at the top of the
        // screen.
        const uint32_t t = texel((x + left) % 16, (y + top) % 16);
        const Rgba want{int(t >> 24), int((t >> 16) & 0xFF), int((t >> 8) & 0xFF), 255};
        // Mismatches are counted, so a broken frame gives one message and not thousands.
        wrong += near(pixelAt(image, x, y), want, 0) ? 0 : 1;
      }
    }
    EXPECT_EQ(wrong, 0) << "camera " << camera.x << ", " << camera.y;
  }
  // At twice the size, linear sampling puts blends of two texels between texel centres.
  const RgbaImage scaled = drawAt(Vector{0, 0}, 2);
  const Rgba between = pixelAt(scaled, 2, 1);  // halfway from texel 0 to texel 1 across
  // The centre of pixel 2 is at 2.5, or 1.25 before scaling, between the texel centres 0.5 and
  // 1.5. Linear sampling mixes red 0 and 16 to about 12, where nearest sampling would give exactly
  // 16.
  EXPECT_GT(between.r, 0);
  EXPECT_LT(between.r, 16);
}

}  // namespace
