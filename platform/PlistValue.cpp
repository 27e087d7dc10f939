/*
 * Reads a variant-held value as whatever kind the caller asks for, giving a neutral result where
 * the kinds do not match. type() is the variant's index cast to the enum, so both lists must keep
 * the same order. Boolean and integer reads build on the number conversions.
 */
#include "platform/PlistValue.h"

#include <cmath>
#include <cstdlib>

namespace {

// Accessors return references, so their fallbacks must be objects that outlive the call.
const std::string kEmptyString;
const PlistValue::Bytes kEmptyBytes;
const PlistValue::Array kEmptyArray;
const PlistValue::Dictionary kEmptyDictionary;
const PlistValue kNone;

}  // namespace

bool PlistValue::isNumber() const {
  Type t = type();
  return t == Type::Integer || t == Type::Real || t == Type::Boolean;
}

std::optional<int64_t> PlistValue::integerValue() const {
  switch (type()) {
    case Type::Integer: return std::get<int64_t>(v_);
    case Type::Real: {
      // -2^63 is an integer, 2^63 is not; the comparisons fail for NaN.
      const double d = std::get<double>(v_);
      constexpr double kLimit = 9223372036854775808.0;
      if (!(d >= -kLimit && d < kLimit)) return std::nullopt;
      // Drops the fraction towards zero: 2.7 gives 2 and -2.7 gives -2.
      return static_cast<int64_t>(d);
    }
    case Type::Boolean: return std::get<bool>(v_) ? 1 : 0;
    default: return std::nullopt;
  }
}

int64_t PlistValue::asInteger() const {
  if (type() == Type::String) {
    // Reads the leading digits and ignores the rest: "12abc" gives 12, "abc" gives 0.
    return std::strtoll(std::get<std::string>(v_).c_str(), nullptr, 10);
  }
  return integerValue().value_or(0);
}

double PlistValue::asReal() const {
  double d = 0.0;
  switch (type()) {
    case Type::Integer: return static_cast<double>(std::get<int64_t>(v_));
    case Type::Boolean: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Real: d = std::get<double>(v_); break;
    case Type::String: d = std::strtod(std::get<std::string>(v_).c_str(), nullptr); break;
    default: break;
  }
  // Strings need this check too, since strtod turns "inf" or "1e999" into infinity.
  return std::isfinite(d) ? d : 0.0;
}

double PlistValue::heldReal() const { return type() == Type::Real ? std::get<double>(v_) : 0.0; }

bool PlistValue::asBoolean() const {
  if (type() == Type::String) {
    // As the platform reads "YES", "true" or a non-zero number.
    const std::string& s = std::get<std::string>(v_);
    // Other strings go through the integer reading, so "2" is true but "0.5" is false, although
    // the real 0.5 is true.
    return s == "YES" || s == "yes" || s == "true" || asInteger() != 0;
  }
  return asReal() != 0.0;
}

const std::string& PlistValue::asString() const {
  return type() == Type::String ? std::get<std::string>(v_) : kEmptyString;
}

const PlistValue::Bytes& PlistValue::asData() const {
  return type() == Type::Data ? std::get<Bytes>(v_) : kEmptyBytes;
}

double PlistValue::asDate() const {
  return type() == Type::Date ? std::get<DateValue>(v_).secondsSince1970 : 0.0;
}

const PlistValue::Array& PlistValue::asArray() const {
  return type() == Type::Array ? std::get<Array>(v_) : kEmptyArray;
}

const PlistValue::Dictionary& PlistValue::asDictionary() const {
  return type() == Type::Dictionary ? std::get<Dictionary>(v_) : kEmptyDictionary;
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
  const Dictionary& d = asDictionary();
  auto it = d.find(key);
  // Returning None instead of failing lets look-ups be chained: value["a"]["b"] is None when "a"
  // is absent. Nothing is inserted.
  return it == d.end() ? kNone : it->second;
}
