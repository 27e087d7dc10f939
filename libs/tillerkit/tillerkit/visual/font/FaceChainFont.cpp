#include "tillerkit/visual/font/FaceChainFont.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tillerkit/base/UnicodeText.h"
#include "tillerkit/visual/font/FontFaceChain.h"

void FaceChainFont::install() { PlatformFont::installFinder(&FaceChainFont::find); }

Ref<PlatformFont> FaceChainFont::find(const std::string& name, float size) {
  if (!(size > 0)) return nullptr;
  auto named = std::make_unique<FontFaceChain>(name);
  if (named->faceCount() == 0) return nullptr;
  return create<FaceChainFont>(std::move(named), size);
}

FaceChainFont::FaceChainFont(std::unique_ptr<FontFaceChain> named, float size)
    : named_(std::move(named)), size_(size) {}

FaceChainFont::~FaceChainFont() = default;

const FontFaceChain& FaceChainFont::chainFor(char32_t c) const {
  return named_->familyFor(c).empty() ? FontFaceChain::shared() : *named_;
}

float FaceChainFont::advance(char32_t c) const { return chainFor(c).measure(c, size_); }

float FaceChainFont::widthOf(std::u32string_view text, std::size_t start, std::size_t end) const {
  while (end > start && text[end - 1] == U' ') --end;
  float width = 0;
  for (std::size_t i = start; i < end; ++i) width += advance(text[i]);
  return width;
}

std::vector<FaceChainFont::Line> FaceChainFont::layOut(std::u32string_view text,
                                                       float wrapWidth) const {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find(U'\n', start), text.size());
    layOutParagraph(text, start, end, wrapWidth, lines);
    if (end == text.size()) return lines;
    start = end + 1;
  }
}

// Greedy: a line ends at its last space before the letter that does not
// fit, or at that letter when the line has no space; the spaces at a break
// go with it.
void FaceChainFont::layOutParagraph(std::u32string_view text, std::size_t start, std::size_t end,
                                    float wrapWidth, std::vector<Line>& lines) const {
  std::size_t lineStart = start;
  while (true) {
    float width = 0;
    std::size_t space = std::u32string_view::npos;
    std::size_t i = lineStart;
    for (; i < end; ++i) {
      const float a = advance(text[i]);
      if (text[i] != U' ' && width + a > wrapWidth && i > lineStart) break;
      if (text[i] == U' ') space = i;
      width += a;
    }
    const std::size_t lineEnd = (i < end && space != std::u32string_view::npos) ? space : i;
    lines.push_back({lineStart, lineEnd, widthOf(text, lineStart, lineEnd)});
    std::size_t next = lineEnd;
    while (next < end && text[next] == U' ') ++next;
    if (next >= end) return;
    lineStart = next;
  }
}

TextureSize FaceChainFont::sizeOfString(std::string_view utf8) const {
  const std::u32string text = toCodePoints(utf8);
  const std::vector<Line> lines = layOut(text, std::numeric_limits<float>::infinity());
  float width = 0;
  for (const Line& line : lines) width = std::max(width, line.width);
  return {std::ceil(width), named_->lineHeight(size_) * static_cast<double>(lines.size())};
}

// The glyphs are composed in white over a transparent picture, whose
// coverage is then the plane.
void FaceChainFont::drawStringInBox(std::string_view utf8, TextureSize box, int alignment,
                                    std::uint8_t* plane, int width, int height) const {
  if (plane == nullptr || width < 1 || height < 1) return;
  const std::u32string text = toCodePoints(utf8);
  const auto boxWidth = static_cast<float>(box.width);
  const auto boxHeight = static_cast<float>(box.height);
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> rgba(pixels * 4);
  const Rectangle clip{0, 0, boxWidth, boxHeight};
  const FontFaceChain::Pass white{RGBAColor{1, 1, 1, 1}, 0};
  const float lineHeight = named_->lineHeight(size_);
  const float ascender = named_->ascender(size_);
  float top = 0;
  for (const Line& line : layOut(text, boxWidth)) {
    if (top >= boxHeight) break;
    float x = 0;
    if ((alignment & HCENTER) != 0) x = std::floor((boxWidth - line.width) / 2);
    if ((alignment & RIGHT) != 0) x = boxWidth - line.width;
    for (std::size_t i = line.start; i < line.end; ++i) {
      chainFor(text[i]).draw(text[i], size_, x, top + ascender, white, rgba.data(), width, height,
                             clip);
      x += advance(text[i]);
    }
    top += lineHeight;
  }
  for (std::size_t p = 0; p < pixels; ++p) plane[p] = rgba[p * 4 + 3];
}
