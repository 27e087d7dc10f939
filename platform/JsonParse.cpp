/*
 * Goes over the text twice: first with a SAX handler that only counts nesting, then with the
 * normal parser that builds the value. The second pass runs only when the first accepted the text,
 * so input that nests too deep is turned away before a tree exists.
 */
#include "platform/JsonParse.h"

#include <cstdint>
#include <string>

namespace {

// Reads the text's events without keeping any value and stops at the first
// array or object one level too deep.
class DepthCheck final : public nlohmann::json_sax<nlohmann::json> {
public:
  explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool key(string_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

private:
  // Returning false makes sax_parse stop. With a limit of 2, [[1]] reaches depth 2 and passes,
  // while the third bracket of [[[1]]] ends the pass.
  bool enter() { return ++depth_ <= maxDepth_; }
  bool leave() {
    --depth_;
    return true;
  }

  int maxDepth_;
  int depth_ = 0;
};

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, int maxDepth) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  DepthCheck check(maxDepth);
  // The last two arguments are strict, which refuses text left over after the value, and
  // ignore_comments, which stays off.
  if (!nlohmann::json::sax_parse(begin, end, &check, nlohmann::json::input_format_t::json, true,
                                 false)) {
    return std::nullopt;
  }
  // With exceptions off, a failed parse comes back as a discarded value, which must be tested for
  // before use.
  nlohmann::json value = nlohmann::json::parse(begin, end, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}
