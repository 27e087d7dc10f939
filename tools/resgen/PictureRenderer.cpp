/*
 * Turns a laid-out texture into premultiplied pixels by drawing it on a cairo surface and copying
 * the result out. renderTexture drives the work: background first, then SVG art or placeholder
 * shapes, then the copy, and for opaque pictures the filling of the gaps between quads. That last
 * step edits the copied bytes, so it has to follow pictureOfSurface. The placeholder helpers share
 * one cairo context, whose font face and options are set once before the first label.
 * checkPictureSource loads the art by itself and draws nothing, so it needs no earlier call.
 */
#include "resgen/PictureRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "resgen/SvgArt.h"

namespace resgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kLabelFace = "DejaVu Sans";
// Below this size a label is not readable; the quad is then left unlabelled.
constexpr double kSmallestLabel = 5.0;

struct Box {
  double x;
  double y;
  double w;
  double h;
};

// A fraction of a box: (0, 0) is its top left corner, (1, 1) its bottom right.
struct Point {
  double x;
  double y;
};

// cairo takes the plain colour and multiplies by alpha itself, so a Colour must not be
// premultiplied beforehand.
void setColour(cairo_t* cr, const Colour& colour) {
  cairo_set_source_rgba(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0,
                        colour.a / 255.0);
}

Colour darker(const Colour& colour) {
  auto half = [](std::uint8_t c) { return static_cast<std::uint8_t>(c / 2); };
  return {half(colour.r), half(colour.g), half(colour.b), colour.a};
}

// Points given in the unit square, mapped onto the box.
void polygonPath(cairo_t* cr, const Box& box, const std::vector<Point>& points) {
  // With an empty path the first cairo_line_to acts as a move, so the caller must have cleared the
  // path, as drawShape does.
  for (const Point& p : points) {
    cairo_line_to(cr, box.x + p.x * box.w, box.y + p.y * box.h);
  }
  cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, const Box& box, double fraction) {
  // A unit circle is stretched to the box: fraction 0.55 in a 100 by 60 box gives radii 27.5 and
  // 16.5. The scaling is undone before the caller strokes, so the outline keeps an even width.
  cairo_save(cr);
  cairo_translate(cr, box.x + box.w / 2, box.y + box.h / 2);
  cairo_scale(cr, fraction * box.w / 2, fraction * box.h / 2);
  // Without a new sub-path the ring's second ellipse would be joined to its first by a line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);  // the path stays; only the scaling goes
}

void roundRectPath(cairo_t* cr, const Box& box) {
  const double r = std::min(box.w, box.h) * 0.22;
  cairo_new_sub_path(cr);
  // The corners run clockwise from the top right; cairo_arc links each arc to the end of the one
  // before with a straight line, which makes the sides.
  cairo_arc(cr, box.x + box.w - r, box.y + r, r, -kPi / 2, 0);
  cairo_arc(cr, box.x + box.w - r, box.y + box.h - r, r, 0, kPi / 2);
  cairo_arc(cr, box.x + r, box.y + box.h - r, r, kPi / 2, kPi);
  cairo_arc(cr, box.x + r, box.y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

std::vector<Point> starPoints() {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    // Tips and notches alternate every 36 degrees, starting straight up. The centre sits at 0.55
    // because the lower tips reach only about 0.405 below it: the star spans 0.05 to 0.955 and
    // looks centred.
    const double radius = (i % 2 == 0) ? 0.5 : 0.2;
    const double angle = -kPi / 2 + i * kPi / 5;
    points.push_back({0.5 + radius * std::cos(angle), 0.55 + radius * std::sin(angle)});
  }
  return points;
}

void shapePath(cairo_t* cr, Shape shape, const Box& box) {
  static const std::vector<Point> triangle{{0.5, 0}, {1, 1}, {0, 1}};
  static const std::vector<Point> diamond{{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
  static const std::vector<Point> cross{{1. / 3, 0},     {2. / 3, 0},     {2. / 3, 1. / 3},
                                        {1, 1. / 3},     {1, 2. / 3},     {2. / 3, 2. / 3},
                                        {2. / 3, 1},     {1. / 3, 1},     {1. / 3, 2. / 3},
                                        {0, 2. / 3},     {0, 1. / 3},     {1. / 3, 1. / 3}};
  static const std::vector<Point> arrow{{0, 0.35},   {0.55, 0.35}, {0.55, 0.1}, {1, 0.5},
                                        {0.55, 0.9}, {0.55, 0.65}, {0, 0.65}};
  static const std::vector<Point> star = starPoints();
  switch (shape) {
    case Shape::None:
      break;
    case Shape::Rect:
      cairo_rectangle(cr, box.x, box.y, box.w, box.h);
      break;
    case Shape::RoundRect:
      roundRectPath(cr, box);
      break;
    case Shape::Circle:
      ellipsePath(cr, box, 1.0);
      break;
    case Shape::Ring:
      ellipsePath(cr, box, 1.0);
      ellipsePath(cr, box, 0.55);
      break;
    case Shape::Triangle:
      polygonPath(cr, box, triangle);
      break;
    case Shape::Diamond:
      polygonPath(cr, box, diamond);
      break;
    case Shape::Star:
      polygonPath(cr, box, star);
      break;
    case Shape::Cross:
      polygonPath(cr, box, cross);
      break;
    case Shape::Arrow:
      polygonPath(cr, box, arrow);
      break;
  }
}

void drawShape(cairo_t* cr, const Drawing& drawing, const Box& box) {
  if (drawing.shape == Shape::None) {
    return;
  }
  // The outline stays inside the box, so neighbouring quads never touch.
  const double line = std::clamp(std::min(box.w, box.h) / 16, 1.0, 6.0);
  // A stroke lies half on each side of its path. In a 64 by 64 box the line is 4 wide and the path
  // runs from 2 to 62, so the stroke ends exactly on the box.
  const Box inner{box.x + line / 2, box.y + line / 2, box.w - line, box.h - line};
  cairo_new_path(cr);
  shapePath(cr, drawing.shape, inner);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);  // the ring's hole
  setColour(cr, drawing.fill);
  // The path is kept for the stroke, which then covers the edge of the fill.
  cairo_fill_preserve(cr);
  setColour(cr, drawing.outline.value_or(darker(drawing.fill)));
  cairo_set_line_width(cr, line);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// White letters with a dark rim, readable on any colour.
void drawLabel(cairo_t* cr, const std::string& label, const Box& box) {
  if (label.empty()) {
    return;
  }
  // Size 10 is only a measuring size: with hinting off the extents grow in proportion, so the
  // largest fitting size follows by division.
  cairo_set_font_size(cr, 10);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, label.c_str(), &extents);
  // A label of blanks has no ink; leaving here also avoids dividing by zero below.
  if (extents.width <= 0 || extents.height <= 0) {
    return;
  }
  // In a 100 by 40 box, a label measuring 60 by 8 may be 12 by the height rule, about 14.2 by its
  // width and 40 by its height, so 12 is used.
  const double size = std::min({std::min(box.h * 0.3, 40.0), 10 * box.w * 0.85 / extents.width,
                                10 * box.h * 0.8 / extents.height});
  if (size < kSmallestLabel) {
    return;
  }
  cairo_set_font_size(cr, size);
  cairo_text_extents(cr, label.c_str(), &extents);
  cairo_new_path(cr);
  // The bearings lead from the text origin to the ink, so subtracting them centres the visible
  // letters, not the baseline.
  cairo_move_to(cr, box.x + (box.w - extents.width) / 2 - extents.x_bearing,
                box.y + (box.h - extents.height) / 2 - extents.y_bearing);
  cairo_text_path(cr, label.c_str());
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 1);
  cairo_set_line_width(cr, std::max(1.0, size / 6));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The rim goes first; the white fill then hides its inner half and the letters keep their full
  // weight.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
}

void drawInBox(cairo_t* cr, const Drawing& drawing, const Box& box) {
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.w, box.h);
  // A clip can only shrink, so the restore below is what lets the next quad draw outside this box.
  cairo_clip(cr);
  drawShape(cr, drawing, box);
  drawLabel(cr, drawing.label, box);
  cairo_restore(cr);
}

void useFixedTextSettings(cairo_t* cr) {
  cairo_select_font_face(cr, kLabelFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  // cairo copies the options, so they can be destroyed right after.
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// The labelled shapes of a texture that has no art yet.
void drawPlaceholders(cairo_t* cr, const TextureEntry& texture) {
  const Box whole{0, 0, static_cast<double>(texture.width), static_cast<double>(texture.height)};
  drawInBox(cr, texture.drawing, whole);
  for (const QuadEntry& quad : texture.quads) {
    drawInBox(cr, quad.drawing, Box{static_cast<double>(quad.x), static_cast<double>(quad.y),
                                    static_cast<double>(quad.width),
                                    static_cast<double>(quad.height)});
  }
}

bool isOpaque(const TextureEntry& texture) {
  // Neither RGB565 nor JPEG can store alpha.
  return texture.format == PixelFormat::RGB565 || texture.fileFormat == FileFormat::Jpeg;
}

bool insideAQuad(const TextureEntry& texture, int x, int y) {
  for (const QuadEntry& quad : texture.quads) {
    if (x >= quad.x && x < quad.x + quad.width && y >= quad.y && y < quad.y + quad.height) {
      return true;
    }
  }
  return false;
}

// An opaque picture (a background) has no clear pixels between its quads, so
// a quad drawn with linear filtering at a fractional position would blend its
// border with the black gap. Each quad's border pixels are therefore repeated
// into the gap around it, half the gap on each side.
void extendQuadEdges(Picture& picture, const TextureEntry& texture) {
  // Padding 5 gives a reach of 2; padding 0 or 1 still gives 1.
  const int reach = std::max(1, texture.padding / 2);
  auto pixel = [&](int x, int y) {
    return &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
  };
  for (const QuadEntry& quad : texture.quads) {
    for (int y = quad.y - reach; y < quad.y + quad.height + reach; ++y) {
      for (int x = quad.x - reach; x < quad.x + quad.width + reach; ++x) {
        // Pixels inside any quad are skipped, so no quad's content changes and the border pixels
        // read below are still the drawn ones. Where two reaches overlap, the later quad wins.
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height ||
            insideAQuad(texture, x, y)) {
          continue;
        }
        // For a quad at x 10 and 20 wide, column 9 copies column 10 and column 30 copies column
        // 29; gap corners copy the corner pixel. The quad must be at least one pixel wide and
        // high.
        const int fromX = std::clamp(x, quad.x, quad.x + quad.width - 1);
        const int fromY = std::clamp(y, quad.y, quad.y + quad.height - 1);
        std::memcpy(pixel(x, y), pixel(fromX, fromY), 4);
      }
    }
  }
}

}  // namespace

// cairo keeps a pixel as one native 32-bit word, alpha in the top byte.
Picture pictureOfSurface(cairo_surface_t* surface, int width, int height) {
  // Finishes pending drawing before the memory is read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows may be padded, so the stride, not width * 4, leads to the next one.
  const int stride = cairo_image_surface_get_stride(surface);
  Picture picture{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
  std::uint8_t* out = picture.pixels.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t word;
      // Shifting the whole word gives the same order on any byte order: 0x80402010 becomes 40, 20,
      // 10, 80 in hex.
      std::memcpy(&word, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
      *out++ = static_cast<std::uint8_t>(word >> 16);
      *out++ = static_cast<std::uint8_t>(word >> 8);
      *out++ = static_cast<std::uint8_t>(word);
      *out++ = static_cast<std::uint8_t>(word >> 24);
    }
  }
  return picture;
}

cairo_surface_t* surfaceOfPicture(const Picture& picture) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::uint8_t* in = picture.pixels.data();
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x, in += 4) {
      // Alpha is widened before the shift, since 128 or more would reach the sign bit of an int.
      const std::uint32_t word = static_cast<std::uint32_t>(in[3]) << 24 |
                                 static_cast<std::uint32_t>(in[0]) << 16 | in[1] << 8 | in[2];
      std::memcpy(data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, &word, 4);
    }
  }
  // Tells cairo that the pixels were changed without its drawing calls.
  cairo_surface_mark_dirty(surface);
  return surface;
}

Picture renderTexture(const TextureEntry& texture, std::vector<std::string>& errors) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texture.width, texture.height);
  cairo_t* cr = cairo_create(surface);
  useFixedTextSettings(cr);
  if (texture.background.has_value()) {
    setColour(cr, *texture.background);
    cairo_paint(cr);
  }
  if (texture.art.empty()) {
    drawPlaceholders(cr, texture);
  } else {
    SvgArt art;
    // A failure is only noted: the picture is still returned with whatever was drawn, so callers
    // must look at `errors`.
    if (!art.load(texture.art) || !art.drawQuads(cr, texture)) {
      errors.push_back(texture.source + ":" + std::to_string(texture.line) + ": " + art.error());
    }
  }
  cairo_destroy(cr);
  // The pixels are copied out before the surface that owns them is destroyed.
  Picture picture = pictureOfSurface(surface, texture.width, texture.height);
  cairo_surface_destroy(surface);
  if (isOpaque(texture)) {
    extendQuadEdges(picture, texture);
  }
  return picture;
}

std::string checkPictureSource(const TextureEntry& texture) {
  // A placeholder passes here without a look at its quads, which need no art ids.
  if (texture.art.empty()) {
    return texture.placeholder
               ? ""
               : "has no art: name its SVG file with art=\"...\", or mark it placeholder=\"true\" "
                 "while no player sees it";
  }
  if (texture.placeholder) {
    return "has art and is marked as a placeholder";
  }
  SvgArt art;
  if (!art.load(texture.art)) {
    return art.error();
  }
  // Only the first bad quad is reported.
  for (const QuadEntry& quad : texture.quads) {
    if (quad.art.empty()) {
      return "quad " + quad.name + " has no art id";
    }
    if (!art.hasPicture(quad.art)) {
      return "quad " + quad.name + ": " + texture.art + " has no element with the id \"" +
             quad.art + "\"";
    }
  }
  return "";
}

}  // namespace resgen
