#include "tillerkit/app/StartupView.h"

#include "platform/gl/GLBackend.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/Texture2D.h"

namespace {

// The tall phone's extra height above the base phone's, split between top and
// bottom: the bar moves down by this much.
constexpr float kTallShift = 88;

Ref<Texture2D> resourceTexture(int id) {
  ResourceMgr* resources = Application::sharedResourceMgr();
  return resources != nullptr ? refCast<Texture2D>(resources->getResource(id)) : nullptr;
}

}  // namespace

void StartupView::draw() {
  gl().enable(GL_TEXTURE_2D);
  gl().enable(GL_BLEND);
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  preDraw();
  if (Ref<Texture2D> background = resourceTexture(kBackgroundResource)) {
    drawTexture(background, 0, 0);
  }
  if (IS_TALL_SCREEN) {
    gl().translatef(0, kTallShift, 0);
  }
  if (Ref<Texture2D> bar = resourceTexture(kBarResource)) {
    drawBar(bar);
  }
  if (IS_TALL_SCREEN) {
    gl().translatef(0, -kTallShift, 0);
  }
  postDraw();
  gl().disable(GL_TEXTURE_2D);
}

void StartupView::drawBar(Texture2D* bar) {
  const int percent = Application::sharedResourceMgr()->getPercentLoaded();
  const int fullWidth = IS_RETINA ? 448 : 224;
  const float w = static_cast<float>(percent * fullWidth / 100);
  const float h = IS_RETINA ? 30.0f : 15.0f;
  const float x = IS_RETINA ? 90.0f : 45.0f;
  const float y = IS_RETINA ? 896.0f : 448.0f;
  drawTexturePart(bar, 0, 0, w, h, x, y);
}
