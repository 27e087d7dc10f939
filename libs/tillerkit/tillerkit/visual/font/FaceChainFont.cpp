/*
 * Measures and renders strings as an 8-bit coverage plane, using a chain of installed faces. Both
 * sizeOfString and drawStringInBox decode the text, choose its face with faceFor and break it with
 * layOut, so measuring and drawing share one set of rules. Drawing then composes glyph by glyph
 * into a temporary RGBA picture and keeps its alpha.
 */
#include "tillerkit/visual/font/FaceChainFont.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tillerkit/base/UnicodeText.h"
#include "tillerkit/visual/font/FontFaceChain.h"
#include "tillerkit/visual/font/FontGeneric.h"
#include "tillerkit/visual/font/LineBreaker.h"

namespace {

// The widths a texture's text is broken into lines with: each character's
// advance in the face it is set in.
class FaceMetrics : public FontGeneric {
public:
  FaceMetrics(const FontFaceChain& face, float size) : face_(face), size_(size) {}
  float getCharWidth(char32_t c) override {
    // A newline and '*' take no room, in step with drawStringInBox, which skips '*' without
    // advancing.
    return c == U'\n' || c == U'*' ? 0 : face_.measure(c, size_);
  }

private:
  const FontFaceChain& face_;
  float size_;
};

}  // namespace

void FaceChainFont::install() { PlatformFont::installFinder(&FaceChainFont::find); }

Ref<PlatformFont> FaceChainFont::find(const std::string& name, float size) {
  // The name is first opened alone, because in the joined chain below a fallback face would hide
  // that the named one is missing. The negated test also turns away a NaN size.
  if (!(size > 0) || FontFaceChain(name).faceCount() == 0) return nullptr;
  // The named face leads because ascender() and lineHeight() read the first face of the chain.
  auto faces = std::make_unique<FontFaceChain>(name + ";" + FontFaceChain::configuredChain());
  return create<FaceChainFont>(std::move(faces), size);
}

FaceChainFont::FaceChainFont(std::unique_ptr<FontFaceChain> faces, float size)
    : faces_(std::move(faces)), size_(size) {}

FaceChainFont::~FaceChainFont() = default;

// As a text element chooses (SystemFont::fontForText): one face for every
// letter when one has them all, the chain letter by letter otherwise.
const FontFaceChain& FaceChainFont::faceFor(std::u32string_view text) const {
  // When no single face has every letter the index is -1, for which faceAlone returns the whole
  // chain.
  return faces_->faceAlone(faces_->firstFaceWithAll(text));
}

std::vector<FaceChainFont::Line> FaceChainFont::layOut(std::u32string_view text,
                                                       const FontFaceChain& face,
                                                       float wrapWidth) const {
  FaceMetrics metrics(face, size_);
  std::vector<Line> lines;
  for (const LineBounds& bounds : breakLines(metrics, text, wrapWidth, true)) {
    std::size_t end = bounds.end;
    while (end > bounds.start && text[end - 1] == U' ') --end;
    // The width is measured after the trailing spaces are cut, so centring and right alignment go
    // by what remains of the line.
    lines.push_back(
        {bounds.start, end, metrics.stringWidth(text.substr(bounds.start, end - bounds.start))});
  }
  return lines;
}

TextureSize FaceChainFont::sizeOfString(std::string_view utf8) const {
  const std::u32string text = toCodePoints(utf8);
  const std::vector<Line> lines =
      layOut(text, faceFor(text), std::numeric_limits<float>::infinity());
  float width = 0;
  for (const Line& line : lines) width = std::max(width, line.width);
  return {std::ceil(width), faces_->lineHeight(size_) * static_cast<double>(lines.size())};
}

// The glyphs are composed in white over a transparent picture, whose
// coverage is then the plane.
void FaceChainFont::drawStringInBox(std::string_view utf8, TextureSize box, int alignment,
                                    std::uint8_t* plane, int width, int height) const {
  if (plane == nullptr || width < 1 || height < 1) return;
  const std::u32string text = toCodePoints(utf8);
  const FontFaceChain& face = faceFor(text);
  const auto boxWidth = static_cast<float>(box.width);
  const auto boxHeight = static_cast<float>(box.height);
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The vector starts zeroed, which is the transparent picture the glyphs need beneath them.
  std::vector<std::uint8_t> rgba(pixels * 4);
  const Rectangle clip{0, 0, boxWidth, boxHeight};
  const FontFaceChain::Pass white{RGBAColor{1, 1, 1, 1}, 0};
  const float lineHeight = faces_->lineHeight(size_);
  const float ascender = faces_->ascender(size_);
  float top = 0;
  for (const Line& line : layOut(text, face, boxWidth)) {
    // A line that starts inside the box is still drawn and clipped: with height 50 and lines of
    // 20, those at 0, 20 and 40 are drawn and the one at 60 ends the loop.
    if (top >= boxHeight) break;
    float x = 0;
    // Rounding down keeps the start on a whole pixel: a 40 wide line in a 101 wide box starts at
    // 30, not 30.5.
    if ((alignment & HCENTER) != 0) x = std::floor((boxWidth - line.width) / 2);
    if ((alignment & RIGHT) != 0) x = boxWidth - line.width;
    for (std::size_t i = line.start; i < line.end; ++i) {
      if (text[i] == U'*') continue;
      face.draw(text[i], size_, x, top + ascender, white, rgba.data(), width, height, clip);
      x += face.measure(text[i], size_);
    }
    top += lineHeight;
  }
  for (std::size_t p = 0; p < pixels; ++p) plane[p] = rgba[p * 4 + 3];
}
