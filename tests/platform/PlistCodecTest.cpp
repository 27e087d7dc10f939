#include "platform/PlistCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(PlistCodec, EveryKindSurvivesARoundTrip) {
  PlistValue::Dictionary inner{{"n", PlistValue(int64_t{5000000000})}, {"neg", PlistValue(-1)}};
  PlistValue::Dictionary root{
      {"int", PlistValue(42)},
      {"real", PlistValue(0.1)},
      {"float", PlistValue(0.25f)},
      {"yes", PlistValue(true)},
      {"text", PlistValue("\xd0\x9f\xd1\x80\xd0\xb8 <&> \"q\"")},
      {"data", PlistValue(PlistValue::Bytes{0, 1, 255})},
      {"date", PlistValue::date(1765692000.0)},
      {"list", PlistValue(PlistValue::Array{PlistValue(1), PlistValue("two"), PlistValue(inner)})},
  };
  auto back = PlistCodec::parse(PlistCodec::toXml(PlistValue(root)));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, PlistValue(root));
}

TEST(PlistCodec, BrokenInputIsRefusedWithAReason) {
  const std::string good = PlistCodec::toXml(PlistValue(PlistValue::Dictionary{{"a", PlistValue(1)}}));
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "<array>";
  for (int i = 0; i < 100; ++i) deep += "</array>";
  const std::string cases[] = {
      "",
      good.substr(0, good.size() / 2),
      "not a plist at all",
      "<?xml version=\"1.0\"?><plist version=\"1.0\">" + deep + "</plist>",
  };
  for (const std::string& bytes : cases) {
    std::string error;
    EXPECT_FALSE(PlistCodec::parse(bytes, &error)) << bytes.substr(0, 40);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
