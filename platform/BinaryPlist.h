#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The layout of a binary property list ("bplist00"), read without building
// its values: the trailer, the offset table and each object's marker and
// references.
//
// libplist's binary reader recurses once per level of nesting, builds a
// separate copy of a value for every reference to it (a small file whose
// arrays refer to one another twice per level expands without bound) and
// stops the program on a dictionary key holding a NUL character. check()
// finds all three before libplist is handed the bytes; its own walk is
// memoised per object and recurses at most `maxDepth` levels.
class BinaryPlist {
public:
  // The bytes must outlive this object.
  explicit BinaryPlist(std::string_view bytes) : bytes_(bytes) {}

  static bool isBinary(std::string_view bytes);

  // "" when libplist may read the bytes: a value at most `maxDepth` levels
  // below the top (the top is level 0), at most `maxValues` values once
  // every reference is copied, and no dictionary key with a NUL character.
  // Otherwise what is wrong. Bytes that are broken in other ways may pass:
  // libplist refuses those itself.
  std::string check(int maxDepth, uint64_t maxValues);

  // The top object when it is a date: seconds since 2001-01-01 as the file
  // holds them (a 64-bit real, not checked for range).
  std::optional<double> topDate();

private:
  struct Object {
    uint8_t type = 0;  // the high half of the marker
    uint64_t count = 0;
    size_t payload = 0;  // where the contents or the references start
  };
  // What the walk learnt of an object (a value of the expanded tree).
  struct Visit {
    bool inProgress = false;
    int height = 0;  // 0 until visited; 1 for a value without children
    uint64_t values = 0;
  };

  bool readTrailer();
  std::optional<uint64_t> readNumber(size_t at, size_t size) const;
  std::optional<Object> objectAt(uint64_t index) const;
  std::optional<uint64_t> reference(const Object& container, uint64_t i) const;
  bool keyHoldsNul(uint64_t index) const;
  // Walks the object at `depth`; "" or what is wrong.
  std::string visit(uint64_t index, int depth);
  std::string visitChildren(uint64_t index, const Object& object, int depth);

  std::string_view bytes_;
  size_t offsetSize_ = 0;
  size_t referenceSize_ = 0;
  uint64_t objectCount_ = 0;
  uint64_t topObject_ = 0;
  size_t offsetTable_ = 0;
  int maxDepth_ = 0;
  uint64_t maxValues_ = 0;
  std::vector<Visit> visits_;
};
