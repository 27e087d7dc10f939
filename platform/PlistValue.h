#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A property-list value: what the preferences and the cloud store keep.
// Integers are 64-bit, reals 64-bit; a date is seconds since 1970-01-01 UTC.
// A value that holds nothing (a key never written) reads as 0, 0.0, false,
// "" or empty, as the platform store reads missing keys.
class PlistValue {
public:
  enum class Type { None, Integer, Real, Boolean, String, Data, Date, Array, Dictionary };

  using Bytes = std::vector<uint8_t>;
  using Array = std::vector<PlistValue>;
  using Dictionary = std::map<std::string, PlistValue>;

  struct DateValue {
    double secondsSince1970 = 0;
    bool operator==(const DateValue&) const = default;
  };

  PlistValue() = default;
  PlistValue(int v) : v_(static_cast<int64_t>(v)) {}
  PlistValue(int64_t v) : v_(v) {}
  PlistValue(double v) : v_(v) {}
  PlistValue(float v) : v_(static_cast<double>(v)) {}
  PlistValue(bool v) : v_(v) {}
  PlistValue(const char* v) : v_(std::string(v)) {}
  PlistValue(std::string v) : v_(std::move(v)) {}
  PlistValue(Bytes v) : v_(std::move(v)) {}
  PlistValue(DateValue v) : v_(v) {}
  PlistValue(Array v) : v_(std::move(v)) {}
  PlistValue(Dictionary v) : v_(std::move(v)) {}

  static PlistValue date(double secondsSince1970) {
    return PlistValue(DateValue{secondsSince1970});
  }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNone() const { return type() == Type::None; }
  bool isNumber() const;

  // Conversions as the platform store makes them: numbers and booleans convert
  // among themselves, a string holding a number reads as that number, anything
  // else reads as 0. A real that is NaN or infinite, or beyond the 64-bit
  // integers when read as one, is unusable and reads as 0 too.
  int64_t asInteger() const;
  double asReal() const;
  bool asBoolean() const;
  // The real as held, NaN and infinities included (for writing it back);
  // 0 for other kinds.
  double heldReal() const;
  // The integer a number holds (a real without its fraction, a boolean as 0
  // or 1); nothing for other kinds and for unusable reals.
  std::optional<int64_t> integerValue() const;
  // The string held, or "" for any other kind.
  const std::string& asString() const;
  const Bytes& asData() const;
  double asDate() const;
  const Array& asArray() const;
  const Dictionary& asDictionary() const;

  // Dictionary look-up; a None value when absent or not a dictionary.
  const PlistValue& operator[](const std::string& key) const;

  bool operator==(const PlistValue& other) const = default;

private:
  std::variant<std::monostate, int64_t, double, bool, std::string, Bytes, DateValue, Array,
               Dictionary>
      v_;
};
