/*
 * Turns a level's XML into a flat list of pieces and back, and judges whether those pieces have
 * room on the map. A parsed layout keeps the file's element order, and the in-place rewrite leans
 * on it: it pairs pieces with start tags by index and falls back to writing a fresh text when they
 * don't match. The room checks rest on one table of radii and one overlap test, which lets some
 * pairs lie together. A candidate piece is tested along its whole moving path, while the check of
 * a finished layout looks only at the places where pieces start.
 */
#include "LevelLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "XmlStartTags.h"
#include "resgen/XmlEscape.h"
#include "tillerkit/base/XMLDocument.h"

namespace {

// The room an object takes on screen (base pixels): two objects closer than
// the sum of their rooms overlap in a way that looks broken. Hooks may lie
// near the candy they hold.
// Spikes take half their length, by size class; the creature its body over its stand.
const std::map<std::string, int> kRoom = {
    {"candy", 16},   {"candyL", 12}, {"candyR", 12},    {"grab", 12},     {"star", 18},
    {"bubble", 30},  {"pump", 24},   {"sock", 24},      {"target", 42},   {"spike1", 20},
    {"spike2", 30},  {"spike3", 45}, {"spike4", 60},    {"bouncer1", 25}, {"bouncer2", 35},
    {"electro", 30}, {"ghost", 40},  {"steamTube", 25}, {"lantern", 40},  {"lightBulb", 20},
    {"rocket", 24},  {"load", 16},   {"gap", 30}};
// The gravity switch's button, and the tutorial signs of a gesture (drag,
// turn, tap) by their pictures.
const std::map<std::string, int> kHandWorkRoom = {
    {"gravitySwitch", 25}, {"tutorial04", 22}, {"tutorial05", 22}, {"tutorial06", 22}};

// Objects must lie this far inside the map.
constexpr int kMargin = 10;

constexpr float kDegrees = 3.14159265358979323846f / 180;

// How far past the edge `outside` (> 0) a picture reaches, in whole units up.
int reach(float outside) { return outside > 0 ? static_cast<int>(std::ceil(outside)) : 0; }

bool isCandy(const std::string& name) {
  return name == "candy" || name == "candyL" || name == "candyR";
}

float distance(const LevelLayout::Piece& a, const LevelLayout::Piece& b) {
  return std::hypot(static_cast<float>(a.x - b.x), static_cast<float>(a.y - b.y));
}

// One change to a file's text: `length` bytes at `at` become `text`.
struct Edit {
  // An offset into the text as it was before any edit, so edits have to be applied from the last
  // to the first.
  size_t at;
  size_t length;
  std::string text;
};

// Tells a missing attribute from one with an empty value, which Piece::attribute returns alike.
bool hasAttribute(const LevelLayout::Piece& piece, const std::string& key) {
  for (const auto& [name, value] : piece.attributes) {
    if (name == key) return true;
  }
  return false;
}

// The position and attribute values of `after` that `before` lacks or
// holds otherwise, in `after`'s order.
std::vector<std::pair<std::string, std::string>> newValues(const LevelLayout::Piece& before,
                                                           const LevelLayout::Piece& after) {
  std::vector<std::pair<std::string, std::string>> values;
  // Positions live in their own fields, not among the attributes, so they are compared apart.
  if (after.x != before.x) values.emplace_back("x", std::to_string(after.x));
  if (after.y != before.y) values.emplace_back("y", std::to_string(after.y));
  for (const auto& [name, value] : after.attributes) {
    // Without the first test, a new attribute with an empty value would pass for unchanged and
    // never be written.
    if (!hasAttribute(before, name) || before.attribute(name) != value) {
      values.emplace_back(name, value);
    }
  }
  return values;
}

// The edits that turn the element of `tag`, read as `before`, into `after`:
// values written over the old ones, new attributes after the last one,
// attributes `after` dropped taken out with the blanks before them.
void editTag(const std::string& file, const XmlStartTags::Tag& tag,
             const LevelLayout::Piece& before, const LevelLayout::Piece& after,
             std::vector<Edit>& edits) {
  // New attributes gather here and go in as one insertion, which keeps them in the order of
  // `after`.
  std::string added;
  for (const auto& [name, value] : newValues(before, after)) {
    const auto old =
        std::find_if(tag.attributes.begin(), tag.attributes.end(),
                     [&name](const auto& attribute) { return attribute.name == name; });
    // A position the tag doesn't spell out lands here too, and is added like any new attribute.
    if (old == tag.attributes.end()) {
      added += " " + name + "=\"" + resgen::escapeXml(value) + "\"";
    } else {
      // The span lies between the quotes, so they stay in place and only the escaped value
      // changes.
      edits.push_back({old->valueBegin, old->valueEnd - old->valueBegin, resgen::escapeXml(value)});
    }
  }
  if (!added.empty()) edits.push_back({tag.attributesEnd, 0, added});
  for (const XmlStartTags::Attribute& attribute : tag.attributes) {
    // x and y are never among a parsed piece's attributes, so without this exception they would be
    // taken out as dropped.
    const bool position = attribute.name == "x" || attribute.name == "y";
    if (position || hasAttribute(after, attribute.name)) continue;
    // Taking the blanks before the name and, with the + 1 below, the closing quote leaves the rest
    // of the tag evenly spaced: dropping b from ' a="1" b="2"' leaves ' a="1"'.
    size_t from = attribute.begin;
    while (from > tag.begin && std::isspace(static_cast<unsigned char>(file[from - 1]))) --from;
    edits.push_back({from, attribute.valueEnd + 1 - from, ""});
  }
}

}  // namespace

int LevelLayout::room(const std::string& name) {
  for (const std::map<std::string, int>* rooms : {&kRoom, &kHandWorkRoom}) {
    const auto found = rooms->find(name);
    if (found != rooms->end()) return found->second;
  }
  // A name in neither table has no room of its own, but overlap adds both rooms, so it still may
  // not lie within 18 pixels of a star.
  return 0;
}

std::string LevelLayout::Piece::attribute(const std::string& key) const {
  for (const auto& [name, value] : attributes) {
    if (name == key) return value;
  }
  return {};
}

// In radians. A missing angle reads as an empty string, which strtof turns into 0.
float LevelLayout::Piece::angle() const {
  return std::strtof(attribute("angle").c_str(), nullptr) * kDegrees;
}

// The returned reference points into the vector, so it holds only until the next piece is added.
LevelLayout::Piece& LevelLayout::add(const std::string& name, int x, int y,
                                     std::vector<std::pair<std::string, std::string>> attributes) {
  pieces.push_back(Piece{name, x, y, std::move(attributes)});
  return pieces.back();
}

// Without a creature the search ends at the list's end and the pieces are appended. `added` must
// not be this layout's own list, since inserting a vector's own range into itself is undefined.
void LevelLayout::addBeforeCreature(const std::vector<Piece>& added) {
  const auto target = std::find_if(pieces.begin(), pieces.end(),
                                   [](const Piece& piece) { return piece.name == "target"; });
  pieces.insert(target, added.begin(), added.end());
}

int LevelLayout::count(const std::string& name) const {
  int n = 0;
  for (const Piece& piece : pieces) n += piece.name == name ? 1 : 0;
  return n;
}

std::string LevelLayout::text() const {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<level>\n  <settings>\n";
  text += "    <map width=\"" + std::to_string(mapWidth) + "\" height=\"" +
          std::to_string(mapHeight) + "\"/>\n";
  // The two flags are written only when true, and parse reads a missing one as false, so they
  // survive a round trip.
  text += "    <gameDesign special=\"" + std::to_string(special) + "\" zoviPhysicsSpeed=\"1\"" +
          (twoParts ? " twoParts=\"true\"" : "") + (nightLevel ? " nightLevel=\"true\"" : "") +
          "/>\n  </settings>\n  <objects>\n";
  for (const Piece& piece : pieces) {
    text += "    <" + piece.name + " x=\"" + std::to_string(piece.x) + "\" y=\"" +
            std::to_string(piece.y) + "\"";
    for (const auto& [name, value] : piece.attributes) {
      text += " " + name + "=\"" + resgen::escapeXml(value) + "\"";
    }
    text += "/>\n";
  }
  return text + "  </objects>\n</level>\n";
}

// Changes only the values that differ and leaves every other byte of the file as it was. This
// works only while settings, piece count and names in order agree with the file; otherwise the
// whole text is written anew.
std::string LevelLayout::textOver(const std::string& file) const {
  const std::optional<LevelLayout> before = parse(file);
  const std::optional<std::vector<XmlStartTags::Tag>> tags = XmlStartTags::find(file, 3);
  if (!before || !tags || before->pieces.size() != pieces.size() || before->mapWidth != mapWidth ||
      before->mapHeight != mapHeight || before->twoParts != twoParts ||
      before->nightLevel != nightLevel || before->special != special) {
    return text();
  }
  std::vector<Edit> edits;
  size_t index = 0;
  for (const XmlStartTags::Tag& tag : *tags) {
    // parse keeps these two as settings rather than pieces, so they must not advance the index.
    if (tag.name == "map" || tag.name == "gameDesign") continue;
    // Equal counts aren't enough: if one star went and one bubble came, the names no longer line
    // up and a fresh text is written.
    if (index == pieces.size() || pieces[index].name != tag.name) return text();
    editTag(file, tag, before->pieces[index], pieces[index], edits);
    ++index;
  }
  std::stable_sort(edits.begin(), edits.end(),
                   [](const Edit& a, const Edit& b) { return a.at < b.at; });
  std::string edited = file;
  // From the back, so a replacement of another length shifts only text whose edits are done.
  // Turning "9" into "100" moves what follows by two bytes, but no offset still to be used.
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
    edited.replace(edit->at, edit->length, edit->text);
  }
  return edited;
}

// Reads the root's grandchildren whatever their parents are called; each one that isn't a setting
// becomes a piece, known name or not. Gives nullopt without a root or a map element.
std::optional<LevelLayout> LevelLayout::parse(const std::string& text) {
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(text);
  Ref<XMLNode> root = document->root();
  if (!root) return std::nullopt;
  LevelLayout layout;
  bool hasMap = false;
  for (int i = 0; i < root->childCount(); ++i) {
    XMLNode* layer = root->childAt(i);
    for (int j = 0; layer != nullptr && j < layer->childCount(); ++j) {
      XMLNode* element = layer->childAt(j);
      if (element == nullptr) continue;
      if (element->name == "map") {
        layout.mapWidth = element->intAttr("width");
        layout.mapHeight = element->intAttr("height");
        hasMap = true;
        continue;
      }
      if (element->name == "gameDesign") {
        layout.twoParts = element->hasAttr("twoParts") && element->stringAttr("twoParts") == "true";
        layout.nightLevel =
            element->hasAttr("nightLevel") && element->stringAttr("nightLevel") == "true";
        layout.special = element->hasAttr("special") ? element->intAttr("special") : 0;
        continue;
      }
      // The reference stays valid because nothing else is added while the attributes are copied.
      Piece& piece = layout.add(element->name, element->intAttr("x"), element->intAttr("y"));
      for (const auto& [name, value] : element->attributes) {
        // Kept here as well, x and y would be written twice by text().
        if (name != "x" && name != "y") piece.attributes.emplace_back(name, value);
      }
    }
  }
  if (!hasMap) return std::nullopt;
  return layout;
}

// How far a gap must move for its turned mouse rectangle to lie on screen, {0, 0} when it already
// does or for other pieces. The rectangle's corners are turned about the piece and their bounds
// compared with the map.
std::pair<int, int> LevelLayout::moveOnScreen(const Piece& piece) const {
  if (piece.name != "gap") return {0, 0};
  const float turn = piece.angle();
  // The bounds start at the opposite edges. A corner that never replaces them lies past the other
  // side, where this edge counts no overshoot anyway.
  float left = static_cast<float>(mapWidth);
  float right = 0;
  float top = static_cast<float>(mapHeight);
  float bottom = 0;
  for (const float cornerX : {-kMouseHalfWidth, kMouseHalfWidth}) {
    for (const float cornerY : {kMouseTop, kMouseBottom}) {
      const float x =
          static_cast<float>(piece.x) + cornerX * std::cos(turn) - cornerY * std::sin(turn);
      const float y =
          static_cast<float>(piece.y) + cornerX * std::sin(turn) + cornerY * std::cos(turn);
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Overshoot on the left or top gives a positive move, on the right or bottom a negative one: a
  // left bound of -3.2 asks for 4 to the right. The top limit is kBarCover, not 0.
  return {
      reach(-left) - reach(right - static_cast<float>(mapWidth)),
      reach(static_cast<float>(kBarCover) - top) - reach(bottom - static_cast<float>(mapHeight))};
}

bool LevelLayout::ringsOver(const Piece& a, const Piece& b) {
  const auto over = [](const Piece& rings, const Piece& object) {
    return rings.name == "tutorial04" && object.name != "star" && object.name != "target" &&
           object.name.rfind("tutorial", 0) != 0;
  };
  return over(a, b) || over(b, a);
}

// tutorial03 has no room of its own, but the candy's 16 alone would make a cut sign on it count as
// an overlap.
bool LevelLayout::cutOverCandy(const Piece& a, const Piece& b) {
  const auto over = [](const Piece& line, const Piece& candy) {
    return line.name == "tutorial03" && isCandy(candy.name);
  };
  return over(a, b) || over(b, a);
}

// Symmetric in its two pieces. Rooms are added and compared strictly: two stars overlap at 35
// pixels apart but not at 36.
bool LevelLayout::overlap(const Piece& a, const Piece& b, bool ringsOnObjects) {
  if (ringsOnObjects && ringsOver(a, b)) return false;
  if (cutOverCandy(a, b)) return false;
  const int rooms = room(a.name) + room(b.name);
  // Goes by names alone, so it excuses a grab near any candy, whichever rope it belongs to.
  const bool ropeHold =
      (isCandy(a.name) && b.name == "grab") || (a.name == "grab" && isCandy(b.name));
  // A tutorial sign comes once for each language, all in one place.
  const bool signCopies =
      a.name == b.name && a.name.rfind("tutorial", 0) == 0 && distance(a, b) == 0;
  return !ropeHold && !signCopies && rooms > 0 && distance(a, b) < rooms;
}

// The piece's own place, then places along the straight way to the offset its path gives as
// "dx,dy". A path that doesn't start with two such numbers counts as standing still.
std::vector<LevelLayout::Piece> LevelLayout::stops(const Piece& piece) {
  std::vector<Piece> stops{piece};
  const std::string path = piece.attribute("path");
  int dx = 0;
  int dy = 0;
  if (path.empty() || std::sscanf(path.c_str(), "%d,%d", &dx, &dy) != 2) return stops;
  // Close enough that nothing slips between two stops unseen.
  const int room = std::max(LevelLayout::room(piece.name), 1);
  // A star (room 18) with path "100,0" takes 6 steps, at 16, 33, 50, 66, 83 and 100 from its
  // start. A path of "0,0" takes none, so the division by count below isn't reached.
  const int count = static_cast<int>(std::ceil(std::hypot(dx, dy) / room));
  for (int i = 1; i <= count; ++i) {
    // Each stop is reckoned from the start, so rounding doesn't pile up and the last one falls
    // exactly on the path's end.
    Piece stop = piece;
    stop.x += dx * i / count;
    stop.y += dy * i / count;
    stops.push_back(std::move(stop));
  }
  return stops;
}

// For a piece not yet in the layout: one already there would usually overlap itself.
bool LevelLayout::fits(const Piece& piece) const {
  const std::vector<Piece> ways = stops(piece);
  const bool onMap = std::ranges::all_of(ways, [this](const Piece& stop) {
    return stop.x >= kMargin && stop.x <= mapWidth - kMargin && stop.y >= kTopBar &&
           stop.y <= mapHeight - kMargin && moveOnScreen(stop) == std::pair<int, int>{0, 0};
  });
  // Time plays no part: two moving pieces whose ways cross are refused even if they would never
  // meet.
  return onMap && std::ranges::none_of(pieces, [&ways](const Piece& other) {
           const std::vector<Piece> otherWay = stops(other);
           return std::ranges::any_of(ways, [&otherWay](const Piece& stop) {
             return std::ranges::any_of(otherWay,
                                        [&stop](const Piece& at) { return overlap(stop, at); });
           });
         });
}

// Describes the first fault found, or returns an empty string when there is none.
std::string LevelLayout::geometryFault(bool ringsOnObjects) const {
  for (const Piece& piece : pieces) {
    if (piece.x < kMargin || piece.x > mapWidth - kMargin || piece.y < kMargin ||
        piece.y > mapHeight - kMargin) {
      return piece.name + " off the map at " + std::to_string(piece.x) + "," +
             std::to_string(piece.y);
    }
    // Tested after the margin, so a piece above the map's margin is reported as off the map
    // instead.
    if (piece.y < kTopBar) {
      return piece.name + " under the top bar at " + std::to_string(piece.x) + "," +
             std::to_string(piece.y);
    }
    if (moveOnScreen(piece) != std::pair<int, int>{0, 0}) {
      return piece.name + "'s mouse off the screen at " + std::to_string(piece.x) + "," +
             std::to_string(piece.y);
    }
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Starting past i tests each pair once and never a piece against itself; the message gives the
    // later piece's place.
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      if (!overlap(pieces[i], pieces[j], ringsOnObjects)) continue;
      return pieces[i].name + " overlaps " + pieces[j].name + " at " + std::to_string(pieces[j].x) +
             "," + std::to_string(pieces[j].y);
    }
  }
  return {};
}
