#include "platform/PlistCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// --- Binary property lists, object by object ---

std::string bigEndian(uint64_t value, int size) {
  std::string out;
  for (int i = size - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i) & 0xff);
  return out;
}

std::string marker(int type, size_t count) {
  if (count < 15) return std::string(1, static_cast<char>(type << 4 | static_cast<int>(count)));
  return std::string(1, static_cast<char>(type << 4 | 0xf)) + "\x13" + bigEndian(count, 8);
}

// Objects refer to one another by index, in 4 bytes.
std::string refs(const std::vector<uint64_t>& indexes) {
  std::string out;
  for (uint64_t i : indexes) out += bigEndian(i, 4);
  return out;
}

std::string ascii(const std::string& text) { return marker(0x5, text.size()) + text; }
std::string utf16(const std::u16string& text) {
  std::string out = marker(0x6, text.size());
  for (char16_t unit : text) out += bigEndian(unit, 2);
  return out;
}
std::string array(const std::vector<uint64_t>& items) {
  return marker(0xA, items.size()) + refs(items);
}
std::string dictionary(const std::vector<uint64_t>& keys, const std::vector<uint64_t>& values) {
  return marker(0xD, keys.size()) + refs(keys) + refs(values);
}
std::string realBits(int markerByte, double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return std::string(1, static_cast<char>(markerByte)) + bigEndian(bits, 8);
}
std::string real(double value) { return realBits(0x23, value); }
std::string date(double since2001) { return realBits(0x33, since2001); }

// The file of the objects; the first is the top.
std::string binaryPlist(const std::vector<std::string>& objects) {
  std::string out = "bplist00";
  std::string table;
  for (const std::string& object : objects) {
    table += bigEndian(out.size(), 4);
    out += object;
  }
  const size_t tableStart = out.size();
  return out + table + std::string(6, '\0') + "\x04\x04" + bigEndian(objects.size(), 8) +
         bigEndian(0, 8) + bigEndian(tableStart, 8);
}

// {"v": value}
std::string binaryWithValue(const std::string& value) {
  return binaryPlist({dictionary({1}, {2}), ascii("v"), value});
}

std::string xmlWithValue(const std::string& element) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>v</key>" + element +
         "</dict></plist>";
}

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
  const std::string good =
      PlistCodec::toXml(PlistValue(PlistValue::Dictionary{{"a", PlistValue(1)}}));
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "<array>";
  for (int i = 0; i < 100; ++i) deep += "</array>";
  const std::string cases[] = {
      "",
      good.substr(0, good.size() / 2),
      "not a plist at all",
      "<?xml version=\"1.0\"?><plist version=\"1.0\">" + deep + "</plist>",
      binaryPlist({array({0})}),  // an array holding itself
      binaryPlist({array({1})}),  // a reference past the last object
  };
  for (const std::string& bytes : cases) {
    std::string error;
    EXPECT_FALSE(PlistCodec::parse(bytes, &error)) << bytes.substr(0, 40);
    EXPECT_FALSE(error.empty());
  }
}

// A key with a NUL character would stop the program inside libplist (or
// lose the rest of the key); the file is refused as unreadable. A string
// keeps every character libplist reads, NUL included.
TEST(PlistCodec, KeysWithANulCharacterAreRefusedAndStringsKeepTheirLength) {
  const std::string refused[] = {
      binaryPlist({dictionary({1}, {2}), ascii(std::string("a\0b", 3)), ascii("x")}),
      binaryPlist({dictionary({1}, {2}), utf16(std::u16string(u"\u00e9a\0b", 4)), ascii("x")}),
      xmlWithValue("<string>x</string>")
          .insert(std::string_view("<?xml version=\"1.0\"?>").size(), 1, '\0'),
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a" + std::string(1, '\0') +
          "b</key><string>x</string></dict></plist>",
  };
  for (const std::string& bytes : refused) {
    std::string error;
    EXPECT_FALSE(PlistCodec::parse(bytes, &error)) << testing::PrintToString(bytes);
    EXPECT_NE(error.find("NUL"), std::string::npos) << error;
  }
  const std::optional<PlistValue> value =
      PlistCodec::parse(binaryWithValue(utf16(std::u16string(u"\u00e9x\0y", 4))));
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["v"], PlistValue(std::string("\xc3\xa9x\0y", 5)));
}

// libplist's readers recurse once per level and copy shared values once per
// reference: such files are refused before libplist reads them.
TEST(PlistCodec, DeepOrExplodingFilesAreRefusedWithoutReadingThem) {
  constexpr int kLevels = 300000;
  std::vector<std::string> chain;
  for (uint64_t i = 0; i < kLevels; ++i) chain.push_back(array({i + 1}));
  chain.push_back(array({}));
  // 24 levels, each an array holding the next one twice: 2^24 values once copied.
  std::vector<std::string> doubling;
  for (uint64_t i = 0; i < 24; ++i) doubling.push_back(array({i + 1, i + 1}));
  doubling.push_back(ascii("leaf"));
  std::string xml;
  for (int i = 0; i < kLevels; ++i) xml += "<array>";
  const std::string cases[] = {
      binaryPlist(chain),
      binaryPlist(doubling),
      "<?xml version=\"1.0\"?><plist version=\"1.0\">" + xml,
      "<plist><!-- <array/> --><dict>" + xml,
  };
  for (const std::string& bytes : cases) {
    std::string error;
    EXPECT_FALSE(PlistCodec::parse(bytes, &error));
    EXPECT_FALSE(error.empty());
  }
  // A value shared a few times, 64 levels down, is fine.
  std::vector<std::string> shared;
  for (uint64_t i = 0; i < 64; ++i) shared.push_back(array({i + 1, 64}));
  shared.push_back(ascii("leaf"));
  EXPECT_TRUE(PlistCodec::parse(binaryPlist(shared)));
}

// Reals that are not numbers, or too large for an integer, read as 0; a date
// outside what the format can hand over leaves its key out (it takes its
// default). Good dates keep their fraction, before 2001 too.
TEST(PlistCodec, OutOfRangeNumbersAndDatesAreUnusable) {
  constexpr double k2001 = 978307200.0;
  const struct {
    std::string bytes;
    bool present;
    int64_t integer;
    double real;
    double date;
  } cases[] = {
      {xmlWithValue("<real>1e300</real>"), true, 0, 1e300, 0},
      {xmlWithValue("<real>-1e300</real>"), true, 0, -1e300, 0},
      {xmlWithValue("<real>nan</real>"), true, 0, 0, 0},
      {binaryWithValue(real(std::numeric_limits<double>::infinity())), true, 0, 0, 0},
      {binaryWithValue(real(9223372036854775808.0)), true, 0, 9223372036854775808.0, 0},
      {binaryWithValue(real(-9223372036854775808.0)), true, INT64_MIN, -9223372036854775808.0, 0},
      {xmlWithValue("<real>-2.5</real>"), true, -2, -2.5, 0},
      {xmlWithValue("<date>9999-01-01T00:00:00Z</date>"), false, 0, 0, 0},
      {xmlWithValue("<date>1800-01-01T00:00:00Z</date>"), false, 0, 0, 0},
      {binaryWithValue(date(1e300)), false, 0, 0, 0},
      {binaryWithValue(date(std::nan(""))), false, 0, 0, 0},
      {binaryWithValue(date(-1000.5)), true, 0, 0, k2001 - 1000.5},
      {xmlWithValue("<date>2024-03-01T12:00:00Z</date>"), true, 0, 0, 1709294400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const std::optional<PlistValue> value = PlistCodec::parse(c.bytes);
    ASSERT_TRUE(value);
    const PlistValue& v = (*value)["v"];
    EXPECT_EQ(!v.isNone(), c.present);
    EXPECT_EQ(v.asInteger(), c.integer);
    EXPECT_EQ(v.asReal(), c.real);
    EXPECT_EQ(v.asDate(), c.date);
  }
}

}  // namespace
