/*
 * Checks base64 decoding, both alone and as the inverse of the encoder, and the turning of
 * identifiers into file names.
 */
#include "tillerkit/base/DataAdditions.h"

#include <gtest/gtest.h>

#include "tillerkit/base/MathHelpers.h"

namespace {

// Building the string from iterators keeps zero bytes, which the round trip over all 256 values
// needs.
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
  // The step is 78 because each inserted break moves the rest by two. The 344 encoded characters
  // get four breaks, one after every 76.
  for (size_t at = 76; at < encoded.size(); at += 78) encoded.insert(at, "\r\n");
  EXPECT_EQ(decoded(encoded), all);
}

// Identifiers from outside become names that stay in their folder.
TEST(DataAdditions, SafeFileNamesKeepPlainIdentifiersAndHexTheRest) {
  // One foreign character turns the whole identifier into x and two hex digits per byte, plain
  // letters included: "a b" gives 61, 20, 62. Up to 64 characters are kept, and 65 give an empty
  // name.
  const std::pair<std::string, std::string> cases[] = {
      {"1000000000002", "1000000000002"},
      {"abc_DEF-9", "abc_DEF-9"},
      {"../x", "x2e2e2f78"},
      {"a b", "x612062"},
      {".", "x2e"},
      {"", ""},
      {std::string(64, 'a'), std::string(64, 'a')},
      {std::string(65, 'a'), ""},
  };
  for (const auto& [identifier, name] : cases)
    EXPECT_EQ(safeFileName(identifier), name) << identifier;
}

}  // namespace
