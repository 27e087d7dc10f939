/*
 * Measures a binary property list by following its offsets and references, without making its
 * values. Both check() and topDate() first fill the layout fields from the trailer, and the later
 * lookups rely on them. check() then walks down from the top object: visit() and visitChildren()
 * call each other along the references and keep each object's height and value count in visits_,
 * so a shared object is walked once. The first problem found ends the walk and is returned as
 * text.
 */
#include "platform/BinaryPlist.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kMagic = "bplist00";
constexpr size_t kTrailerSize = 32;

// The high half of an object's marker.
constexpr uint8_t kDate = 0x3;
constexpr uint8_t kData = 0x4;
constexpr uint8_t kAsciiString = 0x5;
constexpr uint8_t kUtf16String = 0x6;
constexpr uint8_t kArray = 0xA;
constexpr uint8_t kSet = 0xC;
constexpr uint8_t kDictionary = 0xD;

// For these types the marker's low half is a length, with 15 meaning that the length follows. For
// others, such as a date, objectAt() must not look for one.
bool hasCount(uint8_t type) {
  return type == kData || type == kAsciiString || type == kUtf16String || type == kArray ||
         type == kSet || type == kDictionary;
}

bool isContainer(uint8_t type) { return type == kArray || type == kSet || type == kDictionary; }

}  // namespace

bool BinaryPlist::isBinary(std::string_view bytes) {
  return bytes.substr(0, kMagic.size()) == kMagic;
}

std::optional<uint64_t> BinaryPlist::readNumber(size_t at, size_t size) const {
  // Subtracting from the file size, after checking that it is large enough, avoids the overflow
  // that at + size could have with a huge offset.
  if (size > sizeof(uint64_t) || size > bytes_.size() || at > bytes_.size() - size) {
    return std::nullopt;
  }
  uint64_t value = 0;
  // The highest byte comes first: 01 02 gives 1 * 256 + 2 = 258.
  for (size_t i = 0; i < size; ++i) value = value << 8 | static_cast<uint8_t>(bytes_[at + i]);
  return value;
}

bool BinaryPlist::readTrailer() {
  if (!isBinary(bytes_) || bytes_.size() < kMagic.size() + kTrailerSize) return false;
  const size_t trailer = bytes_.size() - kTrailerSize;
  offsetSize_ = static_cast<uint8_t>(bytes_[trailer + 6]);
  referenceSize_ = static_cast<uint8_t>(bytes_[trailer + 7]);
  objectCount_ = *readNumber(trailer + 8, 8);
  topObject_ = *readNumber(trailer + 16, 8);
  const uint64_t table = *readNumber(trailer + 24, 8);
  if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8 ||
      table < kMagic.size() || table > trailer) {
    return false;
  }
  offsetTable_ = static_cast<size_t>(table);
  // Dividing keeps a huge object count from overflowing. With 10 bytes between table and trailer
  // and 2-byte offsets, at most 5 objects fit.
  return objectCount_ >= 1 && topObject_ < objectCount_ &&
         objectCount_ <= (trailer - offsetTable_) / offsetSize_;
}

std::optional<BinaryPlist::Object> BinaryPlist::objectAt(uint64_t index) const {
  const std::optional<uint64_t> offset =
      readNumber(offsetTable_ + index * offsetSize_, offsetSize_);
  // Objects lie between the magic and the offset table. As the trailer follows the table, the byte
  // after the marker can be read too.
  if (!offset || *offset < kMagic.size() || *offset >= offsetTable_) return std::nullopt;
  const auto at = static_cast<size_t>(*offset);
  const auto marker = static_cast<uint8_t>(bytes_[at]);
  Object object{static_cast<uint8_t>(marker >> 4), static_cast<uint64_t>(marker & 0xF), at + 1};
  if (!hasCount(object.type) || object.count != 0xF) return object;
  // A count of 15 or more follows as an integer object of 1, 2, 4 or 8 bytes.
  const auto countMarker = static_cast<uint8_t>(bytes_[at + 1]);
  // The low half is a power of two. For an array, AF 10 14 gives a size of 1, a count of 20 and a
  // payload 3 bytes after the marker. Sizes above 8 are refused by readNumber().
  const size_t countSize = size_t{1} << (countMarker & 0xF);
  const std::optional<uint64_t> count = readNumber(at + 2, countSize);
  if (countMarker >> 4 != 0x1 || !count) return std::nullopt;
  object.count = *count;
  object.payload = at + 2 + countSize;
  return object;
}

std::optional<uint64_t> BinaryPlist::reference(const Object& container, uint64_t i) const {
  return readNumber(container.payload + i * referenceSize_, referenceSize_);
}

bool BinaryPlist::keyHoldsNul(uint64_t index) const {
  const std::optional<Object> key = index < objectCount_ ? objectAt(index) : std::nullopt;
  if (!key || (key->type != kAsciiString && key->type != kUtf16String)) return false;
  const uint64_t unit = key->type == kUtf16String ? 2 : 1;
  if (key->payload > offsetTable_ || key->count > (offsetTable_ - key->payload) / unit) {
    return false;  // libplist refuses it
  }
  const std::string_view text = bytes_.substr(key->payload, key->count * unit);
  for (size_t i = 0; i < text.size(); i += unit) {
    // Steps by whole units, so in UTF-16 the zeros of 01 00 00 41 belong to two characters and are
    // no NUL. The explicit length is needed because a plain literal would end at its first zero.
    if (text.compare(i, unit, std::string_view("\0\0", unit)) == 0) return true;
  }
  return false;
}

std::string BinaryPlist::check(int maxDepth, uint64_t maxValues) {
  if (!readTrailer()) return "a broken binary property list";
  maxDepth_ = maxDepth;
  maxValues_ = maxValues;
  visits_.assign(static_cast<size_t>(objectCount_), Visit{});
  return visit(topObject_, 0);
}

std::string BinaryPlist::visit(uint64_t index, int depth) {
  if (depth > maxDepth_) return "values nest deeper than " + std::to_string(maxDepth_) + " levels";
  if (index >= objectCount_) return "a reference to an object that does not exist";
  if (visits_[index].inProgress) return "a container holds itself";
  if (visits_[index].height == 0) {
    const std::optional<Object> object = objectAt(index);
    if (!object) return "an object outside the file";
    if (isContainer(object->type)) {
      // Set before the children are walked: if A holds B and B holds A, the second arrival at A
      // finds the mark instead of recursing on.
      visits_[index].inProgress = true;
      const std::string problem = visitChildren(index, *object, depth);
      visits_[index].inProgress = false;
      if (!problem.empty()) return problem;
    } else {
      visits_[index] = Visit{false, 1, 1};
    }
  }
  // A value met again, now at another depth, brings its whole height along.
  if (depth + visits_[index].height - 1 > maxDepth_) {
    // Height counts the value itself: one of height 2 met at depth 3 reaches level 4, so a limit
    // of 3 refuses it.
    return "values nest deeper than " + std::to_string(maxDepth_) + " levels";
  }
  if (visits_[index].values > maxValues_) {
    return "more than " + std::to_string(maxValues_) + " values";
  }
  return "";
}

std::string BinaryPlist::visitChildren(uint64_t index, const Object& object, int depth) {
  const uint64_t perEntry = object.type == kDictionary ? 2 : 1;
  // Once this passes, all references lie before the offset table, so reference() has a value for
  // each one in the loop below.
  if (object.payload > offsetTable_ ||
      object.count > (offsetTable_ - object.payload) / referenceSize_ / perEntry) {
    return "a container runs past the end of its objects";
  }
  int height = 0;
  uint64_t values = 1;
  for (uint64_t i = 0; i < object.count * perEntry; ++i) {
    const uint64_t child = *reference(object, i);
    // A dictionary lists its keys first, then its values.
    if (object.type == kDictionary && i < object.count && keyHoldsNul(child)) {
      return "a dictionary key holds a NUL character";
    }
    const std::string problem = visit(child, depth + 1);
    if (!problem.empty()) return problem;
    height = std::max(height, visits_[child].height);
    // Stops at one above the limit, which is enough to refuse it and keeps doubling from
    // overflowing. Arrays that each refer twice to the next count 1, 3, 7, 15 and so on from the
    // innermost, if that one is empty.
    values = std::min(values + visits_[child].values, maxValues_ + 1);
  }
  visits_[index] = Visit{false, height + 1, values};
  return "";
}

std::optional<double> BinaryPlist::topDate() {
  if (!readTrailer()) return std::nullopt;
  const std::optional<Object> top = objectAt(topObject_);
  const std::optional<uint64_t> bits = top ? readNumber(top->payload, 8) : std::nullopt;
  if (!top || top->type != kDate || !bits) return std::nullopt;
  double seconds = 0;
  // readNumber() has already put the bytes in the machine's order, so copying the bits gives the
  // real number; a cast would convert the integer instead.
  std::memcpy(&seconds, &*bits, sizeof seconds);
  return seconds;
}
