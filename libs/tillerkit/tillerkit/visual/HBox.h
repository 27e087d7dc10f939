#pragma once

#include "tillerkit/visual/BaseElement.h"

class XMLNode;

// A row: each child added (at any id) goes to the right of the previous one,
// `offset` units apart, aligned vertically as `align` says (TOP, VCENTER or
// BOTTOM). The height is fixed; the width follows the children. Removing a
// child leaves its gap until rearrange() closes up the row.
class HBox : public BaseElement {
public:
  // An align other than TOP, VCENTER or BOTTOM is reported (here and at every
  // child added; such children keep their anchors but are still placed).
  HBox(float offset, int align, float height);

  // The layout constructor: "offset", "align" (one vertical word) and
  // "height" are required (a missing one is reported and reads 0).
  static Ref<BaseElement> createFromXML(XMLNode* node);

  float offset = 0;  // gap between children
  int align = TOP;
  float nextElementX = 0;  // where the next child goes

  void addChildWithID(BaseElement* child, int childID) override;
  // Places every child again from the left, in id order.
  void rearrange();
};
