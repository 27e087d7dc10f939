/*
 * Opens a chain of font faces as cairo scaled fonts and answers which of them draws a code point.
 * The constructor splits the chain, parses each entry, opens it and keeps it only if the family
 * that was opened is the one asked for. The faces kept, in chain order, are the state that the
 * queries share, and a glyph lookup walks them from the front. A returned glyph borrows its face
 * pointer from this object, so it must not outlive it.
 */
#include "resgen/GlyphFaces.h"

#include <cairo-ft.h>
#include <strings.h>

#include <cmath>

#include "tillerkit/base/UnicodeText.h"

namespace resgen {

namespace {

struct FaceName {
  std::string family;
  cairo_font_slant_t slant = CAIRO_FONT_SLANT_NORMAL;
  cairo_font_weight_t weight = CAIRO_FONT_WEIGHT_NORMAL;
};

// Text that is empty or all blanks has no first character to keep and gives an empty string.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// "DejaVu Sans:bold" gives that family in bold, and ":bold:italic" sets both. Styles match in
// either case and other words are ignored. Without a colon the whole entry is the family and the
// loop does not run.
FaceName parseFaceName(const std::string& entry) {
  FaceName name;
  const size_t colon = entry.find(':');
  name.family = trimmed(entry.substr(0, colon));
  for (size_t at = colon; at != std::string::npos;) {
    const size_t next = entry.find(':', at + 1);
    const std::string style = trimmed(
        entry.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
    if (strcasecmp(style.c_str(), "bold") == 0) name.weight = CAIRO_FONT_WEIGHT_BOLD;
    if (strcasecmp(style.c_str(), "italic") == 0) name.slant = CAIRO_FONT_SLANT_ITALIC;
    at = next;
  }
  return name;
}

std::vector<std::string> splitChain(const std::string& chain) {
  std::vector<std::string> entries;
  size_t start = 0;
  while (start <= chain.size()) {
    size_t end = chain.find(';', start);
    if (end == std::string::npos) end = chain.size();
    const std::string entry = trimmed(chain.substr(start, end - start));
    if (!entry.empty()) entries.push_back(entry);
    // The last entry ends at the chain's size, so this puts start one past it and ends the loop.
    // Empty entries are dropped: "A;;B" gives A and B.
    start = end + 1;
  }
  return entries;
}

// The family FreeType opened for the font.
std::string openedFamily(cairo_scaled_font_t* font) {
  FT_Face face = cairo_ft_scaled_font_lock_face(font);
  // The name belongs to the face, so it is copied before the unlock.
  std::string family = (face != nullptr && face->family_name != nullptr) ? face->family_name : "";
  cairo_ft_scaled_font_unlock_face(font);
  return family;
}

}  // namespace

const char* GlyphFaces::defaultChain() {
  return "Comic Neue:bold;DejaVu Sans:bold;WenQuanYi Micro Hei";
}

GlyphFaces::GlyphFaces(const std::string& chain, double pixelSize) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_matrix_t size;
  // With this font matrix and an identity transform one unit is one pixel, so advances and extents
  // come out in pixels.
  cairo_matrix_init_scale(&size, pixelSize, pixelSize);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  for (const std::string& entry : splitChain(chain)) {
    const FaceName name = parseFaceName(entry);
    cairo_font_face_t* face =
        cairo_toy_font_face_create(name.family.c_str(), name.slant, name.weight);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    // The scaled font holds its own reference to the face, so this one can go.
    cairo_font_face_destroy(face);
    // Success alone does not prove the family was found, because fontconfig offers a substitute
    // for a missing one; the name has to be compared as well.
    if (cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS &&
        strcasecmp(openedFamily(font).c_str(), name.family.c_str()) == 0) {
      // The list now owns the font and the destructor releases it; a font that is not kept is
      // released right here.
      faces_.push_back(Face{font, name.family});
    } else {
      cairo_scaled_font_destroy(font);
    }
  }
  cairo_font_options_destroy(options);
}

GlyphFaces::~GlyphFaces() {
  for (Face& face : faces_) cairo_scaled_font_destroy(face.font);
}

std::vector<std::string> GlyphFaces::families() const {
  std::vector<std::string> names;
  for (const Face& face : faces_) names.push_back(face.family);
  return names;
}

bool GlyphFaces::firstFaceHas(char32_t c) const {
  // The front face is tried first, so getting its pointer back means it has the glyph. The empty
  // test must precede front().
  return !faces_.empty() && glyphFor(c).face == faces_.front().font;
}

GlyphFaces::Glyph GlyphFaces::glyphFor(char32_t c) const {
  const std::string text = toUtf8(c);
  for (const Face& face : faces_) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(face.font, 0, 0, text.data(),
                                         static_cast<int>(text.size()), &glyphs, &count, nullptr,
                                         nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
      continue;
    }
    Glyph glyph;
    // Index 0 is the font's missing-glyph shape, so it counts as not found, as does a code point
    // that gives no glyph or several; the next face is then tried.
    if (count == 1 && glyphs[0].index != 0) {
      glyph.face = face.font;
      glyph.index = glyphs[0].index;
      cairo_text_extents_t extents;
      cairo_scaled_font_glyph_extents(face.font, glyphs, 1, &extents);
      glyph.advance = extents.x_advance;
    }
    // Cairo allocated the array because the pointer went in as null, so it is freed on a hit and a
    // miss alike.
    cairo_glyph_free(glyphs);
    if (glyph.face != nullptr) return glyph;
  }
  return Glyph{};
}

double GlyphFaces::ascent() const {
  if (faces_.empty()) return 0;
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(faces_.front().font, &extents);
  // Rounded up so the baseline lies on a whole pixel with room for the full ascent: 14.2 gives 15.
  return std::ceil(extents.ascent);
}

}  // namespace resgen
