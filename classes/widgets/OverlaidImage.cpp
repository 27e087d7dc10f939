#include "classes/widgets/OverlaidImage.h"

#include <array>
#include <bit>
#include <cstdint>
#include <typeinfo>

#include "classes/widgets/CutImage.h"
#include "platform/gl/ContextExtensions.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/support/Grabber.h"
#include "tillerkit/visual/TouchImage.h"

namespace {

constexpr RGBAColor kWhite{1, 1, 1, 1};

class StateWriter {
public:
  explicit StateWriter(std::vector<std::uint32_t>& values) : values_(values) {}
  StateWriter& operator<<(float value) {
    values_.push_back(std::bit_cast<std::uint32_t>(value));
    return *this;
  }
  StateWriter& operator<<(int value) {
    values_.push_back(static_cast<std::uint32_t>(value));
    return *this;
  }

private:
  std::vector<std::uint32_t>& values_;
};

// The elements whose drawing depends on nothing but the fields written below.
bool drawsFromItsFields(const BaseElement& element) {
  const std::type_info& type = typeid(element);
  return type == typeid(BaseElement) || type == typeid(Image) || type == typeid(CutImage) ||
         type == typeid(TouchImage) || type == typeid(OverlaidImage);
}

void writeElement(BaseElement& e, StateWriter& out) {
  out << e.x << e.y << e.width << e.height << e.rotation << e.rotationCenterX << e.rotationCenterY
      << e.scaleX << e.scaleY << e.translateX << e.translateY << e.skewX << e.skewY << e.color.r
      << e.color.g << e.color.b << e.color.a << int{e.anchor} << int{e.parentAnchor}
      << int{e.scaleInRotationCenter} << int{e.passTransformationsToChilds}
      << int{e.passColorToChilds} << e.blendingMode << int{e.visible} << e.childsCount();
  if (const auto* image = dynamic_cast<const Image*>(&e)) {
    const GLuint name = image->texture ? image->texture->getName() : Texture2D::kNoName;
    out << static_cast<int>(name) << image->quadToDraw << int{image->restoreCutTransparency};
  }
  if (const auto* cut = dynamic_cast<const CutImage*>(&e)) {
    out << cut->cutTop << cut->cutBottom << cut->cutLeft << cut->cutRight;
  }
}

// The 2D part of a column-major GL matrix, inverted: (a, b, c, d, tx, ty)
// with x' = a x + c y + tx, y' = b x + d y + ty. False when singular.
bool invert(const std::array<GLfloat, 16>& m, std::array<float, 6>& inverse) {
  const float det = m[0] * m[5] - m[4] * m[1];
  if (det == 0) return false;
  const float a = m[5] / det;
  const float b = -m[1] / det;
  const float c = -m[4] / det;
  const float d = m[0] / det;
  inverse = {a, b, c, d, -(a * m[12] + c * m[13]), -(b * m[12] + d * m[13])};
  return true;
}

}  // namespace

OverlaidImage::OverlaidImage(Texture2D* texture) : Image(texture) {}

OverlaidImage::~OverlaidImage() = default;

int OverlaidImage::overlayIndex() {
  if (overlay_ == nullptr) return -1;
  const int n = childsCount();
  for (int i = 0; i < n; ++i) {
    if (getChild(i) == overlay_) return i;
  }
  return -1;
}

// The drawing state beneath the overlay: where and how this element draws
// (the matrix and colour it is drawn with) and every element of the
// children before the overlay. False when one of them draws from state of
// its own.
bool OverlaidImage::snapshot(int overlayAt, std::vector<DrawnState>& states) {
  DrawnState own{this, {}};
  StateWriter out(own.values);
  std::array<GLfloat, 16> matrix{};
  gl().getFloatv(GL_MODELVIEW_MATRIX, matrix.data());
  std::array<GLfloat, 4> colour{};
  gl().getFloatv(GL_CURRENT_COLOR, colour.data());
  for (const GLfloat value : matrix) out << value;
  for (const GLfloat value : colour) out << value;
  out << drawX << drawY;
  writeElement(*this, out);
  states.push_back(std::move(own));
  std::vector<BaseElement*> pending;
  for (int i = overlayAt - 1; i >= 0; --i) {
    if (BaseElement* child = getChild(i)) pending.push_back(child);
  }
  while (!pending.empty()) {
    BaseElement* element = pending.back();
    pending.pop_back();
    if (!drawsFromItsFields(*element)) return false;
    DrawnState state{element, {}};
    StateWriter writer(state.values);
    writeElement(*element, writer);
    states.push_back(std::move(state));
    if (!element->visible) continue;
    for (int i = element->childsCount() - 1; i >= 0; --i) {
      if (BaseElement* child = element->getChild(i)) pending.push_back(child);
    }
  }
  return true;
}

// A screen-sized picture, made at the first need: 16 bits a pixel (5, 6 and
// 5 to red, green and blue), half the memory of 32, which the menus'
// pictures (themselves 16 bits a pixel) lose nothing visible to.
bool OverlaidImage::makeUnderlayPicture() {
  if (underlay_) return true;
  if (!contextTakesTexturesOfAnySize()) return false;
  const auto w = static_cast<int>(REAL_SCREEN_WIDTH);
  const auto h = static_cast<int>(REAL_SCREEN_HEIGHT);
  underlay_ = Texture2D::createDrawingTarget(PIXEL_FORMAT_RGB565, w, h,
                                             TextureSize{REAL_SCREEN_WIDTH, REAL_SCREEN_HEIGHT});
  // Drawn pixel for pixel: the nearest pixel is the one linear filtering
  // would give, read at a fraction of the cost.
  underlay_->setTexParams({GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
  overlayReadOnce_ = contextCombinesAnyUnitsTexture();
  if (!grabber_) grabber_ = ::create<Grabber>();
  return underlay_ && underlay_->getName() != Texture2D::kNoName;
}

void OverlaidImage::drawChilds(int from, int to) {
  for (int i = from; i < to; ++i) {
    BaseElement* child = getChild(i);
    if (child != nullptr && child->visible) {
      Ref<BaseElement> hold(child);
      child->draw();
    }
  }
}

// The overlay's texture coordinates at the screen's corners, from the
// matrix it is drawn with.
FoldedOverlay OverlaidImage::foldedOverlay() {
  overlay_->preDraw();
  std::array<GLfloat, 16> matrix{};
  gl().getFloatv(GL_MODELVIEW_MATRIX, matrix.data());
  restoreTransformations(overlay_);
  restoreColor(overlay_);
  const Texture2D& picture = *overlay_->texture;
  Rectangle rect{overlay_->drawX, overlay_->drawY, static_cast<float>(picture.realWidth()),
                 static_cast<float>(picture.realHeight())};
  Quad2D texels = makeQuad2D(0, 0, picture.maxS(), picture.maxT());
  if (overlay_->quadToDraw >= 0) {
    const auto q = static_cast<size_t>(overlay_->quadToDraw);
    rect.w = picture.quadRects[q].w;
    rect.h = picture.quadRects[q].h;
    if (overlay_->restoreCutTransparency) {
      rect.x += picture.quadOffsets[q].x;
      rect.y += picture.quadOffsets[q].y;
    }
    texels = picture.quads[q];
  }
  std::array<float, 6> inverse{};
  FoldedOverlay fold{overlay_->texture->getName(), {}, overlayReadOnce_};
  if (!invert(matrix, inverse) || rect.w == 0 || rect.h == 0) return fold;
  const auto texelAt = [&](float x, float y) {
    const float u = (inverse[0] * x + inverse[2] * y + inverse[4] - rect.x) / rect.w;
    const float v = (inverse[1] * x + inverse[3] * y + inverse[5] - rect.y) / rect.h;
    return Vector{texels.tlX + u * (texels.trX - texels.tlX) + v * (texels.blX - texels.tlX),
                  texels.tlY + u * (texels.trY - texels.tlY) + v * (texels.blY - texels.tlY)};
  };
  const Vector tl = texelAt(0, 0);
  const Vector tr = texelAt(REAL_SCREEN_WIDTH, 0);
  const Vector bl = texelAt(0, REAL_SCREEN_HEIGHT);
  const Vector br = texelAt(REAL_SCREEN_WIDTH, REAL_SCREEN_HEIGHT);
  fold.texels = Quad2D{tl.x, tl.y, tr.x, tr.y, bl.x, bl.y, br.x, br.y};
  return fold;
}

void OverlaidImage::draw() {
  preDraw();
  const int at = overlayIndex();
  std::array<GLfloat, 4> colour{};
  gl().getFloatv(GL_CURRENT_COLOR, colour.data());
  // Drawn into the whole screen (not into a pixel to lay the view out).
  std::array<GLint, 4> viewport{};
  gl().getIntegerv(GL_VIEWPORT, viewport.data());
  const std::array<GLint, 4> screen{0, 0, static_cast<GLint>(REAL_SCREEN_WIDTH),
                                    static_cast<GLint>(REAL_SCREEN_HEIGHT)};
  std::vector<DrawnState> states;
  const bool foldable = at >= 0 && overlay_->visible && overlay_->texture &&
                        overlay_->color == kWhite && overlay_->childsCount() == 0 &&
                        colour == std::array<GLfloat, 4>{1, 1, 1, 1} && viewport == screen &&
                        snapshot(at, states);
  // The picture of the screen is made again only once what lies beneath has
  // stood still for a frame: what moves is drawn as it is, and the frame
  // that first shows the screen does not make the picture as well.
  const bool redraw = states != drawnStates_;
  const bool steady = !redraw || states == lastStates_;
  if (foldable) lastStates_ = states;
  if (!foldable || !steady || !makeUnderlayPicture()) {
    drawPicture();
    postDraw();
    return;
  }
  if (redraw) {
    grabber_->grab(underlay_.get());
    grabber_->beforeRender(underlay_.get());
    drawPicture();
  }
  if (!passTransformationsToChilds) restoreTransformations(this);
  if (!passColorToChilds) restoreColor(this);
  if (redraw) {
    drawChilds(0, at);
    grabber_->afterRender(underlay_.get());
    grabber_->letGo();
    drawnStates_ = std::move(states);
    ++underlayDrawings_;
  }
  const FoldedOverlay fold = foldedOverlay();
  gl().pushMatrix();
  gl().loadIdentity();
  // A drawing target's rows run from the bottom up.
  const float s = underlay_->maxS();
  const float t = underlay_->maxT();
  drawImageUnderOverlay(underlay_->getName(), Quad2D{0, t, s, t, 0, 0, s, 0}, 0, 0,
                        REAL_SCREEN_WIDTH, REAL_SCREEN_HEIGHT, fold);
  gl().popMatrix();
  drawChilds(at + 1, childsCount());
  if (passTransformationsToChilds) restoreTransformations(this);
  if (passColorToChilds) restoreColor(this);
}
