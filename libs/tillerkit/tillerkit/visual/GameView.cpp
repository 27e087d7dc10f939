#include "tillerkit/visual/GameView.h"

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/support/GLDrawer.h"

namespace {

constexpr int kShadedChild = 3;

// A full-screen rectangle in `color`, untextured, blended by source alpha;
// texturing and opaque white come back afterwards.
void fillScreen(RGBAColor color) {
  gl().disable(GL_TEXTURE_2D);
  gl().enable(GL_BLEND);
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  drawSolidRectangle(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, color);
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
}

}  // namespace

// Sets up the same drawing state as View, so the level's elements find
// texturing on whatever the previous screen left.
void GameView::draw() {
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
  gl().enable(GL_BLEND);
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const int count = childsCount();
  for (int i = 0; i < count; ++i) {
    Ref<BaseElement> child = getChild(i);
    if (!child || !child->visible) {
      continue;
    }
    if (i == kShadedChild) {
      drawShade();
    }
    child->draw();
  }
  if (const auto* scene = dynamic_cast<const SceneDimming*>(getChild(0))) {
    if (scene->currentDimTime() > 0) {
      drawFlash(*scene);
    }
  }
  gl().disable(GL_TEXTURE_2D);
  gl().disable(GL_BLEND);
}

void GameView::drawShade() { fillScreen(RGBAColor{0.1f, 0.1f, 0.1f, 0.5f}); }

void GameView::drawFlash(const SceneDimming& scene) {
  const float fraction = scene.currentDimTime() / kDimDuration;
  const float alpha = scene.currentRestartState() != 0 ? fraction : 1 - fraction;
  fillScreen(RGBAColor{1, 1, 1, alpha});
}
