/*
 * Flattens what a drawing depends on into a list of 32-bit values, so that two frames can be
 * compared as plain vectors. Both functions append and never clear, so a caller starts with an
 * empty list and keeps the same order of calls each frame. Element fields come from one function,
 * the surrounding GL state from the other.
 */
#include "classes/widgets/DrawnState.h"

#include <array>
#include <bit>

#include "classes/widgets/CutImage.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/ImageMultiDrawer.h"
#include "tillerkit/visual/font/Text.h"

namespace {

class StateWriter {
public:
  explicit StateWriter(std::vector<std::uint32_t>& values) : values_(values) {}
  StateWriter& operator<<(float value) {
    // The bits are kept rather than a rounded number, so the smallest change counts; 0 and -0 also
    // differ, while a NaN equals itself.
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

// A text draws its glyph quads, batch by batch.
void writeText(Text& text, StateWriter& out) {
  out << text.stringLength << text.drawOffsetY << int{text.lettersInColour};
  for (Object* object : *text.multiDrawers) {
    const auto* batch = static_cast<const ImageMultiDrawer*>(object);
    if (batch == nullptr) continue;
    Texture2D* texture = batch->image ? batch->image->texture.get() : nullptr;
    // The name is unsigned and would fit the int and float overloads equally well, so it needs the
    // cast to int.
    out << static_cast<int>(texture != nullptr ? texture->getName() : Texture2D::kNoName)
        << batch->totalQuads << batch->numberOfQuadsToDraw << int{batch->texelAligned};
    // Positions and texture coordinates are both written, 16 values a quad, so a changed letter
    // shows even when its box stays the same.
    for (const std::vector<Quad2D>* quads : {&batch->vertices, &batch->texCoordinates}) {
      for (const Quad2D& q : *quads) {
        out << q.tlX << q.tlY << q.trX << q.trY << q.blX << q.blY << q.brX << q.brY;
      }
    }
  }
}

}  // namespace

void writeElementState(BaseElement& e, std::vector<std::uint32_t>& values) {
  StateWriter out(values);
  // These 25 values are written for every element. Children are only counted: a change inside a
  // child does not show here, and needs a call for that child.
  out << e.x << e.y << e.width << e.height << e.rotation << e.rotationCenterX << e.rotationCenterY
      << e.scaleX << e.scaleY << e.translateX << e.translateY << e.skewX << e.skewY << e.color.r
      << e.color.g << e.color.b << e.color.a << int{e.anchor} << int{e.parentAnchor}
      << int{e.scaleInRotationCenter} << int{e.passTransformationsToChilds}
      << int{e.passColorToChilds} << e.blendingMode << int{e.visible} << e.childsCount();
  // The tests below are not alternatives: a CutImage is also an Image, so it adds 3 values here
  // and 4 more next, 32 with the common ones. Only the texture's name is written, so new pixels
  // under the same name go unnoticed.
  if (const auto* image = dynamic_cast<const Image*>(&e)) {
    const GLuint name = image->texture ? image->texture->getName() : Texture2D::kNoName;
    out << static_cast<int>(name) << image->quadToDraw << int{image->restoreCutTransparency};
  }
  if (const auto* cut = dynamic_cast<const CutImage*>(&e)) {
    out << cut->cutTop << cut->cutBottom << cut->cutLeft << cut->cutRight;
  }
  if (const auto* button = dynamic_cast<const GenericButton*>(&e)) out << button->state;
  if (auto* text = dynamic_cast<Text*>(&e)) writeText(*text, out);
}

void writeDrawingContext(std::vector<std::uint32_t>& values) {
  StateWriter out(values);
  // The modelview matrix holds the transformations in force at the call, which the element's own
  // fields do not tell; 16 matrix values and 4 colour values are added. This must therefore be
  // called at the point where the drawing would happen.
  std::array<GLfloat, 16> matrix{};
  gl().getFloatv(GL_MODELVIEW_MATRIX, matrix.data());
  std::array<GLfloat, 4> colour{};
  gl().getFloatv(GL_CURRENT_COLOR, colour.data());
  for (const GLfloat value : matrix) out << value;
  for (const GLfloat value : colour) out << value;
}
