/*
 * Finds installed fonts through fontconfig, opens them with FreeType and composes their glyphs
 * into RGBA pixels. The constructor splits the chain text and adds each pattern that is really
 * installed, in order; after that the list of faces stays fixed. Measuring and drawing pick the
 * first face whose character set has the letter, then load the glyph into that face's single slot
 * and read it from there. Line metrics come from the first face alone, so mixed faces share a
 * baseline.
 */
#include "tillerkit/visual/font/FontFaceChain.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <strings.h>

#include "platform/Config.h"
#include "platform/Log.h"

namespace {

// Plain handles with no destructor: copies share them, and the chain's destructor releases them
// once.
struct Face {
  FT_Face face = nullptr;
  FcCharSet* charset = nullptr;
  std::string family;
  std::string pattern;  // as the chain names it
};

// These characters never rule a face out in firstFaceWithAll, even if its character set lacks
// them.
bool isBlank(char32_t c) { return c == U' ' || c == U'\n' || c == U'*'; }

// The families fontconfig lists for a matched face.
bool matchesFamily(FcPattern* match, const char* wanted) {
  // A font can list several family names, so each is compared, ignoring case.
  FcChar8* family = nullptr;
  for (int k = 0; FcPatternGetString(match, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
    if (strcasecmp(reinterpret_cast<const char*>(family), wanted) == 0) return true;
  }
  return false;
}

std::vector<std::string> splitChain(const std::string& chain) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= chain.size()) {
    size_t end = chain.find(';', start);
    if (end == std::string::npos) end = chain.size();
    std::string part = chain.substr(start, end - start);
    const size_t first = part.find_first_not_of(" \t");
    // Leading blanks are dropped and blank parts skipped, while trailing blanks stay: " A; ;B"
    // gives "A" and "B".
    if (first != std::string::npos) parts.push_back(part.substr(first));
    start = end + 1;
  }
  return parts;
}

unsigned char toByte(float v) {
  return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Composes a coverage mask in one colour over premultiplied pixels.
void compose(const FT_Bitmap& mask, int left, int top, const RGBAColor& color, std::uint8_t* pixels,
             int width, int height, const Rectangle& clip) {
  // The drawn area is where picture, clip and mask overlap. Rounding the clip inwards keeps only
  // pixels wholly inside it: a left edge of 0.5 starts at column 1. Without an overlap the loops
  // do not run.
  const int x0 = std::max({0, static_cast<int>(std::ceil(clip.x)), left});
  const int y0 = std::max({0, static_cast<int>(std::ceil(clip.y)), top});
  const int x1 = std::min(
      {width, static_cast<int>(std::floor(clip.x + clip.w)), left + static_cast<int>(mask.width)});
  const int y1 = std::min(
      {height, static_cast<int>(std::floor(clip.y + clip.h)), top + static_cast<int>(mask.rows)});
  const float alpha = color.a;
  for (int y = y0; y < y1; ++y) {
    // Rows are pitch bytes apart, which can differ from the mask's width.
    const unsigned char* row = mask.buffer + static_cast<std::ptrdiff_t>(y - top) * mask.pitch;
    std::uint8_t* out = pixels + (static_cast<size_t>(y) * width + x0) * 4;
    for (int x = x0; x < x1; ++x, out += 4) {
      const float cover = row[x - left] / 255.0f * alpha;
      if (cover <= 0) continue;
      const float keep = 1.0f - cover;
      // The colour is multiplied by its coverage before it is added, which keeps the pixels
      // premultiplied. White at coverage 0.5 over a transparent pixel gives 128 in all four
      // channels.
      out[0] = toByte(color.r * cover + out[0] / 255.0f * keep);
      out[1] = toByte(color.g * cover + out[1] / 255.0f * keep);
      out[2] = toByte(color.b * cover + out[2] / 255.0f * keep);
      out[3] = toByte(cover + out[3] / 255.0f * keep);
    }
  }
}

}  // namespace

struct FontFaceChain::Impl {
  FT_Library library = nullptr;
  FT_Stroker stroker = nullptr;
  std::vector<Face> faces;
  // Each entry is a separate chain with its own FreeType library and faces.
  std::vector<std::unique_ptr<FontFaceChain>> alone;  // by face index, made at first use

  const Face* faceFor(char32_t c) const {
    for (const Face& face : faces) {
      if (FcCharSetHasChar(face.charset, c)) return &face;
    }
    return nullptr;
  }

  void addFace(const std::string& patternText) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(patternText.c_str()));
    if (pattern == nullptr) return;
    FcChar8* wanted = nullptr;
    // The family is read before the substitutions below, which can add or change families in the
    // pattern.
    FcPatternGetString(pattern, FC_FAMILY, 0, &wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Fontconfig answers with the nearest font even when the wanted family is absent, so a match
    // counts only if it carries the requested name. A pattern without a family is rejected too.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr && wanted != nullptr &&
        matchesFamily(match, reinterpret_cast<const char*>(wanted))) {
      openFace(match, reinterpret_cast<const char*>(wanted), patternText);
    } else {
      Log::warning("Font face not installed: " + patternText);
    }
    // Both patterns are released last, since openFace reads strings that belong to them.
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }

  void openFace(FcPattern* match, const char* family, const std::string& patternText) {
    FcChar8* file = nullptr;
    int index = 0;
    FcCharSet* charset = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) != FcResultMatch) {
      return;
    }
    // The index picks a face within a collection file and stays 0 if the pattern has none.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    Face face;
    if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face.face) != 0) {
      Log::warning(std::string("Font face cannot be opened: ") + family);
      return;
    }
    // The character set belongs to the match, which addFace destroys, so the face takes its own
    // reference.
    face.charset = FcCharSetCopy(charset);
    face.family = family;
    face.pattern = patternText;
    faces.push_back(face);
  }

  // Loads the character's glyph outline at a pixel size into the face's slot.
  bool load(const Face& face, char32_t c, float pixelSize) const {
    const FT_UInt index = FT_Get_Char_Index(face.face, c);
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: 12.5 pixels
    // become 800.
    const FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0f));
    // Index 0 is the missing-glyph box and counts as failure. Embedded bitmaps are refused because
    // the stroker needs an outline. Each load replaces the slot's previous glyph, so callers must
    // read it before loading another.
    return index != 0 && size > 0 && FT_Set_Char_Size(face.face, 0, size, 72, 72) == 0 &&
           FT_Load_Glyph(face.face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
  }
};

const char* FontFaceChain::defaultChain() {
  return "Comic Neue:bold;DejaVu Sans:bold;WenQuanYi Micro Hei";
}

std::string FontFaceChain::configuredChain() {
  return Config::string("font-chain", defaultChain());
}

FontFaceChain& FontFaceChain::shared() {
  // The configuration is read at the first call only; later changes to it do not reach this chain.
  static FontFaceChain chain(configuredChain());
  return chain;
}

FontFaceChain::FontFaceChain(const std::string& chain) : impl_(std::make_unique<Impl>()) {
  FcInit();
  if (FT_Init_FreeType(&impl_->library) != 0) {
    Log::warning("FreeType cannot start: no run-time glyphs");
    // The chain then has no faces: measure() gives 0, draw() does nothing and the line metrics
    // fall back to the pixel size.
    return;
  }
  FT_Stroker_New(impl_->library, &impl_->stroker);
  for (const std::string& pattern : splitChain(chain)) impl_->addFace(pattern);
}

FontFaceChain::~FontFaceChain() {
  // Faces and stroker must go before the library, which would otherwise free the faces first.
  for (Face& face : impl_->faces) {
    FT_Done_Face(face.face);
    FcCharSetDestroy(face.charset);
  }
  if (impl_->stroker != nullptr) FT_Stroker_Done(impl_->stroker);
  if (impl_->library != nullptr) FT_Done_FreeType(impl_->library);
}

int FontFaceChain::faceCount() const {
  return static_cast<int>(impl_->faces.size());
}

std::string FontFaceChain::familyFor(char32_t c) const {
  const Face* face = impl_->faceFor(c);
  return face ? face->family : std::string();
}

int FontFaceChain::firstFaceWithAll(std::u32string_view characters) const {
  for (size_t k = 0; k < impl_->faces.size(); ++k) {
    const FcCharSet* charset = impl_->faces[k].charset;
    if (std::all_of(characters.begin(), characters.end(),
                    [&](char32_t c) { return isBlank(c) || FcCharSetHasChar(charset, c); })) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

FontFaceChain& FontFaceChain::faceAlone(int index) {
  // An index out of range, such as the -1 of firstFaceWithAll, means the whole chain.
  if (index < 0 || index >= faceCount()) return *this;
  impl_->alone.resize(impl_->faces.size());
  std::unique_ptr<FontFaceChain>& chain = impl_->alone[static_cast<size_t>(index)];
  if (!chain)
    chain = std::make_unique<FontFaceChain>(impl_->faces[static_cast<size_t>(index)].pattern);
  return *chain;
}

float FontFaceChain::ascender(float pixelSize) const {
  if (impl_->faces.empty()) return pixelSize;
  const FT_Face face = impl_->faces.front().face;
  // Font units are scaled to pixels and rounded up: an ascender of 1900 in 2048 units at 20 pixels
  // is 18.55, so 19.
  return std::ceil(static_cast<float>(face->ascender) * pixelSize /
                   static_cast<float>(face->units_per_EM));
}

float FontFaceChain::lineHeight(float pixelSize) const {
  if (impl_->faces.empty()) return pixelSize;
  const FT_Face face = impl_->faces.front().face;
  return std::ceil(static_cast<float>(face->height) * pixelSize /
                   static_cast<float>(face->units_per_EM));
}

float FontFaceChain::measure(char32_t c, float pixelSize) const {
  const Face* face = impl_->faceFor(c);
  if (face == nullptr || !impl_->load(*face, c, pixelSize)) return 0;
  // The advance is in 65536ths of a pixel, and rounding up makes 9.2 pixels 10.
  return std::ceil(static_cast<float>(face->face->glyph->linearHoriAdvance) / 65536.0f);
}

void FontFaceChain::draw(char32_t c, float pixelSize, float x, float baselineY, const Pass& pass,
                         std::uint8_t* pixels, int width, int height, const Rectangle& clip) const {
  const Face* face = impl_->faceFor(c);
  if (face == nullptr || pixels == nullptr || !impl_->load(*face, c, pixelSize)) return;
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(face->face->glyph, &glyph) != 0) return;
  if (pass.strokeWidth > 0 && impl_->stroker != nullptr) {
    // The stroker wants a radius in 64ths of a pixel, hence 32 per pixel of width: a width of 4
    // gives 128, which is 2 pixels to either side of the outline.
    FT_Stroker_Set(impl_->stroker, static_cast<FT_Fixed>(std::lround(pass.strokeWidth * 32.0f)),
                   FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph_Stroke(&glyph, impl_->stroker, 1);
  }
  // On success the bitmap replaces the outline glyph and frees it; on failure glyph is still the
  // outline. The single release at the end is right for both.
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
    const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const int penX = static_cast<int>(std::lround(x));
    const int penY = static_cast<int>(std::lround(baselineY));
    // The bitmap's top counts upwards from the baseline while rows count downwards, so it is
    // subtracted: baseline 20 and top 14 start at row 6.
    compose(bitmap->bitmap, penX + bitmap->left, penY - bitmap->top, pass.color, pixels, width,
            height, clip);
  }
  FT_Done_Glyph(glyph);
}
