#include "platform/PlistCodec.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/BinaryPlist.h"

namespace PlistCodec {

namespace {

// Property-list dates count from 2001-01-01 UTC.
constexpr double kSecondsFrom1970To2001 = 978307200.0;
constexpr int kMaxDepth = 64;
// Far more than the game keeps (a few thousand values); a binary file whose
// shared values would expand beyond this is not one the game wrote.
constexpr uint64_t kMaxValues = 1000000;

struct PlistDeleter {
  void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// libplist hands dates over as whole seconds from 2001 in 32 bits (1901 to
// 2069), converting without a range check.
constexpr double kFirstDate = std::numeric_limits<int32_t>::min();
constexpr double kLastDate = std::numeric_limits<int32_t>::max();

bool isRepresentableDate(double since2001) {
  return since2001 >= kFirstDate && since2001 <= kLastDate;  // false for NaN
}

// The date exactly as the file holds it (libplist keeps a 64-bit real), read
// from the node's own binary form, so that a date out of range is found
// before anything converts it.
std::optional<double> exactDate(plist_t n) {
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(n, &bytes, &length);
  std::optional<double> since2001 =
      bytes ? BinaryPlist(std::string_view(bytes, length)).topDate() : std::nullopt;
  std::free(bytes);
  return since2001;
}

// One value read from libplist: a value, an unusable one (kept out of the
// result, so that its key takes its default), or a shape the store never
// holds, which makes the whole list unreadable.
enum class Outcome { Value, Unusable, Refused };
struct Read {
  Outcome outcome;
  PlistValue value;
};

Read refused() { return {Outcome::Refused, {}}; }
Read value(PlistValue v) { return {Outcome::Value, std::move(v)}; }

Read fromNode(plist_t n, int depth);

Read fromArray(plist_t n, int depth) {
  PlistValue::Array items;
  const uint32_t count = plist_array_get_size(n);
  for (uint32_t i = 0; i < count; ++i) {
    Read item = fromNode(plist_array_get_item(n, i), depth + 1);
    if (item.outcome == Outcome::Refused) return refused();
    // An unusable item keeps its place and reads as the default.
    items.push_back(std::move(item.value));
  }
  return value(PlistValue(std::move(items)));
}

// Keys are read after the bytes were checked for keys with a NUL character,
// on which libplist would stop the program.
Read fromDictionary(plist_t n, int depth) {
  PlistValue::Dictionary dict;
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(n, &it);
  bool ok = true;
  for (;;) {
    char* key = nullptr;
    plist_t item = nullptr;
    plist_dict_next_item(n, it, &key, &item);
    if (item == nullptr) {
      std::free(key);
      break;
    }
    Read entry = fromNode(item, depth + 1);
    ok = entry.outcome != Outcome::Refused && key != nullptr;
    if (ok && entry.outcome == Outcome::Value) dict[key] = std::move(entry.value);
    std::free(key);
    if (!ok) break;
  }
  std::free(it);
  return ok ? value(PlistValue(std::move(dict))) : refused();
}

Read fromNode(plist_t n, int depth) {
  if (depth > kMaxDepth) return refused();
  switch (plist_get_node_type(n)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(n, &b);
      return value(PlistValue(b != 0));
    }
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(n, &u);
      return value(PlistValue(static_cast<int64_t>(u)));
    }
    case PLIST_REAL: {
      // Kept as read; the conversions read NaN, infinities and (as integers)
      // reals beyond the 64-bit integers as unusable.
      double d = 0;
      plist_get_real_val(n, &d);
      return value(PlistValue(d));
    }
    case PLIST_STRING: {
      // By its length: a NUL character inside is kept.
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(n, &length);
      return value(PlistValue(text ? std::string(text, length) : std::string()));
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* bytes = plist_get_data_ptr(n, &length);
      const auto* first = reinterpret_cast<const uint8_t*>(bytes);
      return value(
          PlistValue(bytes ? PlistValue::Bytes(first, first + length) : PlistValue::Bytes()));
    }
    case PLIST_DATE: {
      const std::optional<double> since2001 = exactDate(n);
      if (!since2001 || !isRepresentableDate(*since2001)) return {Outcome::Unusable, {}};
      return value(PlistValue::date(*since2001 + kSecondsFrom1970To2001));
    }
    case PLIST_ARRAY: return fromArray(n, depth);
    case PLIST_DICT: return fromDictionary(n, depth);
    default: return refused();
  }
}

// The depth of elements in XML text, counted without parsing it: comments,
// character data, processing instructions and declarations are skipped, an
// element with attributes counts as open even when it ends with "/>" (the
// conservative reading where two parsers could differ).
int xmlElementDepth(std::string_view xml, int limit) {
  auto skipPast = [&xml](size_t from, std::string_view end) {
    const size_t at = xml.find(end, from);
    return at == std::string_view::npos ? xml.size() : at + end.size();
  };
  int depth = 0;
  size_t i = xml.find('<');
  while (i < xml.size() && depth <= limit) {
    const std::string_view rest = xml.substr(i);
    if (rest.substr(0, 4) == "<!--") {
      i = skipPast(i, "-->");
    } else if (rest.substr(0, 9) == "<![CDATA[") {
      i = skipPast(i, "]]>");
    } else if (rest.substr(0, 2) == "<?") {
      i = skipPast(i, "?>");
    } else {
      const size_t end = skipPast(i, ">");
      const std::string_view tag = xml.substr(i, end - i);
      if (tag.substr(0, 2) == "</") {
        --depth;
      } else if (tag.substr(0, 2) != "<!" &&
                 (tag.size() < 2 || tag.substr(tag.size() - 2) != "/>" ||
                  tag.find_first_of("\"'") != std::string_view::npos)) {
        ++depth;
      }
      i = end;
    }
    i = xml.find('<', i);
  }
  return depth;
}

// Why libplist must not be handed the bytes ("" when it may).
std::string structureProblem(std::string_view bytes) {
  if (BinaryPlist::isBinary(bytes)) return BinaryPlist(bytes).check(kMaxDepth, kMaxValues);
  // XML cannot hold a NUL character; libplist would take one into a key.
  if (bytes.find('\0') != std::string_view::npos) return "a NUL character in XML";
  // Around the values: the <plist> element, and the leaf elements below the
  // deepest containers.
  if (xmlElementDepth(bytes, kMaxDepth + 2) > kMaxDepth + 2) {
    return "values nest deeper than " + std::to_string(kMaxDepth) + " levels";
  }
  return "";
}

plist_t toNode(const PlistValue& v) {
  using T = PlistValue::Type;
  switch (v.type()) {
    case T::None: return plist_new_string("");
    case T::Integer: return plist_new_uint(static_cast<uint64_t>(v.asInteger()));
    case T::Real: return plist_new_real(v.heldReal());
    case T::Boolean: return plist_new_bool(v.asBoolean() ? 1 : 0);
    case T::String: return plist_new_string(v.asString().c_str());
    case T::Data: {
      const PlistValue::Bytes& b = v.asData();
      return plist_new_data(reinterpret_cast<const char*>(b.data()), b.size());
    }
    case T::Date: {
      // The game's dates lie well within what libplist takes.
      double since2001 = v.asDate() - kSecondsFrom1970To2001;
      if (!isRepresentableDate(since2001)) {
        since2001 = std::isnan(since2001) ? 0 : std::clamp(since2001, kFirstDate, kLastDate);
      }
      const auto sec = static_cast<int32_t>(since2001);
      return plist_new_date(sec, static_cast<int32_t>((since2001 - sec) * 1e6));
    }
    case T::Array: {
      plist_t a = plist_new_array();
      for (const PlistValue& item : v.asArray()) plist_array_append_item(a, toNode(item));
      return a;
    }
    case T::Dictionary: {
      plist_t d = plist_new_dict();
      for (const auto& [key, item] : v.asDictionary()) {
        plist_dict_set_item(d, key.c_str(), toNode(item));
      }
      return d;
    }
  }
  return plist_new_string("");
}

}  // namespace

std::string toXml(const PlistValue& value) {
  PlistPtr root(toNode(value));
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(root.get(), &xml, &length);
  std::string out(xml ? xml : "", length);
  std::free(xml);
  return out;
}

std::optional<PlistValue> parse(const std::string& bytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<PlistValue> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.empty()) {
    return fail("the file is empty");
  }
  if (bytes.size() > UINT32_MAX) {
    return fail("the file is too large");
  }
  const std::string problem = structureProblem(bytes);
  if (!problem.empty()) {
    return fail(problem);
  }
  plist_t raw = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
  PlistPtr root(raw);
  if (!root) {
    return fail("not a complete property list");
  }
  Read top = fromNode(root.get(), 0);
  if (top.outcome != Outcome::Value) {
    return fail("unsupported or too deeply nested values");
  }
  return std::move(top.value);
}

}  // namespace PlistCodec
