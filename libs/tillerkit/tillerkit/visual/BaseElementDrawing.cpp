/*
 * Places an element, applies its transform, tint and blend mode to the GL state, and draws its
 * visible children. preDraw sets the state up; postDraw draws the children and takes the matrix
 * and colour back, and a subclass puts its own drawing between the two. Positions with a parent
 * anchor already include the parent's drawX and drawY, so the matrix carries only scale, rotation,
 * skew and translation.
 */
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/BaseElement.h"

namespace {

bool isScaled(const BaseElement& e) { return e.scaleX != 1 || e.scaleY != 1; }
bool isRotated(const BaseElement& e) { return e.rotation != 0; }
bool isTranslated(const BaseElement& e) { return e.translateX != 0 || e.translateY != 0; }
bool isSkewed(const BaseElement& e) { return e.skewX != 0 || e.skewY != 0; }

// The condition under which preDraw pushes a matrix and restoreTransformations
// pops it: the element's transform is not the identity.
bool hasTransform(const BaseElement& e) {
  return isScaled(e) || isRotated(e) || isTranslated(e) || isSkewed(e);
}

bool isTinted(const BaseElement& e) { return !(e.color == RGBAColor{1, 1, 1, 1}); }

// The parent's anchor point on one axis (the first set flag of the axis wins);
// `current` is kept when the axis has no flag.
float parentAnchorPoint(int flags, int first, int middle, int last, float parentStart,
                        float parentSize, float offset, float current) {
  if (flags & first) return parentStart + offset;
  if (flags & middle) return parentStart + offset + parentSize * 0.5f;
  if (flags & last) return parentStart + offset + parentSize;
  return current;
}

// Moves a point of the element to its top-left corner on one axis.
float ownAnchorShift(int flags, int first, int middle, int last, float point, float size) {
  if (flags & first) return point;
  if (flags & middle) return point - size * 0.5f;
  if (flags & last) return point - size;
  return point;
}

// GL applies the last call to the vertices first: translation, then skew, scale and rotation. The
// translation is therefore scaled and turned too: translateX 10 under scaleX 2 moves the element
// by 20. The rotation pivot is the box centre plus the rotation centre, so drawX 100, width 40 and
// rotationCenterX 10 give 130. Each pivot is moved to the origin and back around the calls that
// need it.
void applyTransform(const BaseElement& e) {
  gl().pushMatrix();
  const bool rotated = isRotated(e);
  const bool scaled = isScaled(e);
  const bool skewed = isSkewed(e);
  if (rotated || scaled || skewed) {
    float pivotX = e.drawX + e.width * 0.5f + e.rotationCenterX;
    float pivotY = e.drawY + e.height * 0.5f + e.rotationCenterY;
    if (rotated) {
      gl().translatef(pivotX, pivotY, 0);
      gl().rotatef(e.rotation, 0, 0, 1);
      gl().translatef(-pivotX, -pivotY, 0);
    }
    if (scaled || skewed) {
      // Scale and skew work around the plain box centre unless this flag asks for the rotation
      // pivot.
      if (!e.scaleInRotationCenter) {
        pivotX = e.drawX + e.width * 0.5f;
        pivotY = e.drawY + e.height * 0.5f;
      }
      gl().translatef(pivotX, pivotY, 0);
      if (scaled) {
        gl().scalef(e.scaleX, e.scaleY, 1);
      }
      if (skewed) {
        // x' = x - skewX * y, y' = y - skewY * x (column-major).
        const GLfloat shear[16] = {1, -e.skewY, 0, 0, -e.skewX, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        gl().multMatrixf(shear);
      }
      gl().translatef(-pivotX, -pivotY, 0);
    }
  }
  if (isTranslated(e)) {
    gl().translatef(e.translateX, e.translateY, 0);
  }
}

}  // namespace

void applyBlendingMode(int mode) {
  switch (mode) {
    case BLENDING_ALPHA:
      gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BLENDING_PREMULTIPLIED:
      gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BLENDING_ADDITIVE:
      gl().blendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    // An unknown mode leaves the blend function as it was last set.
    default:
      break;
  }
}

// Reads the parent's drawX, drawY and size, so the parent must have been placed first; draw does
// that by running preDraw before the children. Example on x: a parent at 100 with width 200, both
// anchors HCENTER, x 0 and own width 50 give 200, then 200 - 25 = 175.
void calculateTopLeft(BaseElement* element) {
  BaseElement& e = *element;
  if (e.parentAnchor == NO_PARENT_ANCHOR) {
    e.drawX = e.x;
    e.drawY = e.y;
  } else if (e.parent == nullptr) {
    // A parent anchor without a parent: the position is taken as absolute.
    reportAssertion("Assert");
    e.drawX = e.x;
    e.drawY = e.y;
  } else {
    const BaseElement& p = *e.parent;
    e.drawX = parentAnchorPoint(e.parentAnchor, LEFT, HCENTER, RIGHT, p.drawX, p.width, e.x, e.drawX);
    e.drawY = parentAnchorPoint(e.parentAnchor, TOP, VCENTER, BOTTOM, p.drawY, p.height, e.y, e.drawY);
  }
  e.drawY = ownAnchorShift(e.anchor, TOP, VCENTER, BOTTOM, e.drawY, e.height);
  e.drawX = ownAnchorShift(e.anchor, LEFT, HCENTER, RIGHT, e.drawX, e.width);
}

void restoreTransformations(BaseElement* element) {
  // Must answer as it did in preDraw: if the transform becomes or stops being the identity while
  // drawing, pushes and pops no longer match.
  if (hasTransform(*element)) {
    gl().popMatrix();
  }
}

void restoreColor(BaseElement* element) {
  if (isTinted(*element)) {
    gl().color4f(1, 1, 1, 1);
  }
}

void BaseElement::draw() {
  preDraw();
  postDraw();
}

void BaseElement::preDraw() {
  calculateTopLeft(this);
  if (hasTransform(*this)) {
    applyTransform(*this);
  }
  if (isTinted(*this)) {
    gl().color4f(color.r, color.g, color.b, color.a);
  }
  applyBlendingMode(blendingMode);
}

void BaseElement::postDraw() {
  // Undone before the children when they are not to inherit it, and after them otherwise, so the
  // matrix pushed in preDraw is popped once either way.
  if (!passTransformationsToChilds) {
    restoreTransformations(this);
  }
  if (!passColorToChilds) {
    restoreColor(this);
  }
  const int n = childs->count();
  for (int i = 0; i < n; ++i) {
    BaseElement* child = childSlot(i);
    if (child != nullptr && child->visible) {
      Ref<BaseElement> hold(child);
      child->draw();
    }
  }
  if (passTransformationsToChilds) {
    restoreTransformations(this);
  }
  if (passColorToChilds) {
    restoreColor(this);
  }
}
