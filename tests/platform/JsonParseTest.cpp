#include "platform/JsonParse.h"

#include <gtest/gtest.h>

#include <string>

#include "support/SmallStack.h"

namespace {

std::string nested(int levels, const std::string& inner = "") {
  return std::string(levels, '[') + inner + std::string(levels, ']');
}

// Nesting is refused before a tree is built, so even a reply of a hundred
// thousand levels costs no stack; what is within the limit reads as usual.
TEST(JsonParse, NestingDeeperThanTheLimitIsRefusedBeforeAnyTreeIsBuilt) {
  struct Case {
    const char* name;
    std::string text;
    bool read;
  };
  const Case cases[] = {
      {"64 levels", nested(kMaxJsonDepth, "1"), true},
      {"65 levels", nested(kMaxJsonDepth + 1, "1"), false},
      {"65 levels of objects",
       [] {
         std::string text;
         for (int i = 0; i <= kMaxJsonDepth; ++i) text += R"({"a":)";
         return text + "1" + std::string(kMaxJsonDepth + 1, '}');
       }(),
       false},
      {"100000 levels", nested(100000), false},
      {"100000 levels, never closed", std::string(100000, '['), false},
      {"side by side", "[" + nested(40) + "," + nested(40) + "]", true},
      {"not JSON", "<html>", false},
      {"trailing text", "{} x", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runWithSmallStack([&] { EXPECT_EQ(parseJson(c.text).has_value(), c.read); });
  }
  EXPECT_EQ(parseJson(R"({"a": [1, "b"]})"), nlohmann::json::parse(R"({"a": [1, "b"]})"));
}

}  // namespace
