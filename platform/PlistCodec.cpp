#include "platform/PlistCodec.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

namespace PlistCodec {

namespace {

// Property-list dates count from 2001-01-01 UTC.
constexpr double kSecondsFrom1970To2001 = 978307200.0;
constexpr int kMaxDepth = 64;

struct PlistDeleter {
  void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

plist_t toNode(const PlistValue& v) {
  using T = PlistValue::Type;
  switch (v.type()) {
    case T::None:
      return plist_new_string("");
    case T::Integer:
      return plist_new_uint(static_cast<uint64_t>(v.asInteger()));
    case T::Real:
      return plist_new_real(v.asReal());
    case T::Boolean:
      return plist_new_bool(v.asBoolean() ? 1 : 0);
    case T::String:
      return plist_new_string(v.asString().c_str());
    case T::Data: {
      const PlistValue::Bytes& b = v.asData();
      return plist_new_data(reinterpret_cast<const char*>(b.data()), b.size());
    }
    case T::Date: {
      double since2001 = v.asDate() - kSecondsFrom1970To2001;
      auto sec = static_cast<int32_t>(since2001);
      auto usec = static_cast<int32_t>((since2001 - sec) * 1e6);
      return plist_new_date(sec, usec);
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

std::optional<PlistValue> fromNode(plist_t n, int depth) {
  if (depth > kMaxDepth) {
    return std::nullopt;
  }
  switch (plist_get_node_type(n)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(n, &b);
      return PlistValue(b != 0);
    }
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(n, &u);
      return PlistValue(static_cast<int64_t>(u));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(n, &d);
      return PlistValue(d);
    }
    case PLIST_STRING: {
      char* s = nullptr;
      plist_get_string_val(n, &s);
      std::string text = s ? s : "";
      std::free(s);
      return PlistValue(std::move(text));
    }
    case PLIST_DATA: {
      char* bytes = nullptr;
      uint64_t len = 0;
      plist_get_data_val(n, &bytes, &len);
      PlistValue::Bytes data(bytes, bytes + len);
      std::free(bytes);
      return PlistValue(std::move(data));
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(n, &sec, &usec);
      return PlistValue::date(sec + usec / 1e6 + kSecondsFrom1970To2001);
    }
    case PLIST_ARRAY: {
      PlistValue::Array items;
      uint32_t count = plist_array_get_size(n);
      for (uint32_t i = 0; i < count; ++i) {
        auto item = fromNode(plist_array_get_item(n, i), depth + 1);
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
      }
      return PlistValue(std::move(items));
    }
    case PLIST_DICT: {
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
        auto value = fromNode(item, depth + 1);
        if (value && key) {
          dict[key] = std::move(*value);
        } else {
          ok = false;
        }
        std::free(key);
        if (!ok) break;
      }
      std::free(it);
      if (!ok) return std::nullopt;
      return PlistValue(std::move(dict));
    }
    default:
      return std::nullopt;
  }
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
  auto fail = [&](const char* why) -> std::optional<PlistValue> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.empty()) {
    return fail("the file is empty");
  }
  if (bytes.size() > UINT32_MAX) {
    return fail("the file is too large");
  }
  plist_t raw = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
  PlistPtr root(raw);
  if (!root) {
    return fail("not a complete property list");
  }
  auto value = fromNode(root.get(), 0);
  if (!value) {
    return fail("unsupported or too deeply nested values");
  }
  return value;
}

}  // namespace PlistCodec
