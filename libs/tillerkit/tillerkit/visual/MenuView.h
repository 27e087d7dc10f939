#pragma once

#include "tillerkit/visual/View.h"

// The view of menu screens, whose pictures have premultiplied alpha: drawn
// as View with the blend factors (one, one minus source alpha).
class MenuView : public View {
public:
  void draw() override;
};
