/*
 * Converts property-list values to JSON and back by recursing through arrays and dictionaries. The
 * two plistToJson overloads call each other for nested dictionaries, while jsonToPlist picks the
 * kind from the JSON type alone. jsonText is the separate last step that turns the result into
 * text.
 */
#include "platform/PlistJson.h"

#include <nlohmann/json.hpp>

namespace {

std::string hexDigits(const PlistValue::Bytes& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    // High half first: the byte 0x3f gives "3f".
    text += kDigits[b >> 4];
    text += kDigits[b & 0xf];
  }
  return text;
}

}  // namespace

nlohmann::json plistToJson(const PlistValue& value) {
  switch (value.type()) {
    case PlistValue::Type::None: return nullptr;
    case PlistValue::Type::Integer: return value.asInteger();
    // asReal turns NaN and infinities into 0, so the JSON number is finite.
    case PlistValue::Type::Real: return value.asReal();
    case PlistValue::Type::Boolean: return value.asBoolean();
    case PlistValue::Type::String: return value.asString();
    case PlistValue::Type::Data: return hexDigits(value.asData());
    case PlistValue::Type::Date: return value.asDate();
    case PlistValue::Type::Array: {
      nlohmann::json array = nlohmann::json::array();
      for (const PlistValue& item : value.asArray()) array.push_back(plistToJson(item));
      return array;
    }
    case PlistValue::Type::Dictionary: return plistToJson(value.asDictionary());
  }
  return nullptr;
}

nlohmann::json plistToJson(const PlistValue::Dictionary& dictionary) {
  // Starting from an explicit object makes an empty dictionary come out as {} instead of null.
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, item] : dictionary) object[key] = plistToJson(item);
  return object;
}

PlistValue jsonToPlist(const nlohmann::json& value) {
  if (value.is_boolean()) return PlistValue(value.get<bool>());
  // Must precede is_number, which is true for integers as well: 3 would otherwise come back as the
  // real 3.0.
  if (value.is_number_integer()) return PlistValue(value.get<int64_t>());
  if (value.is_number()) return PlistValue(value.get<double>());
  if (value.is_string()) return PlistValue(value.get<std::string>());
  if (value.is_array()) {
    PlistValue::Array array;
    for (const nlohmann::json& item : value) array.push_back(jsonToPlist(item));
    return PlistValue(std::move(array));
  }
  if (value.is_object()) {
    PlistValue::Dictionary dictionary;
    for (auto it = value.begin(); it != value.end(); ++it) {
      dictionary[it.key()] = jsonToPlist(it.value());
    }
    return PlistValue(std::move(dictionary));
  }
  // JSON null ends here and becomes a None value, the reverse of the None case above.
  return PlistValue();
}

std::string jsonText(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
