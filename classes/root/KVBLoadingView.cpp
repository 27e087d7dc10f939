/*
 * Draws the loading screen in layers: the two cover halves, the progress pictures, then the
 * children through postDraw. The percentage is read from the resource manager on every draw, so
 * the view keeps no progress of its own. The `game` flag selects between the two progress styles,
 * and `drawsCover` can leave the covers out.
 */
#include "classes/root/KVBLoadingView.h"

#include <GLES/gl.h>

#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/DeviceValues.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/support/Texture2D.h"

namespace {

// The tall screen's stretch of a 960-pixel high picture to 1136 pixels.
constexpr float kTallStretch = 1.1833333f;
constexpr float kCoverTint = 0.85f;

Ref<Texture2D> texture(int id) {
  ResourceMgr* resources = Application::sharedResourceMgr();
  // Checks that the picture is already held before asking for it, so a missing cover is skipped
  // instead of being requested in the middle of a draw. The check takes the mapped id, while
  // getResource takes the standard one.
  if (resources == nullptr || !resources->hasResource(KVBResourceMgr::mapResource(id))) {
    return nullptr;
  }
  return refCast<Texture2D>(resources->getResource(id));
}

// The progress pictures are loaded when the loading screen first asks for
// them (ResourcePacks::loadedWhenAskedFor).
Ref<Texture2D> progressPictures() {
  ResourceMgr* resources = Application::sharedResourceMgr();
  if (resources == nullptr) return nullptr;
  return refCast<Texture2D>(resources->getResource(KVBLoadingView::kLoadingResource));
}

int currentPack() {
  const int pack = GameRoot::current().getPack();
  // A pack outside the boxes falls back to box 0, which keeps the cover id within 318 to 334.
  return pack >= 0 && pack < ResourcePacks::BOXES_COUNT ? pack : 0;
}

}  // namespace

bool KVBLoadingView::isCoverLoaded() {
  return texture(kFirstCoverResource + currentPack()) != nullptr;
}

void KVBLoadingView::draw() {
  gl().enable(GL_TEXTURE_2D);
  gl().enable(GL_BLEND);
  // This blend function expects colours already multiplied by their alpha.
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  preDraw();
  drawCovers();
  ResourceMgr* resources = Application::sharedResourceMgr();
  const int percent = resources != nullptr ? resources->getPercentLoaded() : 100;
  // drawCovers leaves its grey tint set, so white is restored before the progress pictures.
  gl().color4f(1, 1, 1, 1);
  if (Ref<Texture2D> pictures = progressPictures()) drawProgress(pictures, percent);
  // The children (the "loading" text) come last, over the pictures.
  postDraw();
  gl().color4f(1, 1, 1, 1);
  gl().disable(GL_TEXTURE_2D);
}

// The cover's left copy ends at the screen's middle; the right one is the
// same picture turned about its centre and moved across.
void KVBLoadingView::drawCovers() {
  if (!drawsCover) return;
  Ref<Texture2D> cover = texture(kFirstCoverResource + currentPack());
  if (!cover || cover->quadsCount < 1) return;
  const Rectangle& quad = cover->quadRects[0];
  const float left = SCREEN_WIDTH / 2 - quad.w;
  const float centreX = static_cast<float>(static_cast<int>(quad.w / 2));
  const float centreY = static_cast<float>(static_cast<int>(quad.h / 2));
  gl().pushMatrix();
  if (IS_TALL_SCREEN) gl().scalef(1, kTallStretch, 1);
  gl().color4f(kCoverTint, kCoverTint, kCoverTint, 1);
  drawTextureQuad(cover, 0, left, 0);
  gl().translatef(centreX, centreY, 0);
  gl().rotatef(180, 0, 0, 1);
  gl().translatef(-centreX, -centreY, 0);
  // Turning by 180 degrees about the centre sends x to 2 * centreX - x. On a 640 wide screen with
  // a 330 wide cover, left is -10 and centreX 165; the quad drawn from -320 to 10 therefore lands
  // from 320 to 650, starting at the middle.
  drawTextureQuad(cover, 0, -quad.w - left, 0);
  gl().popMatrix();
}

void KVBLoadingView::drawProgress(Texture2D* pictures, int percent) {
  // Quads 0 to 3 are used below, so a texture with fewer draws nothing.
  if (pictures->quadsCount < 4) return;
  const float p = static_cast<float>(percent);
  const float revealed = p * byArt(500, 1000) / 100;
  if (!game) {
    gl().enable(GL_SCISSOR_TEST);
    // Clips only the two titles. At 40 percent with the larger art, revealed is 400, so the titles
    // show down to 400, or 470 on the tall screen.
    setScissorRectangle(0, 0, SCREEN_WIDTH, revealed + (IS_TALL_SCREEN ? 70.0f : 0.0f));
  }
  const float titleY = IS_TALL_SCREEN ? 120 : byArt(25, 50);
  drawTextureQuad(pictures, 0, byArt(141, 282), titleY);
  drawTextureQuad(pictures, 1, byArt(160, 320), titleY);
  if (!game) {
    // The clip ends before the pointer is drawn, as the pointer would otherwise be cut at the edge
    // it rides on.
    gl().disable(GL_SCISSOR_TEST);
    const float lift = IS_TALL_SCREEN ? 30 : byArt(50, 100);
    drawTextureQuad(pictures, 3, byArt(94, 188), revealed - lift);
  } else {
    const float bottom = IS_TALL_SCREEN ? 770 : byArt(350, 700);
    // With the larger art the quad starts at 700, reaches 100 at 50 percent and ends at -500; the
    // tall screen shifts this path down by 70.
    drawTextureQuad(pictures, 2, 0, bottom - p * byArt(600, 1200) / 100);
  }
}
