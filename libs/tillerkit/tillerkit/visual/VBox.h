#pragma once

#include "tillerkit/visual/BaseElement.h"

class XMLNode;

// A column: each child added with addChild() hangs below the previous one,
// `offset` units apart, aligned horizontally as `align` says (LEFT, HCENTER
// or RIGHT). The width is fixed; the height follows the children. Children
// added with addChildWithID() or addChildTopmost() are not stacked. Removing
// a child from the middle moves nothing.
class VBox : public BaseElement {
public:
  // An align other than LEFT, HCENTER or RIGHT is reported (here and at every
  // child added; such children keep their anchors but are still stacked).
  VBox(float offset, int align, float width);

  // The layout constructor: "offset", "align" (one horizontal word) and
  // "width" are required (a missing one is reported and reads 0).
  static Ref<BaseElement> createFromXML(XMLNode* node);

  float offset = 0;  // gap between children
  int align = LEFT;
  float nextElementY = 0;  // where the next child goes

  int addChild(BaseElement* child) override;
  // Adds at the lowest free id with `extra` more gap above the child; returns
  // the id. The extra gap of the last child added is not counted in the height.
  int addChildWithAdditionalOffset(BaseElement* child, float extra);
  void addChildWithIDWithAdditionalOffset(BaseElement* child, int childID, float extra);
  // Removing the highest id gives its height back to nextElementY (the gap
  // after it stays; the box's height does not change).
  void removeChildWithID(int childID) override;
  // Starts stacking from the top again; the height stays.
  void removeAllChilds() override;
};
