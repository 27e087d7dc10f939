#include "classes/level/TutorialText.h"

#include <array>
#include <bit>

#include "classes/widgets/DrawnState.h"
#include "classes/widgets/StillLayer.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

// The halo is the letters drawn in its colour at these steps round them
// (scaled by its radius): a ring that closes round the strokes.
constexpr std::array<Vector, 8> kRing{{{1, 0},
                                       {0.7071f, 0.7071f},
                                       {0, 1},
                                       {-0.7071f, 0.7071f},
                                       {-1, 0},
                                       {-0.7071f, -0.7071f},
                                       {0, -1},
                                       {0.7071f, -0.7071f}}};

// The letters' coverage (the font's alpha) times the colour in force,
// premultiplied: drawn with the text's premultiplied blending, the halo
// lays its colour as the letters lay their ink, so that what it adds can
// be kept as a picture.
void useColourTimesCoverage() {
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PRIMARY_COLOR);
  gl().texEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_TEXTURE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_ALPHA);
  gl().texEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
}

void useTextureTimesColour() {
  gl().texEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Whether a picture kept of a drawing shows it: drawn over the whole screen,
// unclipped.
bool drawsOverTheScreen() {
  std::array<GLint, 4> viewport{};
  gl().getIntegerv(GL_VIEWPORT, viewport.data());
  return !gl().isEnabled(GL_SCISSOR_TEST) &&
         viewport == std::array<GLint, 4>{0, 0, static_cast<GLint>(REAL_SCREEN_WIDTH),
                                          static_cast<GLint>(REAL_SCREEN_HEIGHT)};
}

}  // namespace

TutorialText::TutorialText(FontGeneric* font) : Text(font) {
  // The font's letters are premultiplied, and so is the halo.
  blendingMode = BLENDING_PREMULTIPLIED;
}

TutorialText::~TutorialText() = default;

void TutorialText::draw() {
  if (!drawKept()) drawLetters();
}

// Laid from the kept picture when the text drew the same last frame, the
// picture made again first when it shows another state. False where it
// is drawn as it is.
bool TutorialText::drawKept() {
  std::vector<std::uint32_t> state;
  writeDrawingContext(state);
  writeElementState(*this, state);
  for (const float value : {haloRadius, haloColour.r, haloColour.g, haloColour.b, haloColour.a}) {
    state.push_back(std::bit_cast<std::uint32_t>(value));
  }
  const bool still = state == lastState_;
  lastState_ = state;
  if (!still || childsCount() != 0 || !drawsOverTheScreen()) return false;
  if (state != keptState_) {
    if (!kept_) kept_ = ::create<StillLayer>();
    keptMade_ = kept_->make([this] { drawLetters(); });
    keptState_ = std::move(state);
    if (keptMade_) ++keptDrawings_;
  }
  if (!keptMade_) return false;
  kept_->draw();
  applyBlendingMode(blendingMode);  // as the text's own drawing leaves it
  return true;
}

void TutorialText::drawLetters() {
  if (haloRadius > 0 && color.a > 0) drawHalo();
  Text::draw();
}

void TutorialText::drawHalo() {
  const RGBAColor ink = color;
  const Vector at{x, y};
  const float alpha = haloColour.a * ink.a;
  color = RGBAColor{haloColour.r * alpha, haloColour.g * alpha, haloColour.b * alpha, alpha};
  useColourTimesCoverage();
  for (const Vector& step : kRing) {
    x = at.x + step.x * haloRadius;
    y = at.y + step.y * haloRadius;
    Text::draw();
  }
  useTextureTimesColour();
  x = at.x;
  y = at.y;
  color = ink;
}
