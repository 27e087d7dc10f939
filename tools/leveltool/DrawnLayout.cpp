#include "DrawnLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "classes/services/GameRoot.h"
#include "classes/widgets/DeviceValues.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/CurrentLocale.h"

namespace {

// The pictures are taken on the first frame, before anything has moved; a
// tutorial element's once it has faded in.
constexpr int kFrame = 1;
constexpr int kTutorialFrame = 70;
// The candy and its ropes are followed over the first seconds, where nobody
// has acted yet: where they rest or swing.
constexpr int kSweptFrames[] = {1, 20, 40, 60, 80, 100, 120, 150, 180};
// The level's caption is shown from half a second to two and a half.
constexpr int kCaptionFrame = 90;
constexpr int kCaptionGoneFrame = 200;
// The level whose number is drawn widest.
constexpr int kWidestLevel = 25;
// The languages of the game's string table: the caption is written in each.
constexpr const char* kLanguages[] = {"en", "ru", "de", "fr", "ko", "ja",
                                      "br", "es", "it", "nl", "zh"};
// A pixel belongs to a piece's picture when the piece changes it by this
// much (the sum of its three colours' changes): a star's faint glow does not
// count.
constexpr int kChanged = 60;
// Two pictures overlap when they share this many of the phone's pixels: a
// touch along an edge is not yet an overlap.
constexpr int kOverlapPixels = 20;
// Where the candy and the creature stand while a piece is drawn alone.
constexpr int kOffMap = -1000;

bool isCandy(const std::string& name) {
  return name == "candy" || name == "candyL" || name == "candyR";
}
bool isRopeHook(const LevelLayout::Piece& piece) {
  return piece.name == "grab" && piece.attribute("radius") == "-1";
}
bool isTutorial(const std::string& name) { return name.rfind("tutorial", 0) == 0; }

// Whether the rope's hook has a picture of its own, larger than a plain
// hook's: a helicopter's blades, a bee, a slider's knob on its rail, a
// wheel, a spider on it.
bool hasOwnPicture(const LevelLayout::Piece& hook) {
  return isRopeHook(hook) &&
         (hook.attribute("helicopter") == "true" || !hook.attribute("path").empty() ||
          !hook.attribute("moveLength").empty() || hook.attribute("wheel") == "true" ||
          hook.attribute("spider") == "true");
}

// The hook without its rope: the scene draws a hook with no rope length
// without a rope.
LevelLayout::Piece withoutRope(LevelLayout::Piece hook) {
  std::erase_if(hook.attributes, [](const auto& attribute) { return attribute.first == "length"; });
  return hook;
}

// A hook's own picture reaches no farther than this round its point (base
// units): pixels farther off changed for other reasons.
constexpr float kMostHookReach = 60;
// A bee's way, and a slider's rail, taken away from a hook: a point, a rail
// a unit long.
constexpr const char* kNoWay = "0,0";
constexpr const char* kShortestRail = "1";
bool carries(const std::string& name) { return name == "transporter" || name == "rotatedCircle"; }

// Whether the two pieces may be drawn over each other: a rope's hook by the
// candy or the light bulb it holds, a belt or a disc under what it carries.
bool mayOverlap(const LevelLayout::Piece& a, const LevelLayout::Piece& b) {
  const auto holds = [](const LevelLayout::Piece& hook, const LevelLayout::Piece& held) {
    return hook.name == "grab" && (isCandy(held.name) || held.name == "lightBulb");
  };
  const auto under = [](const LevelLayout::Piece& carrier, const LevelLayout::Piece& carried) {
    return carries(carrier.name) && carried.name != "target" && !carries(carried.name);
  };
  return holds(a, b) || holds(b, a) || under(a, b) || under(b, a);
}

// The copies of a tutorial element in the other languages stand where the first does.
bool sameTutorial(const LevelLayout::Piece& a, const LevelLayout::Piece& b) {
  return isTutorial(a.name) && a.name == b.name && a.x == b.x && a.y == b.y;
}

std::vector<int> changedPixels(const RgbaImage& with, const RgbaImage& without) {
  std::vector<int> pixels;
  if (with.width != without.width || with.height != without.height) return pixels;
  for (int y = 0; y < with.height; ++y) {
    for (int x = 0; x < with.width; ++x) {
      const std::uint8_t* p = with.at(x, y);
      const std::uint8_t* q = without.at(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > kChanged) {
        pixels.push_back(y * with.width + x);
      }
    }
  }
  return pixels;
}

int shared(const std::vector<int>& a, const std::vector<int>& b) {
  int count = 0;
  for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] < b[j]) {
      ++i;
    } else if (b[j] < a[i]) {
      ++j;
    } else {
      ++count;
      ++i;
      ++j;
    }
  }
  return count;
}

std::string at(const LevelLayout::Piece& piece) {
  return piece.name + " at " + std::to_string(piece.x) + "," + std::to_string(piece.y);
}

}  // namespace

float DrawnLayout::pictureScale() { return byArt(1, 2); }

float DrawnLayout::buttonsStripEnd() {
  return layoutFrameOffset().y + kButtonsStrip * pictureScale();
}

std::vector<int> DrawnLayout::roundPicture(const LevelLayout::Piece& piece, float radius, int width,
                                           int height) const {
  const Vector centre = player_.screenPoint(
      player_.scenePoint(Vector{static_cast<float>(piece.x), static_cast<float>(piece.y)}));
  const float r = radius * pictureScale();
  std::vector<int> pixels;
  for (int y = std::max(0, static_cast<int>(centre.y - r));
       y <= std::min(height - 1, static_cast<int>(centre.y + r)); ++y) {
    for (int x = std::max(0, static_cast<int>(centre.x - r));
         x <= std::min(width - 1, static_cast<int>(centre.x + r)); ++x) {
      if (std::hypot(static_cast<float>(x) - centre.x, static_cast<float>(y) - centre.y) <= r) {
        pixels.push_back(y * width + x);
      }
    }
  }
  return pixels;
}

// The level without its pieces but the candy and the creature that every
// level needs, far off the map, lit whatever the level's light: each piece
// is drawn alone on it.
LevelLayout DrawnLayout::emptied(const LevelLayout& layout) {
  LevelLayout alone = layout;
  alone.nightLevel = false;
  alone.pieces = {{"candy", kOffMap, kOffMap, {}}, {"target", kOffMap, kOffMap, {}}};
  return alone;
}

DrawnLayout::Pictures DrawnLayout::pictures(const LevelLayout& layout) {
  Pictures result;
  const LevelLayout alone = emptied(layout);
  const std::string aloneText = alone.text();
  const RgbaImage& empty = background(aloneText, kFrame);
  result.width = empty.width;
  result.height = empty.height;
  result.pixels.resize(layout.pieces.size());
  for (size_t i = 0; i < layout.pieces.size(); ++i) {
    const LevelLayout::Piece& piece = layout.pieces[i];
    if (hooksAsDrawn_ && hasOwnPicture(piece)) {
      LevelLayout withHook = alone;
      withHook.pieces.push_back(withoutRope(piece));
      result.pixels[i] = drawnPixels(withHook.text(), aloneText, kFrame);
      continue;
    }
    if (isRopeHook(piece) || piece.name == "lightBulb") {
      const float radius = isRopeHook(piece) ? kHookRadius : kBulbRadius;
      result.pixels[i] = roundPicture(piece, radius, result.width, result.height);
      continue;
    }
    const auto copy =
        std::find_if(layout.pieces.begin(), layout.pieces.begin() + i,
                     [&piece](const auto& other) { return sameTutorial(other, piece); });
    if (copy != layout.pieces.begin() + i) {
      result.pixels[i] = result.pixels[static_cast<size_t>(copy - layout.pieces.begin())];
      continue;
    }
    LevelLayout withPiece = alone;
    // The candy and the creature stand in for those off the map.
    if (isCandy(piece.name) || piece.name == "target") {
      withPiece.pieces.erase(withPiece.pieces.begin() + (piece.name == "target" ? 1 : 0));
    }
    result.pixels[i] =
        isTutorial(piece.name) ? tutorialPicture(layout, piece, alone) : std::vector<int>{};
    if (isTutorial(piece.name)) continue;
    withPiece.pieces.push_back(piece);
    result.pixels[i] = drawnPixels(withPiece.text(), aloneText, kFrame);
  }
  return result;
}

DrawnLayout::Reach DrawnLayout::hookReach(const LevelLayout::Piece& hook) {
  if (!hasOwnPicture(hook)) return {kHookRadius, kHookRadius, kHookRadius, kHookRadius};
  LevelLayout alone;
  alone = emptied(alone);
  LevelLayout::Piece own = withoutRope(hook);
  own.x = alone.mapWidth / 2;
  own.y = alone.mapHeight / 2;
  for (auto& [key, value] : own.attributes) {
    if (key == "path") value = kNoWay;
    if (key == "moveLength") value = kShortestRail;
    if (key == "moveOffset") value = "0";
  }
  LevelLayout withHook = alone;
  withHook.pieces.push_back(own);
  const std::string text = withHook.text();
  const std::string key = drawingKey(text, kFrame);
  if (const auto known = reaches_.find(key); known != reaches_.end()) return known->second;
  const std::vector<int>& pixels = drawnPixels(text, alone.text(), kFrame);
  const int width = background(alone.text(), kFrame).width;
  const Vector centre = player_.screenPoint(
      player_.scenePoint(Vector{static_cast<float>(own.x), static_cast<float>(own.y)}));
  const float scale = pictureScale();
  Reach reach;
  for (const int pixel : pixels) {
    const float dx = (static_cast<float>(pixel % width) - centre.x) / scale;
    const float dy = (static_cast<float>(pixel / width) - centre.y) / scale;
    if (std::abs(dx) > kMostHookReach || std::abs(dy) > kMostHookReach) continue;
    reach.left = std::max(reach.left, -dx);
    reach.right = std::max(reach.right, dx);
    reach.up = std::max(reach.up, -dy);
    reach.down = std::max(reach.down, dy);
  }
  reaches_[key] = reach;
  return reach;
}

std::vector<int> DrawnLayout::tutorialPicture(const LevelLayout& layout,
                                              const LevelLayout::Piece& piece,
                                              const LevelLayout& alone) {
  const std::string aloneText = alone.text();
  // The game shows the copy of the player's language: each language's copy,
  // shown at once (not waiting for the level's tutorial step), in turn.
  // The level's caption is written in the language too.
  const std::string language = currentLocale();
  std::vector<int> pixels;
  for (const LevelLayout::Piece& copy : layout.pieces) {
    if (!sameTutorial(copy, piece)) continue;
    LevelLayout withCopy = alone;
    withCopy.pieces.push_back(copy);
    for (auto& [key, value] : withCopy.pieces.back().attributes) {
      if (key == "special" && value != "2") value = "0";
    }
    setCurrentLocale(copy.attribute("locale"));
    const std::vector<int>& drawn = drawnPixels(withCopy.text(), aloneText, kTutorialFrame);
    std::vector<int> both;
    std::set_union(pixels.begin(), pixels.end(), drawn.begin(), drawn.end(),
                   std::back_inserter(both));
    pixels = std::move(both);
  }
  setCurrentLocale(language);
  return pixels;
}

// What a drawing depends on besides the level's text: the frame, the
// player's language and box (its caption and its background).
std::string DrawnLayout::drawingKey(const std::string& levelText, int frame) {
  return currentLocale() + " " + std::to_string(GameRoot::current().getPack()) + " " +
         std::to_string(frame) + "\n" + levelText;
}

const RgbaImage& DrawnLayout::background(const std::string& levelText, int frame) {
  const std::string key = drawingKey(levelText, frame);
  if (backgrounds_.size() >= kMostBackgrounds && backgrounds_.count(key) == 0) {
    backgrounds_.clear();
  }
  const auto [at, added] = backgrounds_.try_emplace(key);
  if (added) at->second = player_.picture(levelText, frame);
  return at->second;
}

const std::vector<int>& DrawnLayout::drawnPixels(const std::string& levelText,
                                                 const std::string& backgroundText, int frame) {
  const std::string key = drawingKey(levelText, frame) + "\n" + backgroundText;
  if (drawn_.size() >= kMostDrawings && drawn_.count(key) == 0) drawn_.clear();
  const auto [at, added] = drawn_.try_emplace(key);
  if (added) {
    at->second =
        changedPixels(player_.picture(levelText, frame), background(backgroundText, frame));
  }
  return at->second;
}

const std::vector<int>& DrawnLayout::captionPixels(const LevelLayout& alone) {
  // The caption names the box: drawn again for another; with the widest
  // level number, a last one.
  const int box = GameRoot::current().getPack();
  if (captionBox_ == box) return caption_;
  captionBox_ = box;
  caption_.clear();
  const std::string language = currentLocale();
  const int level = player_.level();
  player_.setLevel(kWidestLevel);
  for (const char* locale : kLanguages) {
    setCurrentLocale(locale);
    const RgbaImage shown = player_.picture(alone.text(), kCaptionFrame);
    std::vector<int> drawn = changedPixels(shown, player_.picture(alone.text(), kCaptionGoneFrame));
    caption_.insert(caption_.end(), drawn.begin(), drawn.end());
  }
  player_.setLevel(level);
  setCurrentLocale(language);
  std::sort(caption_.begin(), caption_.end());
  caption_.erase(std::unique(caption_.begin(), caption_.end()), caption_.end());
  return caption_;
}

std::vector<int> DrawnLayout::sweptPixels(const LevelLayout& layout) {
  // The candy, its halves and the hooks with a rope, the creature far off
  // the map. A light bulb hangs still on its own hook: the bulb and its hook
  // are judged by their pictures, as the bulb's glow (more than twice its
  // lit radius, most of the map) is light that words may lie in.
  LevelLayout swept = layout;
  swept.nightLevel = false;
  std::erase_if(swept.pieces, [](const LevelLayout::Piece& piece) {
    return (!isCandy(piece.name) && !isRopeHook(piece)) || piece.attribute("bindBulb") == "true";
  });
  swept.pieces.push_back({"target", kOffMap, kOffMap, {}});
  // Words are tried at many places in one level: its candy's sweep is drawn once.
  const std::string sweptText = swept.text();
  if (sweptText == sweptText_) return swept_;
  const std::vector<int> frames(std::begin(kSweptFrames), std::end(kSweptFrames));
  const std::vector<RgbaImage> with = player_.pictures(sweptText, frames);
  const std::vector<RgbaImage> without = player_.pictures(emptied(layout).text(), frames);
  std::vector<int> pixels;
  for (size_t i = 0; i < with.size() && i < without.size(); ++i) {
    std::vector<int> drawn = changedPixels(with[i], without[i]);
    std::vector<int> both;
    std::set_union(pixels.begin(), pixels.end(), drawn.begin(), drawn.end(),
                   std::back_inserter(both));
    pixels = std::move(both);
  }
  sweptText_ = sweptText;
  swept_ = pixels;
  return pixels;
}

std::string DrawnLayout::edgeFault(const LevelLayout& layout, const LevelLayout::Piece& piece,
                                   const std::vector<int>& pixels, int width, int least) const {
  const Vector mapStart = player_.screenPoint(player_.scenePoint(Vector{0, 0}));
  const Vector mapEnd = player_.screenPoint(player_.scenePoint(
      Vector{static_cast<float>(layout.mapWidth), static_cast<float>(layout.mapHeight)}));
  const float strip = buttonsStripEnd();
  // A picture that reaches onto a wall's inner half still reads whole; one
  // that reaches past its middle is cut by it.
  const float wall = kSideWall / 2 * static_cast<float>(width) / kTileWidth;
  int walled = 0;
  for (const int pixel : pixels) {
    const float x = static_cast<float>(pixel % width);
    const float y = static_cast<float>(pixel / width);
    const bool belowMap = y >= mapEnd.y - 1 && piece.name != "target";
    if (x <= mapStart.x || x >= mapEnd.x - 1 || y <= mapStart.y || belowMap) {
      return at(piece) + " is cut off by the map's edge";
    }
    if (y < strip) return at(piece) + " lies under the screen's buttons";
    walled += x < wall || x >= static_cast<float>(width) - wall ? 1 : 0;
  }
  return movingThings_ && walled >= least ? at(piece) + " is cut by the box's side wall" : "";
}

std::string DrawnLayout::movingFault(const LevelLayout& layout, const Pictures& drawn,
                                     const std::vector<MovingReach::Stroke>& strokes,
                                     int fewest) const {
  // Pixels are told in the level's points: the screen's pixel of the map's
  // corner and of a point one unit in from it.
  const Vector origin = player_.screenPoint(player_.scenePoint(Vector{0, 0}));
  const Vector unit = player_.screenPoint(player_.scenePoint(Vector{1, 1}));
  const float perX = unit.x - origin.x;
  const float perY = unit.y - origin.y;
  for (size_t i = 0; i < layout.pieces.size(); ++i) {
    const LevelLayout::Piece& piece = layout.pieces[i];
    const bool star = piece.name == "star";
    if (piece.name != "tutorialText" && !star) continue;
    std::vector<Vector> points;
    points.reserve(drawn.pixels[i].size());
    Vector least{1e9f, 1e9f};
    Vector most{-1e9f, -1e9f};
    for (const int pixel : drawn.pixels[i]) {
      const Vector p{(static_cast<float>(pixel % drawn.width) - origin.x) / perX,
                     (static_cast<float>(pixel / drawn.width) - origin.y) / perY};
      points.push_back(p);
      least = Vector{std::min(least.x, p.x), std::min(least.y, p.y)};
      most = Vector{std::max(most.x, p.x), std::max(most.y, p.y)};
    }
    for (const MovingReach::Stroke& stroke : strokes) {
      if (star && !stroke.coversStars) continue;
      const float r = std::max(stroke.fromRadius, stroke.toRadius);
      if (std::max(stroke.from.x, stroke.to.x) + r < least.x ||
          std::min(stroke.from.x, stroke.to.x) - r > most.x ||
          std::max(stroke.from.y, stroke.to.y) + r < least.y ||
          std::min(stroke.from.y, stroke.to.y) - r > most.y) {
        continue;
      }
      const auto under =
          std::count_if(points.begin(), points.end(), [&](Vector p) { return stroke.covers(p); });
      if (under >= fewest) return at(piece) + " lies under " + stroke.what;
    }
  }
  return {};
}

std::string DrawnLayout::fault(const std::string& levelText, const PlayResult& played) {
  const std::optional<LevelLayout> layout = LevelLayout::parse(levelText);
  if (!layout) return "not a level file";
  const Pictures drawn = pictures(*layout);
  if (drawn.width == 0) return "the scene does not build it";
  const auto& pieces = layout->pieces;
  const int least = kOverlapPixels * static_cast<int>(pictureScale() * pictureScale());
  const std::vector<int>& caption = captionPixels(emptied(*layout));
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string edge = edgeFault(*layout, pieces[i], drawn.pixels[i], drawn.width, least);
    if (!edge.empty()) return edge;
    if (shared(drawn.pixels[i], caption) >= least) {
      return at(pieces[i]) + " lies under the level's caption";
    }
  }
  const bool worded = std::any_of(pieces.begin(), pieces.end(),
                                  [](const auto& piece) { return piece.name == "tutorialText"; });
  const std::vector<int> swept = worded ? sweptPixels(*layout) : std::vector<int>{};
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].name == "tutorialText" && shared(drawn.pixels[i], swept) >= least) {
      return at(pieces[i]) + " lies where the candy or a rope goes";
    }
  }
  std::vector<MovingReach::Stroke> strokes =
      movingThings_ ? MovingReach::of(*layout) : std::vector<MovingReach::Stroke>{};
  if (movingThings_ && worded) {
    const std::vector<MovingReach::Stroke> way =
        MovingReach::ofWay(played, *layout, player_, wayMargin_);
    strokes.insert(strokes.end(), way.begin(), way.end());
  }
  const std::string moving = movingFault(*layout, drawn, strokes, least);
  if (!moving.empty()) return moving;
  for (size_t i = 0; i < pieces.size(); ++i) {
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      if (sameTutorial(pieces[i], pieces[j]) || mayOverlap(pieces[i], pieces[j])) continue;
      if (ringsOnObjects_ && LevelLayout::ringsOver(pieces[i], pieces[j])) continue;
      if (LevelLayout::cutOverCandy(pieces[i], pieces[j])) continue;
      if (shared(drawn.pixels[i], drawn.pixels[j]) >= least) {
        return at(pieces[i]) + " is drawn over " + at(pieces[j]);
      }
    }
  }
  return {};
}
