#include "LevelAction.h"

#include <charconv>
#include <sstream>

namespace {

struct KindName {
  LevelAction::Kind kind;
  const char* name;
};
constexpr KindName kKindNames[] = {
    {LevelAction::Kind::Cut, "cut"},        {LevelAction::Kind::Pump, "pump"},
    {LevelAction::Kind::Pop, "pop"},        {LevelAction::Kind::Slide, "slide"},
    {LevelAction::Kind::Wheel, "wheel"},    {LevelAction::Kind::Spikes, "spikes"},
    {LevelAction::Kind::Gravity, "gravity"}};

// The candy's bubble and the gravity switch are one of a kind: their words
// name no object.
bool takesIndex(LevelAction::Kind kind) {
  return kind != LevelAction::Kind::Pop && kind != LevelAction::Kind::Gravity;
}

// A drag or a turn says how far after its object: "slide2:40".
bool takesValue(LevelAction::Kind kind) {
  return kind == LevelAction::Kind::Slide || kind == LevelAction::Kind::Wheel;
}

// The whole text as a number from 0, or -1.
int wholeNumber(std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

// The whole text as a number with an optional minus sign, or nullopt.
std::optional<int> signedNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const int magnitude = wholeNumber(negative ? text.substr(1) : text);
  if (magnitude < 0) return std::nullopt;
  return negative ? -magnitude : magnitude;
}

}  // namespace

std::string LevelAction::text() const {
  for (const KindName& entry : kKindNames) {
    if (entry.kind != kind) continue;
    const std::string target = takesIndex(kind) ? std::to_string(index) : "";
    const std::string amount = takesValue(kind) ? ":" + std::to_string(value) : "";
    return entry.name + target + amount + "@" + std::to_string(frame);
  }
  return {};
}

std::optional<LevelAction> LevelAction::parse(const std::string& word) {
  const size_t at = word.find('@');
  if (at == std::string::npos) return std::nullopt;
  const std::string head = word.substr(0, at);
  for (const KindName& entry : kKindNames) {
    const std::string_view name = entry.name;
    if (head.compare(0, name.size(), name) != 0) continue;
    std::string_view target = std::string_view(head).substr(name.size());
    std::optional<int> value = 0;
    if (takesValue(entry.kind)) {
      const size_t colon = target.find(':');
      value =
          colon == std::string_view::npos ? std::nullopt : signedNumber(target.substr(colon + 1));
      target = target.substr(0, colon);
    }
    const int index = takesIndex(entry.kind) ? wholeNumber(target) : (target.empty() ? 0 : -1);
    const int frame = wholeNumber(std::string_view(word).substr(at + 1));
    if (index < 0 || frame < 0 || !value) return std::nullopt;
    return LevelAction{entry.kind, index, frame, *value};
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
  while (words >> word) {
    std::optional<LevelAction> action = parse(word);
    if (!action) return std::nullopt;
    actions.push_back(*action);
  }
  return actions;
}
