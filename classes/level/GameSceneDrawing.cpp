#include <algorithm>

#include "classes/level/FingerCut.h"
#include "classes/level/FingerTrail.h"
#include "classes/level/GameScene.h"
#include "classes/level/effects/AntimagnetFlash.h"
#include "classes/level/effects/BounceFlash.h"
#include "classes/level/effects/CandyMagnetEffect.h"
#include "classes/level/effects/SuperpowerTip.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/Lantern.h"
#include "classes/level/mechanisms/PollenDrawer.h"
#include "classes/level/mechanisms/SteamTube.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Drawing.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Rocket.h"
#include "classes/level/objects/Sock.h"
#include "classes/level/objects/Spikes.h"
#include "classes/level/objects/TransporterBindableObject.h"
#include "classes/widgets/Curtains.h"
#include "classes/widgets/DeviceValues.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/Timeline.h"

// The frame's picture: the background, the level's objects in their layer
// order and the candy under the camera, then the screen-space layers. The
// scene's own children are drawn here at their layers, never by the element
// tree.

namespace {

// The tall phone's stretch of a map no taller than the screen.
constexpr float kTallStretch = 1136.0f / 960.0f;

bool hasQuad(const Texture2D& texture, size_t quad) {
  return quad < texture.quadRects.size() && quad < texture.quadOffsets.size();
}

void premultiplied() { gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }
void alphaBlending() { gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }

void drawEach(const DynamicArray* list) {
  if (list == nullptr) return;
  for (Object* object : *list) {
    if (auto* element = dynamic_cast<BaseElement*>(object)) element->draw();
  }
}

// The tubes' pipes and back puffs go behind the candy, their front puffs
// over it; one riding a belt too (a belt draws only its band).
void drawTubes(const DynamicArray* tubes, bool front) {
  if (tubes == nullptr) return;
  for (Object* object : *tubes) {
    auto* tube = dynamic_cast<SteamTube*>(object);
    if (tube == nullptr) continue;
    if (front) {
      tube->drawFront();
    } else {
      tube->drawBack();
    }
  }
}

void drawIfShown(BaseElement* element) {
  if (element != nullptr && element->visible) element->draw();
}

// A body's element stands where its physics point is.
void drawBody(BindableGameObject* body, CandyMagnetEffect* magnet, bool magnetOn) {
  if (body == nullptr) return;
  if (body->matPoint) body->setPosition(body->matPoint->pos);
  if (magnetOn && magnet != nullptr) {
    magnet->setPosition(body->position());
    magnet->draw();
  }
  body->draw();
}

}  // namespace

void GameScene::draw() {
  gl().clear(GL_COLOR_BUFFER_BIT);
  preDraw();
  gl().pushMatrix();
  gl().translatef(sceneOffset_.x, sceneOffset_.y, 0);
  camera->applyCameraTransformation();
  gl().enable(GL_TEXTURE_2D);
  gl().disable(GL_BLEND);
  back->updateWithCameraPos(camera->pos);
  back->draw();

  gl().enable(GL_BLEND);
  premultiplied();
  drawBackgroundExtensions();
  drawEarthAnims();
  decalsLayer->draw();
  if (pollenDrawer) pollenDrawer->draw();

  gl().color4f(1, 1, 1, 1);
  premultiplied();
  if (gravityButton) gravityButton->draw();
  drawEach(drawings.get());
  if (boxGaps) boxGaps->draw();
  drawIfShown(support.get());
  if (antimagnetFlash) antimagnetFlash->draw();
  for (BaseElement* creature :
       {static_cast<BaseElement*>(target.get()), static_cast<BaseElement*>(targetex.get()),
        static_cast<BaseElement*>(zz2.get()), static_cast<BaseElement*>(zz1.get())}) {
    drawIfShown(creature);
  }

  premultiplied();
  drawEach(tutorials.get());
  drawEach(loads.get());
  drawEach(rotatedCircles.get());
  drawTransporters();
  drawEach(bubbles.get());
  drawEach(pumps.get());
  // Only the spikes on screen are drawn; a booster's glow reaches further.
  if (spikes) {
    const float margin = activeSuperPower == 0 ? 0 : 30.0f * static_cast<float>(deviceScale());
    for (Object* object : *spikes) {
      auto* bar = dynamic_cast<Spikes*>(object);
      if (bar != nullptr &&
          spikeInView(*bar, camera->pos, Vector{SCREEN_WIDTH, SCREEN_HEIGHT}, margin)) {
        bar->draw();
      }
    }
  }
  if (rockets) {
    for (Object* object : *rockets) {
      auto* rocket = dynamic_cast<Rocket*>(object);
      if (rocket != nullptr && rocket->state == Rocket::WAITING) rocket->draw();
    }
  }
  drawEach(bouncers.get());
  // Socks hang from their top: they are drawn a little higher than they stand.
  if (socks) {
    const float lift = IS_RETINA ? 50.0f : 25.0f;
    for (Object* object : *socks) {
      if (auto* sock = dynamic_cast<Sock*>(object)) {
        sock->y -= lift;
        sock->draw();
        sock->y += lift;
      }
    }
  }

  drawTubes(tubes.get(), false);
  alphaBlending();
  if (bungees) {
    for (Object* object : *bungees) {
      if (auto* grab = dynamic_cast<Grab*>(object)) grab->drawBack();
    }
    drawEach(bungees.get());
  }

  premultiplied();
  drawEach(ghosts.get());
  drawEach(stars.get());
  drawEach(hiddenElements.get());
  if (candy && !noCandy && candy->targetSock == nullptr) {
    if (isCandyInLantern) {
      candy->draw();
    } else {
      drawBody(candy.get(), magnetEffect.get(), powerUpCandyMagnetActivate);
      if (candyBlink && candyBlink->getCurrentTimeline() != nullptr &&
          candyBlink->getCurrentTimeline()->state == TIMELINE_PLAYING) {
        gl().blendFunc(GL_SRC_ALPHA, GL_ONE);
        candyBlink->draw();
        premultiplied();
      }
    }
  }
  if (twoParts != 2) {
    if (!noCandyL) drawBody(candyL.get(), magnetEffect.get(), powerUpCandyMagnetActivate);
    if (!noCandyR) drawBody(candyR.get(), magnetEffect.get(), powerUpCandyMagnetActivate);
  }
  drawTubes(tubes.get(), true);
  drawEach(Lantern::getAllLanterns());
  if (bounceFlash) bounceFlash->draw();
  if (bungees) {
    for (Object* object : *bungees) {
      auto* grab = dynamic_cast<Grab*>(object);
      if (grab != nullptr && grab->hasSpider) grab->drawSpider();
    }
  }
  drawEach(tutorialImages.get());
  drawEach(tutorialImages2.get());
  if (antimagnetFlash) antimagnetFlash->drawFadingWaves();
  aniPool->draw();

  alphaBlending();
  if (lightBulbs) {
    for (Object* object : *lightBulbs) {
      auto* bulb = dynamic_cast<LightBulb*>(object);
      if (bulb == nullptr) continue;
      if (bulb->isDrawnByTransporter()) {
        bulb->matPoint->pos = bulb->position();
      } else {
        bulb->setPosition(bulb->matPoint->pos);
      }
      if (bulb->targetSock == nullptr) bulb->draw();
    }
  }

  gl().disable(GL_TEXTURE_2D);
  gl().color4f(1, 1, 1, 1);
  drawCuts();
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
  premultiplied();
  camera->cancelCameraTransformation();
  gl().popMatrix();
  staticAniPool->draw();
  // A night level's screen-space layers are never clipped, whatever clip a
  // layer under them left on.
  if (nightLevel) gl().disable(GL_SCISSOR_TEST);
  drawIfShown(hintCurtains.get());
  if (forceSpUsing && blackView) blackView->draw();
  if (superpowerTip) {
    // Laid out as the HUD is: the retina layout, centred on a tablet.
    const Vector frame = layoutFrameOffset();
    gl().pushMatrix();
    gl().translatef(frame.x, frame.y, 0);
    superpowerTip->draw();
    gl().popMatrix();
  }
  // The fingers point at the level's objects, in the scene's points.
  gl().pushMatrix();
  gl().translatef(sceneOffset_.x, sceneOffset_.y, 0);
  if (hintFinger1) hintFinger1->draw();
  if (hintFinger2) hintFinger2->draw();
  premultiplied();
  drawIfShown(spTutorialFinger.get());
  gl().popMatrix();
  // An opened drawing is on top of everything.
  if (drawings) {
    for (Object* object : *drawings) {
      auto* drawing = dynamic_cast<Drawing*>(object);
      if (drawing != nullptr && drawing->drawingVisible) drawing->drawDrawing();
    }
  }
  restoreColor(this);
  restoreTransformations(this);
}

// The strips drawn over the join of two screens, their outer m pixels left
// out (their edges would bleed into the atlas's neighbours).
void GameScene::drawBackgroundExtensions() {
  Ref<Texture2D> texture = textureForResource(backgroundResourceForPack(pack));
  if (!texture) return;
  gl().pushMatrix();
  applyBackgroundStretch();
  const float m = byArt(2, 4);
  const size_t tallQuad = pack == 0 || pack == 9 ? 1 : 2;
  if (mapHeight > SCREEN_HEIGHT && hasQuad(*texture, tallQuad)) {
    const Rectangle& r = texture->quadRects[tallQuad];
    drawTexturePart(texture.get(), r.x, r.y + m, r.w, r.h - 2 * m, 0,
                    texture->quadOffsets[tallQuad].y + m);
  }
  if (mapWidth > SCREEN_WIDTH && hasQuad(*texture, 1)) {
    const Rectangle& r = texture->quadRects[1];
    if (IS_TALL_SCREEN) gl().scalef(1, kTallStretch, 1);
    drawTexturePart(texture.get(), r.x + m, r.y, r.w - 2 * m, r.h, texture->quadOffsets[1].x + m,
                    0);
    if (IS_TALL_SCREEN) gl().scalef(1, 1 / kTallStretch, 1);
  }
  gl().popMatrix();
}

// A tablet's background tile is stretched about its centre (centreOnTablet):
// the pictures that belong to it go with it. Elsewhere nothing changes.
void GameScene::applyBackgroundStretch() {
  if (!IS_IPAD) return;
  const float pivotX = back->width / 2;
  const float pivotY = back->height / 2;
  gl().translatef(pivotX, pivotY, 0);
  gl().scalef(back->scaleX, back->scaleY, 1);
  gl().translatef(-pivotX, -pivotY, 0);
  gl().translatef(back->translateX, back->translateY, 0);
}

void GameScene::drawEarthAnims() {
  const bool stretched = IS_TALL_SCREEN && mapHeight <= SCREEN_HEIGHT;
  if (stretched) gl().scalef(1, kTallStretch, 1);
  gl().pushMatrix();
  applyBackgroundStretch();
  drawEach(earthAnims.get());
  gl().popMatrix();
  if (stretched) gl().scalef(1, 1 / kTallStretch, 1);
}

void GameScene::clearFingerCuts() {
  dragging.fill(false);
  for (Ref<DynamicArray>& cuts : fingerCuts) cuts = create<DynamicArray>();
}

// Each finger's trail is one strip through its segments' ends; while a
// paused hint waits, the hint fingers' trails (slots 0 and 1) take their
// colours and the others stay white.
void GameScene::drawCuts() {
  const float width = 6.0f * static_cast<float>(deviceScale());
  for (int slot = 0; slot < FINGERS; ++slot) {
    const DynamicArray* cuts = fingerCuts[slot].get();
    if (cuts == nullptr || cuts->count() == 0) continue;
    std::vector<Vector> points;
    for (Object* object : *cuts) {
      auto* cut = dynamic_cast<FingerCut*>(object);
      if (cut == nullptr) continue;
      if (points.empty()) points.push_back(cut->start);
      points.push_back(cut->end);
    }
    const std::vector<Vector> strip = fingerTrailStrip(points, width);
    if (strip.empty()) continue;
    const RGBAColor colour = pauseReplay && slot < 2 ? hintFingerCutColor[slot] : RGBAColor{};
    gl().color4f(colour.r, colour.g, colour.b, colour.a);
    gl().vertexPointer(2, GL_FLOAT, 0, strip.data());
    gl().drawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(strip.size()));
  }
}

bool GameScene::spikeInView(const Spikes& bar, Vector cameraPos, Vector screenSize, float margin) {
  const float left = std::min(bar.t1.x, bar.t2.x) - margin;
  const float right = std::max(bar.t1.x, bar.t2.x) + margin;
  const float top = std::min(bar.t1.y, bar.t2.y) - margin;
  const float bottom = std::max(bar.t1.y, bar.t2.y) + margin;
  return right >= cameraPos.x && left <= cameraPos.x + screenSize.x && bottom >= cameraPos.y &&
         top <= cameraPos.y + screenSize.y;
}
