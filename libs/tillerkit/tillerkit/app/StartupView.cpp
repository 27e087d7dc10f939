#include "tillerkit/app/StartupView.h"

#include <algorithm>

#include "platform/gl/GLBackend.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/Texture2D.h"

namespace {

// The tall phone's extra height above the base phone's, split between top and
// bottom: the bar moves down by this much.
constexpr float kTallShift = 88;
// The base phone's picture is this large; the bar's place is given in it.
constexpr float kBasePictureWidth = 320;
constexpr float kBasePictureHeight = 480;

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
  gl().pushMatrix();
  // The bar grows with the picture the screen shows (magnified on a retina
  // tablet), not with the retina flag, and keeps its place in the base
  // phone's picture, which a wider picture (a tablet's) holds in its middle.
  float unit = static_cast<float>(deviceScale());
  float left = 0;
  if (Ref<Texture2D> background = resourceTexture(kBackgroundResource)) {
    coverScreen(*background);
    drawTexture(background, 0, 0);
    const auto w = static_cast<float>(background->realWidth());
    const auto h = static_cast<float>(background->realHeight());
    if (w > 0 && h > 0) {
      unit = std::min(w / kBasePictureWidth, h / kBasePictureHeight);
      left = (w - kBasePictureWidth * unit) / 2;
    }
  }
  if (IS_TALL_SCREEN) {
    gl().translatef(0, kTallShift, 0);
  }
  gl().translatef(left, 0, 0);
  if (Ref<Texture2D> bar = resourceTexture(kBarResource)) {
    drawBar(bar, unit);
  }
  gl().popMatrix();
  postDraw();
  gl().disable(GL_TEXTURE_2D);
}

// A screen of another size than the picture (a tablet's, whose picture has
// its shape at another scale) shows it scaled to cover the whole screen,
// centred; the loading bar keeps its place on it.
void StartupView::coverScreen(const Texture2D& picture) {
  const auto w = static_cast<float>(picture.realWidth());
  const auto h = static_cast<float>(picture.realHeight());
  if (w <= 0 || h <= 0 || (w == SCREEN_WIDTH && h == SCREEN_HEIGHT)) {
    return;
  }
  const float scale = std::max(SCREEN_WIDTH / w, SCREEN_HEIGHT / h);
  gl().translatef((SCREEN_WIDTH - w * scale) / 2, (SCREEN_HEIGHT - h * scale) / 2, 0);
  gl().scalef(scale, scale, 1);
}

void StartupView::drawBar(Texture2D* bar, float unit) {
  const int percent = Application::sharedResourceMgr()->getPercentLoaded();
  const auto fullWidth = static_cast<int>(224 * unit);
  const float w = static_cast<float>(percent * fullWidth / 100);
  drawTexturePart(bar, 0, 0, w, 15 * unit, 45 * unit, 448 * unit);
}
