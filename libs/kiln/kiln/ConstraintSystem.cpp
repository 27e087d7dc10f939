#include "kiln/ConstraintSystem.h"

#include <algorithm>
#include <vector>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/GLDrawer.h"

ConstraintSystem::ConstraintSystem() = default;

void ConstraintSystem::addPart(ConstraintedPoint* point) {
  if (point == nullptr) {
    reportAssertion("a system part must be a point");
    return;
  }
  parts.emplace_back(point);
}

void ConstraintSystem::addPartAt(ConstraintedPoint* point, int index) {
  if (point == nullptr) {
    reportAssertion("a system part must be a point");
    return;
  }
  if (index < 0 || index > static_cast<int>(parts.size())) {
    reportAssertion("part index outside the system");
    return;
  }
  parts.insert(parts.begin() + index, Ref<ConstraintedPoint>(point));
}

void ConstraintSystem::update(float dt) {
  integratePoints(parts, dt);
  relaxPoints(parts, relaxationTimes);
}

void ConstraintSystem::draw() {
  constexpr RGBAColor kColor{0.5f, 0.1f, 0.5f, 1};
  constexpr float kPointRadius = 3;
  constexpr int kPointVertices = 15;
  std::vector<float> lines;
  for (const ConstraintedPoint* p : parts) {
    if (p == nullptr) continue;
    for (const Constraint& c : p->constraints) {
      if (c.cp != nullptr)
        lines.insert(lines.end(), {p->pos.x, p->pos.y, c.cp->pos.x, c.cp->pos.y});
    }
  }
  gl().disable(GL_TEXTURE_2D);
  drawLines(lines.data(), static_cast<int>(lines.size() / 2), kColor);
  for (const ConstraintedPoint* p : parts) {
    if (p != nullptr) drawCircle(p->pos.x, p->pos.y, kPointRadius, kPointVertices, kColor);
  }
  gl().enable(GL_TEXTURE_2D);
  gl().color4f(1, 1, 1, 1);
}

void integratePoints(std::span<const Ref<ConstraintedPoint>> points, float dt) {
  for (ConstraintedPoint* p : points) {
    if (p != nullptr) {
      integratePointVerlet(*p, dt);
    }
  }
}

void relaxPointsInOrder(std::span<const Ref<ConstraintedPoint>> points, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    for (ConstraintedPoint* p : points) {
      if (p != nullptr) {
        satisfyPointConstraints(*p);
      }
    }
  }
}

namespace {

using Points = std::span<const Ref<ConstraintedPoint>>;

bool isAmong(const ConstraintedPoint* point, Points points) {
  return std::any_of(points.begin(), points.end(),
                     [point](const Ref<ConstraintedPoint>& p) { return p.get() == point; });
}

// A pinned head only goes back to its pin, whatever it holds, so it must
// hold none of the points (one of them would then be the head twice over); a
// free one must hold nothing, as it moves only with point 1.
bool headFitsChain(Points points) {
  const ConstraintedPoint& head = *points[0];
  if (!head.isPinned()) {
    return head.constraints.empty();
  }
  return std::none_of(
      head.constraints.begin(), head.constraints.end(),
      [points](const Constraint& c) { return c.cp != nullptr && isAmong(c.cp, points); });
}

// Point i is tied to point i - 1 and otherwise holds only a pinned head (a
// strengthened rope's limits) or, for the last point, points outside the
// list. Every point tied to the one before, with a head tied to none of
// them, also means that no point is in the list twice.
bool linkFitsChain(Points points, size_t i) {
  const ConstraintedPoint* before = points[i - 1];
  const ConstraintedPoint* head = points[0];
  const bool last = i + 1 == points.size();
  bool linked = false;
  for (const Constraint& c : points[i]->constraints) {
    if (c.cp == nullptr) {
      continue;
    }
    if (c.cp == before) {
      linked = true;
    } else if (c.cp == head && head->isPinned()) {
      // Read only, and at its pin from the head's first relaxation on.
    } else if (!last || isAmong(c.cp, points)) {
      return false;
    }
  }
  return linked;
}

// Pass p relaxes point i at time i + 2p: by then pass p has relaxed point
// i - 1 (time - 1) and pass p - 1 point i + 1 (time - 1), the last to move
// point i, while the points relaxed at one time touch none of each other's
// points. So every relaxation sees exactly the values it sees in order.
void relaxChain(Points points, int passes) {
  const int count = static_cast<int>(points.size());
  const int lastTime = count - 1 + 2 * (passes - 1);
  for (int time = 0; time <= lastTime; ++time) {
    const int firstPass = time < count ? 0 : (time - count + 2) / 2;
    const int lastPass = std::min(passes - 1, time / 2);
    for (int pass = firstPass; pass <= lastPass; ++pass) {
      satisfyPointConstraints(*points[static_cast<size_t>(time - 2 * pass)]);
    }
  }
}

}  // namespace

bool relaxesAsChain(Points points) {
  if (points.size() < 2 ||
      std::any_of(points.begin(), points.end(),
                  [](const Ref<ConstraintedPoint>& p) { return p == nullptr; })) {
    return false;
  }
  if (!headFitsChain(points)) {
    return false;
  }
  for (size_t i = 1; i < points.size(); ++i) {
    if (!linkFitsChain(points, i)) {
      return false;
    }
  }
  return true;
}

void relaxPoints(Points points, int passes) {
  if (passes > 1 && relaxesAsChain(points)) {
    relaxChain(points, passes);
  } else {
    relaxPointsInOrder(points, passes);
  }
}
