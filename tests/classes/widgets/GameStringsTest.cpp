#include "classes/widgets/GameStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A table's format is filled with texts in order; nothing in it is read as a
// printf format, so a translated text cannot ask for values it is not given.
TEST(GameStrings, FormatsAreFilledInOrderAndNeverReadAsPrintfFormats) {
  const struct {
    const char* format;
    std::vector<std::string> values;
    const char* filled;
  } cases[] = {
      {"%d of %d found", {"3", "21"}, "3 of 21 found"},
      {"Version %@ (%@)", {"1.0 (7)", "Mar  1 2024"}, "Version 1.0 (7) (Mar  1 2024)"},
      {"Season %@", {"2"}, "Season 2"},
      {"%i%% done", {"50"}, "50% done"},
      {"%s %n %x %d", {"1"}, "%s %n %x 1"},
      {"%d and %d", {"1"}, "1 and "},
      {"no values", {"1", "2"}, "no values"},
      {"100%", {}, "100%"},
      {"%@", {"%d"}, "%d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fillFormat(c.format, c.values), c.filled) << c.format;
  }
}

}  // namespace
