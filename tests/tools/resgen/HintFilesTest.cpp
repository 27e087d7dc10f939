// The recorded hints the generator ships: named by box, level and scale,
// binary property lists, copied byte for byte with their device folders;
// anything else stops the build with its file named.

#include "resgen/HintFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

// Begins with "bplist00", the mark of a binary property list. What follows is plain text and still
// ships, so these tests rely on no more than the beginning being looked at.
constexpr const char* kHint = "bplist00 and the rest of a recorded hint";

std::set<std::string> namesOf(const resgen::GeneratedFiles& files) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : files) names.insert(name);
  return names;
}

// The key of a shipped file is its path below the hints folder. The same hint name at the top and
// in "5" therefore gives two entries, and neither replaces the other.
TEST(HintFiles, HintsAreShippedAsTheyAreWithTheirDeviceFolders) {
  TempDir hints;
  std::filesystem::create_directory(hints.file("5"));
  std::filesystem::create_directory(hints.file("tablet"));
  // Left empty: a folder without hints is neither a mistake nor an entry in `files`.
  std::filesystem::create_directory(hints.file("notes"));
  // The unnamed stream closes at the end of its statement, so the text is on disk before the
  // folder is read.
  std::ofstream(hints.file("hint_p00_l00_2.000000.dat")) << kHint;
  std::ofstream(hints.file("5/hint_p00_l00_2.000000.dat")) << kHint;
  std::ofstream(hints.file("tablet/hint_p16_l24_1.000000_candy.dat")) << kHint;
  resgen::GeneratedFiles files;
  std::vector<std::string> errors;
  ASSERT_TRUE(resgen::addHintFiles(hints.path(), files, errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(namesOf(files),
            (std::set<std::string>{"hint_p00_l00_2.000000.dat", "5/hint_p00_l00_2.000000.dat",
                                   "tablet/hint_p16_l24_1.000000_candy.dat"}));
  const std::vector<std::uint8_t>& bytes = files["hint_p00_l00_2.000000.dat"];
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kHint);
}

// Two digits for the box and the level, the scale as "%f" writes it, the
// candy's or the lamp's file marked before ".dat", and nothing around them.
TEST(HintFiles, OnlyHintNamesAreShipped) {
  // The edges of the pattern: 99 is accepted for box and level, as the name sets no upper limit,
  // and the scale may be zero or have several digits before the point, but has six after it.
  const std::set<std::string> accepted = {
      "hint_p00_l00_2.000000.dat",      "hint_p16_l24_1.000000.dat",
      "hint_p99_l99_10.500000.dat",     "hint_p01_l02_2.000000_candy.dat",
      "hint_p01_l02_2.000000_lamp.dat", "hint_p01_l02_0.000000.dat",
      "hint_p01_l02_12345.000000.dat"};
  // Most of these miss a good name by one detail: a digit too few or too many, no digit before the
  // point, a comma, two marks at once, a capital letter. The names that differ from an accepted
  // one only in case need a file system that tells case apart.
  const std::set<std::string> refused = {
      "hint_p0_l00_2.000000.dat",        "hint_p000_l00_2.000000.dat",
      "hint_p00_l0_2.000000.dat",        "hint_p00_l000_2.000000.dat",
      "hint_p00_l00_.000000.dat",        "hint_p00_l00_2.00000.dat",
      "hint_p00_l00_2.0000000.dat",      "hint_p00_l00_2.dat",
      "hint_p00_l00_2.000000_star.dat",  "hint_p00_l00_2.000000_candy_lamp.dat",
      "hint_p00_l00_2.000000.dat.bak",   "hint_p00_l00_2.000000.DAT",
      "Hint_p00_l00_2.000000.dat",       "xhint_p00_l00_2.000000.dat",
      "hint_pa0_l00_2.000000.dat",       "hint_p00_l00_-2.000000.dat",
      "hint_p00_l00_2,000000.dat",       "hint_p00_l00_2.000000_candy",
      "hint_p00_l00_2.000000_lamp.dat2", "notes.txt"};
  TempDir hints;
  for (const std::string& name : accepted) std::ofstream(hints.file(name)) << kHint;
  // The refused files hold a good hint too, so the name alone can be what is wrong with them.
  for (const std::string& name : refused) std::ofstream(hints.file(name)) << kHint;
  resgen::GeneratedFiles files;
  std::vector<std::string> errors;
  // The answer is false as soon as one file is refused, yet the good files are still in `files`; a
  // caller has to go by the answer, not by whether files were added.
  EXPECT_FALSE(resgen::addHintFiles(hints.path(), files, errors));
  EXPECT_EQ(namesOf(files), accepted);
  // Each refused file gives one message that starts with its full path. They are compared as sets
  // because a folder is listed in no fixed order.
  std::set<std::string> expected;
  for (const std::string& name : refused)
    expected.insert(hints.file(name) + ": not a hint file name (hint_pBB_lLL_S.dat)");
  EXPECT_EQ(std::set<std::string>(errors.begin(), errors.end()), expected);
}

TEST(HintFiles, AHintThatIsNoPropertyListIsAMistakeOfItsFile) {
  TempDir hints;
  std::filesystem::create_directory(hints.file("5"));
  // One character short of the "bplist00" mark, so the name is right and only the contents can be
  // refused.
  std::ofstream(hints.file("5/hint_p00_l00_2.000000.dat")) << "bplist0";
  resgen::GeneratedFiles files;
  std::vector<std::string> errors;
  EXPECT_FALSE(resgen::addHintFiles(hints.path(), files, errors));
  EXPECT_EQ(errors, (std::vector<std::string>{hints.file("5/hint_p00_l00_2.000000.dat") +
                                              ": not a binary property list"}));
  EXPECT_TRUE(files.empty());
}

}  // namespace
