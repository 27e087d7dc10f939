#include "classes/level/LevelWork.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "tillerkit/base/XMLNode.h"

namespace {

// What one object of these kinds costs, whatever its values.
struct KindCost {
  std::string_view kind;
  double cost;
};
constexpr KindCost kFixedCosts[] = {
    {"star", 40},     {"bubble", 30},     {"pump", 20},         {"rocket", 20},
    {"sock", 15},     {"spike1", 25},     {"spike2", 25},       {"spike3", 25},
    {"spike4", 25},   {"electro", 25},    {"wind", 25},         {"load", 15},
    {"lantern", 110}, {"ghost", 30},      {"hiddenElement", 5}, {"bouncer1", 10},
    {"bouncer2", 10}, {"steamTube", 135}, {"gap", 5},           {"gravitySwitch", 5},
    {"hidden01", 10}, {"hidden02", 10},   {"hidden03", 10},     {"lightBulb", 240},
    {"target", 10},
};

// A rotated circle of the shipped size, and its cost at most (a screen
// filled).
constexpr double kCircleCost = 140;
constexpr double kCircleSize = 60;
constexpr double kMostCircleCost = 1700;
// A belt of the shipped width and length, and its cost at most.
constexpr double kBeltCost = 70;
constexpr double kBeltArea = 34 * 200;
constexpr double kMostBeltCost = 1250;

// A hook, and what a spider, a path (with a bee's trail of pollen) and a
// slide add to it.
constexpr double kHookCost = 15;
constexpr double kSpiderCost = 25;
constexpr double kPathCost = 100;
constexpr double kSlideCost = 50;
constexpr double kSlideCostPerUnit = 0.01;

// A rope, a unit of its length, and the square of the number of ropes.
constexpr double kRopeCost = 20;
constexpr double kRopeCostPerUnit = 0.1;
constexpr double kRopesSquareCost = 0.2;

// A tutorial picture, and a letter of a tutorial text.
constexpr double kTutorialPictureCost = 15;
constexpr double kTutorialLetterCost = 10;

const std::string* attribute(const XMLNode& element, const char* name) {
  const auto found = element.attributes.find(name);
  return found == element.attributes.end() ? nullptr : &found->second;
}

std::string text(const XMLNode& element, const char* name) {
  const std::string* value = attribute(element, name);
  return value != nullptr ? *value : std::string();
}

double number(const XMLNode& element, const char* name) {
  return std::fabs(xmlFloatValue(text(element, name)));
}

const KindCost* fixedCost(const std::string& kind) {
  const auto found = std::find_if(std::begin(kFixedCosts), std::end(kFixedCosts),
                                  [&kind](const KindCost& k) { return k.kind == kind; });
  return found == std::end(kFixedCosts) ? nullptr : found;
}

// The cost of a picture `scale` times the area of the shipped one's.
double areaCost(double cost, double scale, double most) {
  return std::min(most, cost * std::max(1.0, scale));
}

// "tutorial01" to "tutorial10".
bool isTutorialPicture(std::string_view kind) {
  return kind.size() == 10 && kind.starts_with("tutorial") && std::isdigit(kind[8]) != 0 &&
         std::isdigit(kind[9]) != 0;
}

// The letters of a UTF-8 text (its bytes that start a character).
int letters(const std::string& text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

void LevelWork::add(const XMLNode& element) {
  const std::string path = text(element, "path");
  if (path.size() > 2 && path[0] == 'R') {
    pathPoints_ += std::max(0, xmlIntValue(path.substr(2)) / 2);
  }
  const std::string& kind = element.name;
  double cost = 0;
  if (const KindCost* fixed = fixedCost(kind)) {
    cost = fixed->cost;
  } else if (kind == "rotatedCircle") {
    const double size = number(element, "size") / kCircleSize;
    cost = areaCost(kCircleCost, size * size, kMostCircleCost);
  } else if (kind == "transporter") {
    const double area = number(element, "width") * number(element, "length");
    cost = areaCost(kBeltCost, area / kBeltArea, kMostBeltCost);
  } else if (kind == "grab") {
    addGrab(element);
    return;
  } else if (kind == "tutorialText" || isTutorialPicture(kind)) {
    // One without a language is never shown.
    if (const std::string* language = attribute(element, "locale")) {
      languages_[*language] += kind == "tutorialText"
                                   ? kTutorialLetterCost * letters(text(element, "text"))
                                   : kTutorialPictureCost;
    }
    return;
  }
  if (cost > 0) {
    Part& part = kinds_[kind];
    ++part.count;
    part.cost += cost;
  }
}

void LevelWork::addGrab(const XMLNode& element) {
  double cost = kHookCost;
  if (text(element, "spider") == "true") cost += kSpiderCost;
  if (attribute(element, "path") != nullptr) cost += kPathCost;
  if (attribute(element, "moveLength") != nullptr) {
    cost += kSlideCost + kSlideCostPerUnit * number(element, "moveLength");
  }
  Part& hooks = kinds_["grab"];
  ++hooks.count;
  hooks.cost += cost;
  if (text(element, "gun") == "true") return;
  // A rope hook's rope, or the rope of a hook that takes the candy when it
  // comes within its reach.
  const float radius = xmlFloatValue(text(element, "radius"));
  ++ropes_;
  ropeLength_ += radius == -1 ? std::max(0, xmlIntValue(text(element, "length")))
                              : std::fabs(static_cast<double>(radius));
}

double LevelWork::ropesCost() const {
  return kRopeCost * ropes_ + kRopeCostPerUnit * ropeLength_ +
         kRopesSquareCost * ropes_ * static_cast<double>(ropes_);
}

double LevelWork::total() const {
  double sum = ropesCost();
  for (const auto& [kind, part] : kinds_) sum += part.cost;
  double tutorials = 0;
  for (const auto& [language, cost] : languages_) tutorials = std::max(tutorials, cost);
  return sum + tutorials;
}

std::string LevelWork::largestPart() const {
  double largest = ropesCost();
  std::string what = std::to_string(ropes_) + " ropes";
  for (const auto& [kind, part] : kinds_) {
    if (part.cost > largest) {
      largest = part.cost;
      what = std::to_string(part.count) + " \"" + kind + "\" elements";
    }
  }
  for (const auto& [language, cost] : languages_) {
    if (cost > largest) {
      largest = cost;
      what = "tutorials in \"" + language + "\"";
    }
  }
  return std::to_string(static_cast<long long>(std::ceil(largest))) + " for its " + what;
}
