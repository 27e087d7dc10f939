#include "platform/PlistJson.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Preferences and server answers may hold strings that are not UTF-8; the
// JSON records written from them must not stop the program.
TEST(PlistJson, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
  const PlistValue::Dictionary values{{"name\xA1", PlistValue("a\xA1z")}};
  EXPECT_EQ(jsonText(plistToJson(values)), "{\"name\xEF\xBF\xBD\":\"a\xEF\xBF\xBDz\"}");
}

}  // namespace
