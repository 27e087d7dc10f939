/*
 * Turns player actions into short words and back, and picks the cut hooks out of a list of
 * actions. Writing and reading share one table of names and the same rule for which kinds carry an
 * index, so a word written by text() follows the grammar parse() expects: name, index, ':' with
 * amounts, '@' with the frame. Reading is strict: a word with anything left over is refused, and
 * one refused word refuses its whole list.
 */
#include "LevelAction.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {

struct KindName {
  LevelAction::Kind kind;
  const char* name;
};
// parse() settles on the first name that begins the word, so no name here may begin with another:
// with "cut" listed first, a kind named "cutter" would be read as a cut with the bad index "ter".
constexpr KindName kKindNames[] = {
    {LevelAction::Kind::Cut, "cut"},         {LevelAction::Kind::Pump, "pump"},
    {LevelAction::Kind::Pop, "pop"},         {LevelAction::Kind::Belt, "belt"},
    {LevelAction::Kind::Helicopter, "heli"}, {LevelAction::Kind::Disc, "disc"},
    {LevelAction::Kind::Ghost, "ghost"},     {LevelAction::Kind::Tube, "tube"},
    {LevelAction::Kind::Lantern, "lantern"}, {LevelAction::Kind::Slide, "slide"},
    {LevelAction::Kind::Wheel, "wheel"},     {LevelAction::Kind::Spikes, "spikes"},
    {LevelAction::Kind::Gravity, "gravity"}, {LevelAction::Kind::Unload, "unload"},
    {LevelAction::Kind::Mouse, "mouse"},     {LevelAction::Kind::Swipe, "swipe"},
    {LevelAction::Kind::Stroke, "stroke"}};

// The candy's bubble, the gravity switch, the candy's weights and the gaps'
// mouse are one of a kind: their words name no object.
bool takesIndex(LevelAction::Kind kind) {
  return kind != LevelAction::Kind::Pop && kind != LevelAction::Kind::Gravity &&
         kind != LevelAction::Kind::Unload && kind != LevelAction::Kind::Mouse &&
         kind != LevelAction::Kind::Swipe && kind != LevelAction::Kind::Stroke;
}

// How many amounts a drag of that kind carries after its ':'; a swipe and a
// stroke any number from one (kAnyCount).
constexpr size_t kAnyCount = 1000;
// kAnyCount is a marker, not a limit: parse() skips the comparison of counts when it sees it. A
// kind that falls to the default must be written without a ':'.
size_t valueCount(LevelAction::Kind kind) {
  switch (kind) {
    case LevelAction::Kind::Belt:
    case LevelAction::Kind::Disc:
    case LevelAction::Kind::Slide:
    case LevelAction::Kind::Wheel: return 1;
    case LevelAction::Kind::Helicopter: return 2;
    case LevelAction::Kind::Swipe:
    case LevelAction::Kind::Stroke: return kAnyCount;
    default: return 0;
  }
}

// Comma-separated whole numbers, each with an optional '-'; nullopt when
// one does not read.
std::optional<std::vector<int>> signedNumbers(std::string_view text) {
  std::vector<int> values;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view word = text.substr(0, comma);
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // An empty word covers empty text and a stray comma, as in "4,,5" or "4,"; the end test
    // refuses "12x", and a number too big for an int comes back as an error.
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
      return std::nullopt;
    values.push_back(value);
    if (comma == std::string_view::npos) return values;
    text.remove_prefix(comma + 1);
  }
}

std::string valuesText(const std::vector<int>& values) {
  std::string text;
  // The first amount brings the ':' and later ones a ',', so {200, 140} gives ":200,140" and an
  // empty list adds nothing, not even the colon.
  for (const int value : values) text += (text.empty() ? ":" : ",") + std::to_string(value);
  return text;
}

// The whole text as a number from 0, or -1.
int wholeNumber(std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text such as "-5" reads in full and is returned as -5, so callers test for below zero rather
  // than for -1 alone.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

}  // namespace

std::string LevelAction::text() const {
  for (const KindName& entry : kKindNames) {
    if (entry.kind != kind) continue;
    const std::string target = takesIndex(kind) ? std::to_string(index) : "";
    return entry.name + target + valuesText(values) + "@" + std::to_string(frame);
  }
  return {};
}

std::optional<LevelAction> LevelAction::parse(const std::string& word) {
  const size_t at = word.find('@');
  if (at == std::string::npos) return std::nullopt;
  const size_t colon = word.find(':');
  // Without a colon, find gives npos, the largest size_t, so the minimum is the '@'. In
  // "belt0:-60@90" the colon is at 5 and the '@' at 9: the head is "belt0" and the amounts are the
  // 3 characters "-60".
  const std::string head = word.substr(0, std::min(at, colon));
  for (const KindName& entry : kKindNames) {
    const std::string_view name = entry.name;
    if (head.compare(0, name.size(), name) != 0) continue;
    const std::string_view target = std::string_view(head).substr(name.size());
    // A kind without an index must have nothing after its name: "pop3@10" gets -1 here and is
    // refused below.
    const int index = takesIndex(entry.kind) ? wholeNumber(target) : (target.empty() ? 0 : -1);
    const int frame = wholeNumber(std::string_view(word).substr(at + 1));
    if (index < 0 || frame < 0) return std::nullopt;
    LevelAction action{entry.kind, index, frame};
    if (valueCount(entry.kind) == 0) return colon < at ? std::nullopt : std::optional(action);
    // Also catches a missing colon, since npos is greater than any position of the '@'.
    if (colon > at) return std::nullopt;
    const std::optional<std::vector<int>> values =
        signedNumbers(std::string_view(word).substr(colon + 1, at - colon - 1));
    const size_t count = valueCount(entry.kind);
    if (!values || (count != kAnyCount && values->size() != count)) return std::nullopt;
    action.values = *values;
    return action;
  }
  return std::nullopt;
}

std::string LevelAction::listText(const std::vector<LevelAction>& actions) {
  std::string text;
  for (const LevelAction& action : actions) text += (text.empty() ? "" : " ") + action.text();
  return text;
}

std::optional<std::vector<LevelAction>> LevelAction::parseList(const std::string& text) {
  std::vector<LevelAction> actions;
  std::istringstream words(text);
  std::string word;
  // Any run of whitespace separates words, and blank text gives an empty list, not nullopt. The
  // order is kept as written, without sorting.
  while (words >> word) {
    std::optional<LevelAction> action = parse(word);
    if (!action) return std::nullopt;
    actions.push_back(*action);
  }
  return actions;
}

std::vector<int> LevelAction::cutHooks(const std::vector<LevelAction>& actions, int before) {
  std::vector<int> hooks;
  for (const LevelAction& action : actions) {
    // The frame itself is excluded: for "cut0@31 swipe:0,2@40", before 40 gives {0}, while -1
    // gives {0, 0, 2}, repeats kept. Skipping instead of stopping means the list need not be in
    // frame order.
    if (before >= 0 && action.frame >= before) continue;
    if (action.kind == Kind::Cut) hooks.push_back(action.index);
    if (action.kind == Kind::Swipe) {
      hooks.insert(hooks.end(), action.values.begin(), action.values.end());
    }
  }
  return hooks;
}
