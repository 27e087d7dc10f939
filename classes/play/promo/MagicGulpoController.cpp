/*
 * Builds the transformation's effect images as named children that start unseen, and turns the end
 * of a timeline it listens to into the view's next step.
 */
#include "classes/play/promo/MagicGulpoController.h"

#include "classes/play/promo/CrossPromoKvb3View.h"
#include "tillerkit/visual/Image.h"

namespace {

constexpr int kSceneArt = 247;

// The effect images: name, quad of the scene's art, blending.
struct Effect {
  const char* name;
  int quad;
  int blending;
};
constexpr Effect EFFECTS[] = {
    {"glowTransform1", 15, BLENDING_ADDITIVE},   {"glowTransform2", 15, BLENDING_UNCHANGED},
    {"gulpoShine", 18, BLENDING_UNCHANGED},      {"transformCloud1", 12, BLENDING_UNCHANGED},
    {"transformCloud2", 13, BLENDING_UNCHANGED}, {"transformCloud3", 14, BLENDING_UNCHANGED},
    {"ball_pink_1", 9, BLENDING_ADDITIVE},       {"ball_pink_2", 9, BLENDING_UNCHANGED},
    {"ball_pink_3", 9, BLENDING_UNCHANGED},      {"ball_pink_4", 3, BLENDING_UNCHANGED},
    {"ball_pink_5", 3, BLENDING_UNCHANGED},      {"star_green_1", 4, BLENDING_UNCHANGED},
    {"star_green_2", 4, BLENDING_UNCHANGED},     {"star_green_3", 4, BLENDING_UNCHANGED},
    {"star_green_4", 4, BLENDING_UNCHANGED},
};

}  // namespace

Ref<MagicGulpoController> MagicGulpoController::create() {
  Ref<MagicGulpoController> magic = ::create<MagicGulpoController>();
  magic->setName("gulpoMagic");
  magic->parentAnchor = CENTER;
  for (const Effect& effect : EFFECTS) {
    Ref<Image> image = Image::createWithResIDQuad(kSceneArt, effect.quad);
    // An effect whose quad gives no image is left out, so code that looks a child up by name may
    // find none.
    if (!image) continue;
    image->setName(effect.name);
    image->anchor = CENTER;
    image->blendingMode = effect.blending;
    // Unseen until something scales it up. Quads and blending repeat, so the name alone tells
    // ball_pink_2 from ball_pink_3.
    image->setScale(0);
    magic->addChild(image.get());
  }
  return magic;
}

void MagicGulpoController::timelineFinished(Timeline* timeline) {
  (void)timeline;
  // Null until it is set from outside; till then the end of a timeline changes nothing.
  if (_cpromo == nullptr) return;
  _cpromo->playLetterAnimation();
  _cpromo->_animId = PROMO_ANIM_MAGIC_LETTER;
}
