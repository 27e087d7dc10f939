#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a resource manifest describes, as plain data: the pictures to draw
// (with their atlas quads) and the string tables to write. ManifestReader
// fills it; the writers read it.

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
  std::optional<int> preCutWidth;
  std::optional<int> preCutHeight;
  std::optional<Colour> background;
  Drawing drawing;  // drawn over the whole picture before the quads
  std::vector<QuadEntry> quads;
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
  std::string source;
  int line = 0;
};

struct ResourceManifest {
  std::vector<TextureEntry> textures;
  std::vector<StringTableEntry> stringTables;
};

}  // namespace resgen
