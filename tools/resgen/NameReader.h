#pragma once

#include <cstddef>
#include <string_view>

namespace resgen {

// Reads a file name from left to right against its expected shape, piece by
// piece: each call takes its piece off the front and answers whether it was
// there (after a refusal the reader is of no further use). Plain steps
// instead of a regular expression: the names are short and fixed, and the
// regular expression library is costly to compile.
class NameReader {
public:
  explicit NameReader(std::string_view name) : rest_(name) {}

  // Takes `text` when the name goes on with it.
  bool text(std::string_view text);
  // Takes from `least` to `most` decimal digits, as many as there are.
  bool digits(size_t least, size_t most);
  // Takes a number from `least` to `most` written without leading zeros.
  bool number(int least, int most);
  // Whether the whole name was taken.
  bool atEnd() const { return rest_.empty(); }

private:
  std::string_view rest_;
};

}  // namespace resgen
