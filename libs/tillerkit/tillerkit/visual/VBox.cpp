/*
 * Stacks children downwards with a running position, nextElementY, which each stacked add gives to
 * the child as its y and then moves past the child's height and the gap. addChild and
 * addChildWithAdditionalOffset pick the id, then hand over to addChildWithIDWithAdditionalOffset,
 * which does the placing. Removals adjust the same running position and leave the remaining
 * children where they are.
 */
#include "tillerkit/visual/VBox.h"

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/visual/LayoutErrors.h"

namespace {

bool isHorizontalAlign(int align) {
  return align == LEFT || align == HCENTER || align == RIGHT;
}

bool checkAlign(int align) {
  if (!isHorizontalAlign(align)) {
    reportAssertion("Assert");
    return false;
  }
  return true;
}

}  // namespace

VBox::VBox(float offset, int align, float width) : offset(offset), align(align) {
  this->width = width;
  checkAlign(align);
}

Ref<BaseElement> VBox::createFromXML(XMLNode* node) {
  const float gap = requireLayoutAttribute(node, "offset") ? node->floatAttr("offset") : 0;
  const int alignment =
      requireLayoutAttribute(node, "align") ? parseAlignmentString(node->stringAttr("align")) : 0;
  const float boxWidth = requireLayoutAttribute(node, "width") ? node->floatAttr("width") : 0;
  return create<VBox>(gap, alignment, boxWidth);
}

int VBox::addChild(BaseElement* child) {
  return addChildWithAdditionalOffset(child, 0);
}

int VBox::addChildWithAdditionalOffset(BaseElement* child, float extra) {
  const int childID = childs->getFirstEmptyIndex();
  addChildWithIDWithAdditionalOffset(child, childID, extra);
  return childID;
}

void VBox::addChildWithIDWithAdditionalOffset(BaseElement* child, int childID, float extra) {
  BaseElement::addChildWithID(child, childID);
  if (child == nullptr || childID < 0) {
    return;  // reported by the base
  }
  if (checkAlign(align)) {
    child->setAnchors(align | TOP);
  }
  nextElementY += extra;
  child->y = nextElementY;
  nextElementY += child->height + offset;
  // With offset 10, a first child 20 high gets y 0 and leaves nextElementY 30 and height 20; a
  // second, 30 high, gets y 30 and leaves 70 and 60.
  height = nextElementY - offset - extra;
}

void VBox::removeChildWithID(int childID) {
  // This must run before the base removes the child, whose height is still needed.
  if (childID >= 0 && childID == childs->count() - 1) {
    if (BaseElement* child = getChild(childID)) {
      nextElementY -= child->height;
    }
  }
  BaseElement::removeChildWithID(childID);
}

void VBox::removeAllChilds() {
  nextElementY = 0;
  BaseElement::removeAllChilds();
}
