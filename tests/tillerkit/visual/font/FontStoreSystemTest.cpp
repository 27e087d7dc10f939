// The glyph store: placement, reuse, repacking and dropping of glyph bitmaps.
#include <gtest/gtest.h>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/font/FontRowRegenerator.h"
#include "tillerkit/visual/font/FontStoreDelegate.h"
#include "tillerkit/visual/font/FontStoreSystem.h"

namespace {

// Repacks a row the way the glyph renderer does, without pixels, and notes
// which rows and bitmaps it was asked about.
class Packer : public FontRowRegenerator, public FontStoreDelegate {
public:
  FontStoreSystem* store = nullptr;
  std::vector<int> repackedRows;
  std::vector<int> droppedBitmaps;

  void regenerateRow(FontRow* row) override {
    repackedRows.push_back(store->getBitmapIndexForRow(row) * store->rows +
                           store->getRowIndexForRow(row));
    store->remove(row->clean());
    float x = 0;
    for (const auto& entry : row->getCharacters()) {
      entry.second->drawX = x + store->charOffset;
      x += entry.second->w;
    }
    row->setRightWidth(x);
  }
  void removeBitmapForIndex(int index) override { droppedBitmaps.push_back(index); }
};

struct Store {
  Packer packer;
  Ref<FontStoreSystem> store;
  Store(int rows, int width, float charOffset) {
    store = create<FontStoreSystem>(rows, width, 10.0f, charOffset, &packer);
    store->setDelegate(&packer);
    packer.store = store.get();
  }
  // Where the letter is: bitmap, row, draw x.
  std::tuple<int, int, float> place(char32_t c) const {
    return {store->getBitmapIndex(c), store->getRowIndex(c), store->getDrawX(c)};
  }
};

TEST(FontStoreSystem, PlacesLettersFirstFitFromTheLeft) {
  Store s(2, 30, 1);
  struct Step {
    char32_t letter;
    float width;
    std::tuple<int, int, float> place;
  };
  const Step steps[] = {
      {U'a', 10, {0, 0, 1}},  // slot 12
      {U'b', 5, {0, 0, 13}},  // slot 7: the row's right edge is 19
      {U'c', 9, {0, 1, 1}},   // needs 11, exactly what row 0 has left: not enough
      {U'd', 2, {0, 0, 20}},  // needs 4, row 0 has 11
      {U'e', 20, {1, 0, 1}},  // no row has 22: a new bitmap
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(s.store->registerLetterWidth(step.letter, step.width));
    EXPECT_EQ(s.place(step.letter), step.place) << static_cast<char>(step.letter);
  }
  EXPECT_FLOAT_EQ(s.store->getDrawWidth(U'a'), 12);
  EXPECT_EQ(s.store->getBitmapCount(), 2);
  const std::vector<Rectangle> quads = s.store->getQuadsOfBitmap(0);
  const std::vector<Rectangle> expected{
      {0, 0, 12, 10}, {12, 0, 7, 10}, {0, 10, 11, 10}, {19, 0, 4, 10}};
  EXPECT_EQ(quads, expected);
  EXPECT_EQ(s.store->getQuadIndex(U'd'), 3);
}

TEST(FontStoreSystem, RepacksTheEarliestRowWithTheMostIdleRoom) {
  Store s(2, 20, 0);
  for (auto [c, w] :
       {std::pair{U'a', 8.f}, {U'b', 8.f}, {U'c', 8.f}, {U'd', 8.f}, {U'x', 3.f}, {U'y', 3.f}}) {
    s.store->registerLetterWidth(c, w);
  }
  // Row 0: a b x (19 used), row 1: c d y. Idle a and c free 8 in each row.
  s.store->releaseLetter(U'a');
  s.store->releaseLetter(U'c');
  ASSERT_TRUE(s.store->registerLetterWidth(U'e', 6));
  EXPECT_EQ(s.packer.repackedRows, std::vector<int>{0});
  EXPECT_FALSE(s.store->isCharStored(U'a'));
  EXPECT_TRUE(s.store->isCharStored(U'c'));
  EXPECT_EQ(s.store->getBitmapCount(), 1);
  // The remaining letters keep their quad order; only their places moved.
  EXPECT_EQ(s.store->getQuadIndex(U'b'), 0);
  EXPECT_FLOAT_EQ(s.store->getDrawX(U'b'), 0);
  EXPECT_EQ(s.place(U'e'), (std::tuple<int, int, float>{0, 0, 11}));
}

TEST(FontStoreSystem, IdleLettersAreReusedAndABitmapGoesWithItsLastUsedLetter) {
  Store s(1, 20, 0);
  s.store->registerLetterWidth(U'a', 15);
  s.store->registerLetterWidth(U'b', 15);  // bitmap 1
  s.store->retainLetter(U'a');
  s.store->releaseLetter(U'a');
  EXPECT_TRUE(s.store->isCharStored(U'a'));
  EXPECT_FLOAT_EQ(s.store->fontRows[0]->readyForDelete, 0);
  s.store->releaseLetter(U'a');
  EXPECT_EQ(s.packer.droppedBitmaps, std::vector<int>{0});
  EXPECT_FALSE(s.store->isCharStored(U'a'));
  EXPECT_FALSE(s.store->fontRows[0]);
  EXPECT_EQ(s.store->getCharactersNumberOfBitmap(0), 0);
  // Indexes are not reused: a new letter that fits nowhere opens bitmap 2.
  s.store->registerLetterWidth(U'c', 15);
  EXPECT_EQ(s.store->getBitmapIndex(U'c'), 2);
}

TEST(FontStoreSystem, ALetterNotNarrowerThanARowIsRefused) {
  for (float width : {18.0f, 25.0f}) {
    Store s(3, 20, 1);
    AssertionCapture reports;
    EXPECT_FALSE(s.store->registerLetterWidth(U'w', width));
    EXPECT_EQ(reports.count(), 1);
    EXPECT_FALSE(s.store->isCharStored(U'w'));
    EXPECT_EQ(s.store->getBitmapCount(), 1);
  }
  Store s(3, 20, 1);
  EXPECT_TRUE(s.store->registerLetterWidth(U'w', 17.5f));
}

}  // namespace
