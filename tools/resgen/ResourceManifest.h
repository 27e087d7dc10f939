#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "resgen/MediaManifest.h"

// What a resource manifest describes, as plain data: the pictures to draw
// (with their atlas quads), the string tables to write and the bitmap fonts
// to render. ManifestReader fills it; the writers read it.

namespace resgen {

// The pixel layouts of a raw texture file, numbered as the texture loader
// reads them from the file header and from the "format" attribute.
enum class PixelFormat : int { RGBA8888 = 0, RGB565 = 1, RGBA4444 = 2, RGB5A1 = 3, A8 = 4 };

// How a picture is stored; the numbers are the "fileFormat" values the image
// loader switches on (anything but 3 and 4 is a file the platform decodes).
enum class FileFormat : int { Png = 0, Jpeg = 1, JpegWithAlpha = 3, Raw = 4 };

enum class Shape { None, Rect, RoundRect, Circle, Ring, Triangle, Diamond, Star, Cross, Arrow };

struct Colour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
};

// A simple picture filling a rectangle: a shape in a colour with a darker
// outline (or the given one), and a label written across it.
struct Drawing {
  Shape shape = Shape::None;
  Colour fill{160, 160, 160, 255};
  std::optional<Colour> outline;
  std::string label;
};

struct QuadEntry {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool placed = false;  // x and y came from the manifest; otherwise the layout places it
  int offsetX = 0;
  int offsetY = 0;
  bool hasOffset = false;
  Drawing drawing;
  // The id of the quad's picture in the texture's art file, and the part of
  // that picture the quad holds, in units of the base scale: its offset and
  // size (the whole frame when the quad is not trimmed). The high-resolution
  // copy keeps these and renders the same part at twice the size.
  std::string art;
  int artX = 0;
  int artY = 0;
  int artWidth = 0;
  int artHeight = 0;
  int line = 0;
};

struct TextureEntry {
  std::string file;
  PixelFormat format = PixelFormat::RGBA8888;
  FileFormat fileFormat = FileFormat::Raw;
  int filter = 1;
  std::string scale = "1";
  int width = 0;  // 0: as wide as the laid-out quads need
  int height = 0;
  int padding = 2;         // gap between quads the layout places
  int maxRowWidth = 1024;  // row limit of the layout when no width is given
  // The layout fills its rows with the quads tallest first (the quads keep
  // their order and indices; only their places change): frames of unlike
  // heights waste less of each row, and the picture is smaller.
  bool tallestFirst = false;
  // Each quad loses its clear border (ClearBorders.h): before the layout in
  // raw files whose layout places the quads and sizes the picture, where it
  // lies in JPEGs with an alpha picture.
  bool cutsClearBorders = false;
  // The game uploads each quad as a texture of its own when it is first
  // drawn (RawFileQuadAtlas): an animation's frames take memory only once
  // they are shown. For raw files.
  bool quadsApart = false;
  std::optional<int> preCutWidth;
  std::optional<int> preCutHeight;
  std::optional<Colour> background;
  Drawing drawing;  // drawn over the whole picture before the quads
  // The SVG file the quads' pictures come from (SvgArt.h), as a path; empty
  // for a texture drawn with the labelled shapes above, which the manifest
  // must then mark as a placeholder.
  std::string art;
  bool placeholder = false;
  std::vector<QuadEntry> quads;
  // A high-resolution variant (HighResolution.h): the same drawing at twice
  // the scale in this file; empty for none.
  std::string hdFile;
  std::string source;
  int line = 0;
};

struct StringEntry {
  std::string name;
  std::vector<std::pair<std::string, std::string>> texts;  // (locale, text) in manifest order
};

struct StringTableEntry {
  std::string file;
  std::vector<std::string> locales;
  std::vector<StringEntry> strings;
  // The folder of the texts kept beside the manifest (StringTranslations.h);
  // empty when every text is in the manifest.
  std::string translations;
  // The locale whose text the file gives where another locale has none;
  // empty: such a locale has no string there.
  std::string fallback;
  std::string source;
  int line = 0;
};

// A bitmap font to render, as a manifest's <font> element describes it.
// Sizes are pixels of the base device (scale 1); each scale of `scales`
// gets its own atlas with every size multiplied.
struct FontEntry {
  std::string file;                  // the atlas at scale 1, a raw texture file
  std::vector<int> scales{1};        // 1, 2 and 4 are known
  std::string chars;                 // UTF-8, one glyph each, in quad order
  std::string faces;                 // the face chain; empty: the default chain
  // The file of a string table whose texts' characters below `textsBelow`
  // are added after `chars` (the others are left to the run-time glyphs);
  // empty: none.
  std::string textsOf;
  char32_t textsBelow = 0x1100;
  int size = 16;                     // pixel size of the faces
  int top = 0;                       // from the top of a cell to the top of the line box
  int height = 0;                    // cell height (the font height)
  int margin = 0;                    // on each side of a glyph inside its cell
  int charOffset = 0;                // "charoff"
  int lineOffset = 0;                // "lineoff"
  int spaceWidth = 0;                // "space"
  Colour color{255, 255, 255, 255};  // fill
  std::optional<Colour> outline;     // an outline pass under the fill
  int stroke = 0;                    // outline width
  int outlineY = 0;                  // outline pass moved down by this much
  std::vector<std::pair<std::string, int>> kerning;  // two characters, advance
  PixelFormat format = PixelFormat::RGBA4444;
  int filter = 1;
  int padding = 1;  // between cells in the atlas
  int maxRowWidth = 512;
  std::string source;
  int line = 0;
};

struct ResourceManifest {
  // The ids of the game's resource table the manifests give (ResourceRows.h).
  std::set<int> resourceIds;
  std::vector<TextureEntry> textures;
  std::vector<StringTableEntry> stringTables;
  std::vector<FontEntry> fonts;
  MediaManifest media;  // sounds and movies
};

}  // namespace resgen
