#include "LevelAction.h"

#include <charconv>
#include <sstream>

namespace {

struct KindName {
  LevelAction::Kind kind;
  const char* name;
};
constexpr KindName kKindNames[] = {
    {LevelAction::Kind::Cut, "cut"},   {LevelAction::Kind::Pump, "pump"},
    {LevelAction::Kind::Pop, "pop"},   {LevelAction::Kind::Ghost, "ghost"},
    {LevelAction::Kind::Tube, "tube"}, {LevelAction::Kind::Lantern, "lantern"}};

// The whole text as a number from 0, or -1.
int wholeNumber(std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

}  // namespace

std::string LevelAction::text() const {
  for (const KindName& entry : kKindNames) {
    if (entry.kind != kind) continue;
    const std::string target = kind == Kind::Pop ? "" : std::to_string(index);
    return entry.name + target + "@" + std::to_string(frame);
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
    const std::string_view target = std::string_view(head).substr(name.size());
    const int index = entry.kind == Kind::Pop ? (target.empty() ? 0 : -1) : wholeNumber(target);
    const int frame = wholeNumber(std::string_view(word).substr(at + 1));
    if (index < 0 || frame < 0) return std::nullopt;
    return LevelAction{entry.kind, index, frame};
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
