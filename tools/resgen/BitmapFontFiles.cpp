/*
 * Turns each font at each scale into two files held in memory, an atlas drawn with cairo and an
 * XML description of it. An atlas must be built before anything else is asked of it: building
 * picks a face for each character and lets layOutTexture place the cells, and both outputs then
 * read the same quads, so the listed rectangles match the drawn ones. Characters, cells and quads
 * correspond by index, so none of them may be reordered alone.
 */
#include "resgen/BitmapFontFiles.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "resgen/AtlasLayout.h"
#include "resgen/GlyphFaces.h"
#include "resgen/RawTextureFile.h"
#include "resgen/StringTranslations.h"
#include "resgen/XmlEscape.h"
#include "tillerkit/base/UnicodeText.h"

namespace resgen {

namespace {

// The lead byte gives the length and each following byte adds six bits. For C3 A9 the length is 2,
// the lead is masked with 0x3F >> 1 = 0x1F to 3, and (3 << 6) | 0x29 gives U+00E9. The input is
// taken to be valid UTF-8.
std::u32string codePointsOf(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    out.push_back(c);
    i += static_cast<size_t>(length);
  }
  return out;
}

struct Cell {
  GlyphFaces::Glyph glyph;
  int width = 0;
};

// One scale of a font: its faces, cells and atlas.
class FontAtlas {
public:
  // The faces are opened at the scaled size, so the glyph advances and the ascent are already in
  // atlas pixels and must not be multiplied by s_ again, unlike the font's own measures.
  FontAtlas(const FontEntry& font, int scale)
      : font_(font),
        s_(scale),
        faces_(font.faces.empty() ? GlyphFaces::defaultChain() : font.faces, font.size * scale) {}

  bool build(std::vector<std::string>& errors) {
    const std::string where = font_.source + ":" + std::to_string(font_.line) + ": ";
    texture_.file = fontFileForScale(font_.file, s_);
    texture_.format = font_.format;
    texture_.fileFormat = FileFormat::Raw;
    texture_.filter = font_.filter;
    texture_.scale = std::to_string(s_);
    texture_.padding = font_.padding;
    texture_.maxRowWidth = font_.maxRowWidth * s_;
    texture_.source = font_.source;
    texture_.line = font_.line;
    for (char32_t c : codePointsOf(font_.chars)) {
      Cell cell{faces_.glyphFor(c), 0};
      if (cell.glyph.face == nullptr) {
        errors.push_back(where + texture_.file + ": no face of the chain draws U+" + hex(c));
        return false;
      }
      // An advance of 17.3 with margin 2 at scale 2 gives 18 + 2 * 2 * 2 = 26 pixels.
      cell.width = static_cast<int>(std::ceil(cell.glyph.advance)) + 2 * font_.margin * s_;
      cells_.push_back(cell);
      QuadEntry quad;
      quad.width = cell.width;
      quad.height = font_.height * s_;
      texture_.quads.push_back(quad);
    }
    return layOutTexture(texture_, errors);
  }

  std::vector<std::uint8_t> atlasFile() const { return encodeRawTexture(render(), font_.format); }

  // The quads form one flat list of x, y, width and height, so the n-th group of four belongs to
  // the n-th character in "chars". Texts are escaped because a font may well contain '&' or '<'.
  std::string description() const {
    std::string quads;
    for (const QuadEntry& q : texture_.quads) {
      quads += (quads.empty() ? "" : ",") + std::to_string(q.x) + "," + std::to_string(q.y) + "," +
               std::to_string(q.width) + "," + std::to_string(q.height);
    }
    std::string kerning;
    for (const auto& [pair, advance] : font_.kerning) {
      kerning +=
          (kerning.empty() ? "" : ",") + escapeXml(pair) + "," + std::to_string(advance * s_);
    }
    return "<info format=\"" + std::to_string(static_cast<int>(font_.format)) +
           "\" fileFormat=\"4\" filter=\"" + std::to_string(font_.filter) + "\" scale=\"" +
           std::to_string(s_) + "\" charoff=\"" + std::to_string(font_.charOffset * s_) +
           "\" lineoff=\"" + std::to_string(font_.lineOffset * s_) + "\" space=\"" +
           std::to_string(font_.spaceWidth * s_) + "\"><quads>" + quads + "</quads><chars>" +
           escapeXml(font_.chars) + "</chars><kerning>" + kerning + "</kerning></info>\n";
  }

  const std::string& file() const { return texture_.file; }

private:
  static std::string hex(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(c));
    return text;
  }

  static void setColour(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
  }

  // Only sets the glyph's contour as the current path, with the pen at x and the baseline at y;
  // the caller picks the colour and strokes or fills it.
  void drawGlyph(cairo_t* cr, const Cell& cell, double x, double y) const {
    cairo_glyph_t glyph{cell.glyph.index, x, y};
    cairo_set_scaled_font(cr, cell.glyph.face);
    cairo_new_path(cr);
    cairo_glyph_path(cr, &glyph, 1);
  }

  Picture render() const {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texture_.width, texture_.height);
    cairo_t* cr = cairo_create(surface);
    // With top 4, scale 2 and an ascent of 30 pixels the baseline lies 38 pixels below the cell's
    // top.
    const double baseline = font_.top * s_ + faces_.ascent();
    for (size_t i = 0; i < cells_.size(); ++i) {
      const QuadEntry& q = texture_.quads[i];
      // The clip keeps a thick stroke or an overhanging letter out of the neighbouring cells.
      // cairo_clip can only shrink the region, so the save and restore are needed to open it again
      // for the next cell.
      cairo_save(cr);
      cairo_rectangle(cr, q.x, q.y, q.width, q.height);
      cairo_clip(cr);
      const double penX = q.x + font_.margin * s_;
      // A stroke is centred on the contour and the opaque part of the fill covers its inner half:
      // with outlineY 0, a stroke of 4 at scale 1 shows about 2 pixels.
      if (font_.outline && font_.stroke > 0) {
        drawGlyph(cr, cells_[i], penX, q.y + baseline + font_.outlineY * s_);
        cairo_set_line_width(cr, font_.stroke * s_);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColour(cr, *font_.outline);
        cairo_stroke(cr);
      }
      drawGlyph(cr, cells_[i], penX, q.y + baseline);
      setColour(cr, font_.color);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Cairo asks for a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    Picture picture = pictureOf(surface);
    cairo_surface_destroy(surface);
    return picture;
  }

  // Cairo's native-endian premultiplied ARGB as R, G, B, A bytes.
  static Picture pictureOf(cairo_surface_t* surface) {
    Picture picture;
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y) {
      // Rows are stepped by the stride, which cairo may make larger than width * 4.
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < picture.width; ++x) {
        // The pixel 0x80402010 goes out as the bytes 40 20 10 80; the colours stay multiplied by
        // alpha.
        const std::uint32_t p = row[x];
        picture.pixels.insert(
            picture.pixels.end(),
            {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
             static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)});
      }
    }
    return picture;
  }

  // Held by reference, so the entry must outlive the atlas.
  const FontEntry& font_;
  int s_;
  GlyphFaces faces_;
  std::vector<Cell> cells_;
  TextureEntry texture_;
};

// An entry already under that name is left untouched: the first resource to claim a name keeps it.
bool addFile(GeneratedFiles& files, const std::string& name, std::vector<std::uint8_t> bytes,
             const std::string& where, std::vector<std::string>& errors) {
  if (!files.emplace(name, std::move(bytes)).second) {
    errors.push_back(where + ": another resource already writes " + name);
    return false;
  }
  return true;
}

// The characters of the string table's texts the font lacks, below its
// limit and of the chain's first face (the game's own), in the order they
// first appear (strings in table order, each in the table's locale order);
// spaces, newlines and the invisible break '*' are never drawn from a cell.
// A letter of another face (Cyrillic, say) stays with the run-time glyphs,
// which set every line that needs one in that face throughout.
std::string textCharacters(const FontEntry& font, const ResourceManifest& manifest,
                           std::vector<std::string>& errors) {
  const auto table =
      std::find_if(manifest.stringTables.begin(), manifest.stringTables.end(),
                   [&](const StringTableEntry& t) { return t.file == font.textsOf; });
  if (table == manifest.stringTables.end()) {
    errors.push_back(font.source + ":" + std::to_string(font.line) + ": no string table writes " +
                     font.textsOf);
    return "";
  }
  // The unscaled size will do here, as the faces are only asked which characters they have.
  const GlyphFaces faces(font.faces.empty() ? GlyphFaces::defaultChain() : font.faces, font.size);
  std::u32string known = codePointsOf(font.chars);
  std::u32string added;
  for (const StringEntry& entry : table->strings) {
    for (const std::string& locale : table->locales) {
      const std::string* text = textIn(*table, entry, locale);
      for (const char32_t c : text != nullptr ? codePointsOf(*text) : std::u32string()) {
        if (c <= U' ' || c == U'*' || c >= font.textsBelow ||
            known.find(c) != std::u32string::npos || !faces.firstFaceHas(c)) {
          continue;
        }
        // Added to the known characters too, so that a later occurrence is skipped and no
        // character gets two cells.
        known.push_back(c);
        added.push_back(c);
      }
    }
  }
  return toUtf8(added);
}

}  // namespace

bool generateFonts(const ResourceManifest& manifest, GeneratedFiles& files,
                   std::vector<std::string>& errors) {
  const size_t errorsBefore = errors.size();
  for (const FontEntry& listed : manifest.fonts) {
    // A copy, so the characters added from the texts reach every scale of this font without
    // changing the manifest.
    FontEntry font = listed;
    if (!font.textsOf.empty()) font.chars += textCharacters(font, manifest, errors);
    const std::string where = font.source + ":" + std::to_string(font.line);
    for (int scale : font.scales) {
      FontAtlas atlas(font, scale);
      // The failed atlas has already reported why; the other scales still run, so their errors
      // show up in the same pass.
      if (!atlas.build(errors)) continue;
      const std::string description = atlas.description();
      addFile(files, atlas.file(), atlas.atlasFile(), where, errors);
      addFile(files, descriptionName(atlas.file()),
              std::vector<std::uint8_t>(description.begin(), description.end()), where, errors);
    }
  }
  return errors.size() == errorsBefore;
}

}  // namespace resgen
