/*
 * Sorts the pieces of a level layout into named kinds of object and ties those kinds to the box
 * that brings them. `kindsOf` runs each piece through `addKinds`, which collects into one set, so
 * a kind counts once however many pieces show it. The names that come out are the keys `boxOf`
 * looks up in a fixed table, which `introducedKinds` reads as well.
 */
#include "BoxObjects.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// The names must match what `addKinds` inserts, without trailing digits, or `boxOf` gives 0 for
// them.
constexpr BoxObjects::Introduced kIntroduced[] = {
    {"bubble", 2},      {"pump", 3},          {"sock", 4},           {"candyL", 5},
    {"slider", 6},      {"wheel", 6},         {"turning spikes", 6}, {"bouncer", 7},
    {"spider", 7},      {"gravitySwitch", 8}, {"transporter", 9},    {"electro", 9},
    {"helicopter", 10}, {"bee", 10},          {"rotatedCircle", 11}, {"ghost", 12},
    {"steamTube", 13},  {"lantern", 14},      {"rocket", 15},        {"load", 15},
    {"gap", 16}};

}  // namespace

std::string BoxObjects::withoutNumber(std::string word) {
  while (!word.empty() && std::isdigit(static_cast<unsigned char>(word.back()))) word.pop_back();
  return word;
}

void BoxObjects::addKinds(const LevelLayout::Piece& piece, std::set<std::string>& kinds) {
  // A hook never counts as "grab": it adds one kind for each trait it has, so a spider on a wheel
  // gives both, and a hook with none of them adds nothing.
  if (piece.name == "grab") {
    for (const char* key : {"helicopter", "wheel", "spider"}) {
      if (piece.attribute(key) == "true") kinds.insert(key);
    }
    if (!piece.attribute("path").empty()) kinds.insert("bee");
    if (!piece.attribute("moveLength").empty()) kinds.insert("slider");
    if (piece.attribute("radius") != "-1" && piece.attribute("bindBulb").empty()) {
      kinds.insert("grabbing hook");
    }
    return;
  }
  if (piece.name.rfind("spike", 0) == 0 && !piece.attribute("toggled").empty()) {
    kinds.insert("turning spikes");
  }
  // A toggled "spike3" gives both "turning spikes" and "spike".
  kinds.insert(withoutNumber(piece.name));
}

std::set<std::string> BoxObjects::kindsOf(const LevelLayout& layout) {
  std::set<std::string> kinds;
  for (const LevelLayout::Piece& piece : layout.pieces) addKinds(piece, kinds);
  return kinds;
}

const std::set<std::string>& BoxObjects::introducedKinds() {
  static const std::set<std::string> kKinds = [] {
    std::set<std::string> kinds;
    for (const Introduced& one : kIntroduced) kinds.insert(one.kind);
    return kinds;
  }();
  return kKinds;
}

int BoxObjects::boxOf(const std::string& kind) {
  const auto found = std::find_if(std::begin(kIntroduced), std::end(kIntroduced),
                                  [&kind](const Introduced& one) { return kind == one.kind; });
  return found == std::end(kIntroduced) ? 0 : found->box;
}
