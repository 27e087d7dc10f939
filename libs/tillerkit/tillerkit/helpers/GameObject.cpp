/*
 * Places a level object from its XML node, moves it along its path and tests its box against other
 * things. Initialisation sets the position and box first and calls parseMover last, since the path
 * starts from that position. On each update the mover's position and angle are copied into the
 * object, and the turned corners are recomputed once rotateWithBB has been used. The overlap tests
 * add the drawn top-left corner to the box, so they depend on drawX and drawY being current.
 */
#include "tillerkit/helpers/GameObject.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/core/ResourceDescription.h"
#include "tillerkit/support/GLDrawer.h"

namespace {

// Paths of circles ("R", a direction, a radius r) hold r / 2 points.
constexpr int kDefaultPathCapacity = 100;
const RGBAColor kBoxColor{1, 0, 0, 1};

Quad2D corners(const Rectangle& r) {
  return makeQuad2D(r.x, r.y, r.w, r.h);
}

// Attributes of level objects read as numbers; a missing one reads 0.
int intAttrOrZero(const XMLNode& node, const char* name) {
  return node.hasAttr(name) ? node.intAttr(name) : 0;
}

float floatAttrOrZero(const XMLNode& node, const char* name) {
  return node.hasAttr(name) ? node.floatAttr(name) : 0.0f;
}

// Must leave room for the points Mover will append: "RC100" gives 100 / 2 + 1 = 51 for a circle of
// 50 points. Other paths get the fixed capacity, which includes the start point.
int pathCapacity(const std::string& path) {
  if (path.empty() || path[0] != 'R') {
    return kDefaultPathCapacity;
  }
  const int radius = path.size() > 2 ? xmlIntValue(path.substr(2)) : 0;
  return radius / 2 + 1;
}

struct Box {
  float left, top, right, bottom;
};

// Uses the unturned bb even when rotatedBB is set; of the overlap tests here, only
// pointInGameObject looks at rbb.
Box drawnBox(const GameObject& o) {
  const float left = o.drawX + o.bb.x;
  const float top = o.drawY + o.bb.y;
  return Box{left, top, left + o.bb.w, top + o.bb.h};
}

}  // namespace

GameObject::GameObject(Texture2D* texture) : Animation(texture) {
  bb = Rectangle{0, 0, width, height};
  rbb = corners(bb);
  anchor = CENTER;
}

GameObject::GameObject() { anchor = CENTER; }

GameObject::~GameObject() = default;

void GameObject::initWithTextureIDXOffYOffXML(int textureID, int xOff, int yOff, XMLNode* xml) {
  type = textureID;
  if (xml == nullptr) {
    reportAssertion("Assert");
    return;
  }
  x = static_cast<float>(xOff + intAttrOrZero(*xml, "x"));
  y = static_cast<float>(yOff + intAttrOrZero(*xml, "y"));
  bb = Rectangle{0, 0, width, height};
  if (xml->hasAttr("bb")) {
    const std::vector<std::string> parts = componentsSeparatedBy(xml->stringAttr("bb"), ',');
    // With fewer than four numbers the box stays the whole element, as set above; numbers after
    // the fourth are ignored.
    if (parts.size() < 4) {
      reportAssertion("Assert");
    } else {
      bb = Rectangle{
          static_cast<float>(xmlIntValue(parts[0])), static_cast<float>(xmlIntValue(parts[1])),
          static_cast<float>(xmlIntValue(parts[2])), static_cast<float>(xmlIntValue(parts[3]))};
    }
  }
  // rbb is derived from bb, so code that changes bb has to refresh it too.
  rbb = corners(bb);
  parseMover(xml);
}

void GameObject::setBBFromFirstQuad() {
  if (!checkQuad(0)) {
    return;
  }
  const Vector offset = texture->quadOffsets[0];
  const Rectangle& rect = texture->quadRects[0];
  bb = Rectangle{std::round(offset.x), std::round(offset.y), rect.w, rect.h};
  rbb = corners(bb);
}

void GameObject::parseMover(XMLNode* xml) {
  if (xml == nullptr) {
    reportAssertion("Assert");
    return;
  }
  rotation = floatAttrOrZero(*xml, "angle");
  if (!xml->hasAttr("path")) {
    return;
  }
  const std::string path = xml->stringAttr("path");
  Ref<Mover> newMover = createPathMover(path, floatAttrOrZero(*xml, "moveSpeed"),
                                        floatAttrOrZero(*xml, "rotateSpeed"));
  // update copies the mover's angle into rotation, so without this the object would lose its
  // "angle" as soon as the mover ran.
  newMover->angle = rotation;
  newMover->setPathFromStringAndStart(path, Vector{x, y});
  setMover(newMover);
  // Comes after the points are added, because start does nothing on an empty path.
  newMover->start();
}

Ref<Mover> GameObject::createPathMover(const std::string& path, float moveSpeed,
                                       float rotateSpeed) {
  return ::create<Mover>(pathCapacity(path), static_cast<int>(moveSpeed),
                         static_cast<int>(rotateSpeed));
}

void GameObject::setMover(Mover* newMover) {
  if (mover) {
    reportAssertion("Assert");
  }
  mover = newMover;
}

void GameObject::update(float delta) {
  Animation::update(delta);
  // Runs before the mover step, so this first drawn position comes from x and y as they stood
  // before any movement.
  if (!topLeftCalculated) {
    calculateTopLeft(this);
    topLeftCalculated = true;
  }
  if (!mover) {
    return;
  }
  mover->update(delta);
  x = mover->pos.x;
  y = mover->pos.y;
  const auto angle = static_cast<float>(mover->angle);
  if (rotatedBB) {
    rotateWithBB(angle);
  } else {
    rotation = angle;
  }
}

void GameObject::rotateWithBB(float degrees) {
  rotatedBB = true;
  rotation = degrees;
  // Turns the corners of the untouched bb each time, not the previous rbb, so `degrees` is an
  // absolute angle and rounding errors do not pile up.
  const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  // In the same coordinates as bb, from the element's top-left corner: a 100 by 60 element with no
  // rotation centre offset turns about (50, 30).
  const Vector pivot{width / 2 + rotationCenterX, height / 2 + rotationCenterY};
  const Vector tl = vectRotateAround(Vector{bb.x, bb.y}, radians, pivot);
  const Vector tr = vectRotateAround(Vector{bb.x + bb.w, bb.y}, radians, pivot);
  const Vector bl = vectRotateAround(Vector{bb.x, bb.y + bb.h}, radians, pivot);
  const Vector br = vectRotateAround(Vector{bb.x + bb.w, bb.y + bb.h}, radians, pivot);
  rbb = Quad2D{tl.x, tl.y, tr.x, tr.y, bl.x, bl.y, br.x, br.y};
}

void GameObject::drawBB() {
  gl().disable(GL_TEXTURE_2D);
  if (!rotatedBB) {
    drawRectangle(drawX + bb.x, drawY + bb.y, bb.w, bb.h, kBoxColor);
  } else {
    const float x0 = drawX;
    const float y0 = drawY;
    drawLine(x0 + rbb.tlX, y0 + rbb.tlY, x0 + rbb.trX, y0 + rbb.trY, kBoxColor);
    drawLine(x0 + rbb.trX, y0 + rbb.trY, x0 + rbb.brX, y0 + rbb.brY, kBoxColor);
    drawLine(x0 + rbb.brX, y0 + rbb.brY, x0 + rbb.blX, y0 + rbb.blY, kBoxColor);
    drawLine(x0 + rbb.blX, y0 + rbb.blY, x0 + rbb.tlX, y0 + rbb.tlY, kBoxColor);
  }
  gl().enable(GL_TEXTURE_2D);
  // Puts the colour back to white, so that images drawn afterwards are not tinted by the box
  // colour.
  gl().color4f(1, 1, 1, 1);
}

void GameObject::draw() {
  Animation::draw();
  if (isDrawBB) {
    drawBB();
  }
}

// --- Overlap tests ------------------------------------------------------------------

bool objectsIntersect(const GameObject* a, const GameObject* b) {
  if (a == nullptr || b == nullptr) {
    reportAssertion("Assert");
    return false;
  }
  const Box p = drawnBox(*a);
  const Box q = drawnBox(*b);
  // Two boxes are apart when one ends before the other begins on either axis. The comparisons are
  // strict, so a right edge at 10 and a left edge at 10 still overlap.
  return !(p.right < q.left || p.left > q.right || p.top > q.bottom || p.bottom < q.top);
}

bool pointInGameObject(const GameObject* object, float x, float y) {
  if (object == nullptr) {
    reportAssertion("Assert");
    return false;
  }
  if (!object->rotatedBB) {
    const Box box = drawnBox(*object);
    // The right and bottom edges are left out, so a point on the border of two adjoining boxes
    // belongs to just one of them.
    return box.left <= x && x < box.right && box.top <= y && y < box.bottom;
  }
  const Quad2D& r = object->rbb;
  const float dx = object->drawX;
  const float dy = object->drawY;
  // The point is passed as a box whose four corners coincide, so the general quad test can answer
  // for it.
  const BoxCorners point{Vector{x, y}, Vector{x, y}, Vector{x, y}, Vector{x, y}};
  // The corners go round the outline here, while Quad2D stores bottom-left before bottom-right;
  // copying the fields in stored order would cross the sides.
  const BoxCorners box{Vector{dx + r.tlX, dy + r.tlY}, Vector{dx + r.trX, dy + r.trY},
                       Vector{dx + r.brX, dy + r.brY}, Vector{dx + r.blX, dy + r.blY}};
  return quadsOverlap(point, box);
}

bool objectIntersectsRect(const GameObject* object, float x1, float y1, float x2, float y2) {
  if (object == nullptr) {
    reportAssertion("Assert");
    return false;
  }
  const Box box = drawnBox(*object);
  // Expects x1 <= x2 and y1 <= y2. With x1 = 10 and x2 = 0, a box from 3 to 5 would count as
  // outside.
  return !(box.left > x2 || box.right < x1 || box.bottom < y1 || box.top > y2);
}
