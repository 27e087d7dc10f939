#include "tillerkit/base/DataAdditions.h"

#include <gtest/gtest.h>

#include "tillerkit/base/MathHelpers.h"

namespace {

std::string decoded(std::string_view text) {
  std::vector<uint8_t> bytes = base64DataFromString(text);
  return std::string(bytes.begin(), bytes.end());
}

TEST(DataAdditions, Base64DecodingSkipsForeignBytesAndStopsAtPadding) {
  const std::pair<const char*, const char*> cases[] = {
      {"TWFu", "Man"},   {"TWE=", "Ma"}, {"TQ==", "M"}, {"TW\r\nFu\n TWE=", "ManMa"},
      {"TWFuTQ", "Man"},  // an incomplete group without "=" is dropped
      {"TQ==TWFu", "M"},  // nothing after the first "="
      {"T=", ""},         // a lone value adds nothing
      {"", ""},
  };
  for (const auto& [text, bytes] : cases) {
    EXPECT_EQ(decoded(text), bytes) << text;
  }
}

TEST(DataAdditions, Base64DecodingUndoesEncodingWithLineBreaks) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  std::string encoded = base64EncodeData(all);
  for (size_t at = 76; at < encoded.size(); at += 78) encoded.insert(at, "\r\n");
  EXPECT_EQ(decoded(encoded), all);
}

}  // namespace
