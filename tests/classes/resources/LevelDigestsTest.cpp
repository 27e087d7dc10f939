// The built-in digests are those of the level files the build ships.

#include "classes/resources/LevelDigests.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "classes/resources/GameResourcesFixture.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

// The walk covers 17 boxes of 25 levels, and a file that cannot be opened counts as not shipped,
// so its slot must be null.
TEST(LevelDigests, EveryShippedLevelFileHasItsDigestAndNoOtherSlotHasOne) {
  int shipped = 0;
  for (int box = 0; box < 17; ++box) {
    for (int level = 0; level < 25; ++level) {
      const std::string name = std::to_string(box + 1) + "_" + std::to_string(level + 1) + ".xml";
      std::ifstream file(generatedResourceFolder() + "/" + name, std::ios::binary);
      // Slots count from zero, file names from one: box 2, level 3 gives 2 * 25 + 3 = 53, the slot
      // of 3_4.xml.
      const char* expected = LevelDigests::expectedDigest(box * 25 + level);
      if (!file) {
        EXPECT_EQ(expected, nullptr) << name;
        continue;
      }
      ++shipped;
      std::stringstream text;
      text << file.rdbuf();
      ASSERT_NE(expected, nullptr) << name;
      EXPECT_EQ(md5HexString(text.str()), expected) << name;
    }
  }
  // The first box is shipped.
  EXPECT_GE(shipped, 25);
}

}  // namespace
