/*
 * Stacks two plain rectangles in a new view, the background first so that the square is drawn over
 * it.
 */
#include "classes/widgets/StandInView.h"

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/View.h"

namespace {

constexpr RGBAColor kMark{239.0f / 255.0f, 219.0f / 255.0f, 123.0f / 255.0f, 1.0f};

Ref<RectangleElement> rectangle(float w, float h, RGBAColor color) {
  Ref<RectangleElement> r = create<RectangleElement>();
  r->width = w;
  r->height = h;
  r->color = color;
  return r;
}

}  // namespace

Ref<View> createStandInView(RGBAColor background) {
  Ref<View> view = create<View>();
  view->addChild(rectangle(SCREEN_WIDTH, SCREEN_HEIGHT, background));
  // Both sides come from the screen's width, so the shape stays square whatever the height: 80 by
  // 80 at a width of 320.
  Ref<RectangleElement> square = rectangle(SCREEN_WIDTH / 4, SCREEN_WIDTH / 4, kMark);
  square->setAnchorParentAnchor(CENTER, CENTER);
  view->addChild(square);
  return view;
}
