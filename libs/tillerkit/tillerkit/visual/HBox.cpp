/*
 * Lays children out in a row by keeping a running x: a child is put at nextElementX, which then
 * moves on by the child's width plus the gap. Adding a child extends the row from there, while
 * rearrange() restarts the count at 0 and walks the children again.
 */
#include "tillerkit/visual/HBox.h"

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/visual/LayoutErrors.h"

namespace {

bool isVerticalAlign(int align) {
  return align == TOP || align == VCENTER || align == BOTTOM;
}

bool checkAlign(int align) {
  if (!isVerticalAlign(align)) {
    reportAssertion("Assert");
    return false;
  }
  return true;
}

}  // namespace

HBox::HBox(float offset, int align, float height) : offset(offset), align(align) {
  this->height = height;
  checkAlign(align);
}

Ref<BaseElement> HBox::createFromXML(XMLNode* node) {
  const float gap = requireLayoutAttribute(node, "offset") ? node->floatAttr("offset") : 0;
  const int alignment =
      requireLayoutAttribute(node, "align") ? parseAlignmentString(node->stringAttr("align")) : 0;
  const float boxHeight = requireLayoutAttribute(node, "height") ? node->floatAttr("height") : 0;
  return create<HBox>(gap, alignment, boxHeight);
}

void HBox::addChildWithID(BaseElement* child, int childID) {
  BaseElement::addChildWithID(child, childID);
  if (child == nullptr || childID < 0) {
    return;  // reported by the base
  }
  // align is a public field and may have changed since the constructor tested it.
  if (checkAlign(align)) {
    child->setAnchors(align | LEFT);
  }
  child->x = nextElementX;
  nextElementX += child->width + offset;
  // The gap after the last child is taken off: offset 10 with widths 30 and 50 gives x 0 and 40,
  // nextElementX 100 and width 90.
  width = nextElementX - offset;
}

void HBox::rearrange() {
  nextElementX = 0;
  for (Object* o : *childs) {
    auto* child = static_cast<BaseElement*>(o);
    // A null entry takes up neither width nor gap.
    if (child == nullptr) {
      continue;
    }
    child->x = nextElementX;
    nextElementX += child->width + offset;
  }
  width = nextElementX - offset;
}
