#include "resgen/ContactSheet.h"

#include <gtest/gtest.h>

namespace {

using resgen::SheetCellSize;

std::vector<SheetCellSize> pictures(int count, int width, int height) {
  return std::vector<SheetCellSize>(static_cast<size_t>(count), SheetCellSize{width, height});
}

// The sheet grows wider rather than taller than the drawing library can make
// an image (a taller one crashed the generator), and stays 2048 wide when it
// fits.
TEST(ContactSheet, GrowsWiderInsteadOfTallerThanAnImageCanBe) {
  const resgen::SheetSize few = resgen::contactSheetSize(pictures(4, 600, 400));
  EXPECT_EQ(few.width, 2048);
  EXPECT_LT(few.height, 1000);
  const resgen::SheetSize many = resgen::contactSheetSize(pictures(120, 900, 600));
  EXPECT_GT(many.width, 2048);
  EXPECT_LE(many.width, 32767);
  EXPECT_LE(many.height, 32767);
}

}  // namespace
