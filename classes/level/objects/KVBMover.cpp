/*
 * Turns a level's path text into the points a mover follows. pathCapacityFor sizes the room from
 * the text; setPathFromStringAndStart then chooses the circle or the list form by the first
 * character and adds the points after those already there. Sizing and filling read the text
 * through the same helpers, so the room and the number of points agree.
 */
#include "classes/level/objects/KVBMover.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"

namespace {

int pathScale() { return static_cast<int>(levelValue(1, 2)); }

bool isCircle(const std::string& text) { return !text.empty() && text[0] == 'R'; }

// The numbers of a list path: one trailing comma dropped, split at commas.
std::vector<std::string> listValues(const std::string& text) {
  std::string list = text;
  if (!list.empty() && list.back() == ',') {
    list.pop_back();
  }
  std::vector<std::string> values;
  // Without this return an empty text, or a lone comma, would give one empty value instead of
  // none.
  if (list.empty()) {
    return values;
  }
  for (size_t from = 0;;) {
    const size_t comma = list.find(',', from);
    // For the last value comma is npos, and substr then takes the rest of the text.
    values.push_back(list.substr(from, comma == std::string::npos ? comma : comma - from));
    if (comma == std::string::npos) {
      return values;
    }
    from = comma + 1;
  }
}

struct CircleRadius {
  int radius;
  bool capped;
};

// The scaled radius of a circle text, in 64 bits so that no number in the
// file can overflow it, cut to the largest circle the mover keeps.
CircleRadius scaledCircleRadius(const std::string& text) {
  // The number starts after "R" and the direction: "RC100" gives 100, and a text without a number
  // gives 0.
  const int n = text.size() > 2 ? xmlIntValue(text.substr(2)) : 0;
  const int64_t radius = static_cast<int64_t>(n) * pathScale();
  const int64_t largest = 2 * static_cast<int64_t>(KVBMover::MAX_CIRCLE_POINTS);
  // The cap is 2000, but 2001 passes uncut because halving it still gives 1000 points.
  if (radius > largest + 1) {
    return CircleRadius{static_cast<int>(largest), true};
  }
  return CircleRadius{static_cast<int>(radius), false};
}

}  // namespace

KVBMover::KVBMover(int pathCapacity, int moveSpeed, int rotateSpeed)
    : Mover(pathCapacity, moveSpeed, rotateSpeed), speed_(static_cast<float>(moveSpeed)) {}

int KVBMover::pathCapacityFor(const std::string& text) {
  if (isCircle(text)) {
    return scaledCircleRadius(text).radius / 2 + 1;
  }
  // The extra one is the start point: "10,0,10,20" has four values, so two pairs and room for 3.
  return 1 + static_cast<int>(listValues(text).size()) / 2;
}

int KVBMover::circleRadius(const std::string& text) {
  const CircleRadius r = scaledCircleRadius(text);
  if (r.capped) {
    reportAssertion("A circle path of more than " + std::to_string(MAX_CIRCLE_POINTS) +
                    " points: " + text);
  }
  return r.radius;
}

void KVBMover::setPathFromStringAndStart(const std::string& text, Vector start) {
  // Points already in the path count too, since the new ones go after them.
  ensurePathCapacity(pathLen + pathCapacityFor(text));
  if (isCircle(text)) {
    addCircle(text.size() > 1 ? text[1] : '\0', circleRadius(text), start);
  } else {
    addList(text, start);
  }
}

void KVBMover::ensurePathCapacity(int capacity) {
  if (capacity <= pathCapacity) {
    return;
  }
  // Both arrays grow together so that every point has a speed; speeds already set are kept, and
  // new places get the mover's own.
  path.resize(static_cast<size_t>(capacity));
  moveSpeed.resize(static_cast<size_t>(capacity), speed_);
  pathCapacity = capacity;
}

void KVBMover::addCircle(char direction, int radius, Vector start) {
  // A smaller radius would make the count 0 or negative, and the step below divides by it.
  if (radius < 2) {
    return;
  }
  const int count = radius / 2;
  // A radius of 100 gives 50 points 7.2 degrees apart. With y growing downwards, a positive step
  // runs clockwise on the screen.
  float step = static_cast<float>(2 * std::numbers::pi / count);
  if (direction != 'C') {
    step = -step;
  }
  const auto r = static_cast<float>(radius);
  for (int i = 0; i < count; ++i) {
    const double a = static_cast<double>(static_cast<float>(i) * step);
    addPathPoint(Vector{start.x + r * static_cast<float>(std::cos(a)),
                        start.y + r * static_cast<float>(std::sin(a))});
  }
}

void KVBMover::addList(const std::string& text, Vector start) {
  addPathPoint(start);
  const std::vector<std::string> values = listValues(text);
  if (values.size() % 2 != 0) {
    reportAssertion("Assert");
  }
  const auto f = static_cast<float>(pathScale());
  // The bound leaves out an unpaired last number: five values give two points. Each pair is an
  // offset from the start, not from the point before.
  for (size_t i = 0; i + 1 < values.size(); i += 2) {
    addPathPoint(
        Vector{start.x + xmlFloatValue(values[i]) * f, start.y + xmlFloatValue(values[i + 1]) * f});
  }
}
