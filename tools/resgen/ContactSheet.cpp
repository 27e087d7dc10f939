/*
 * Draws each laid-out texture that has art into a cell, sets the cells in rows on one cairo
 * surface and returns it as a PNG. The row layout runs more than once: first without places, to
 * find a sheet width whose height fits, then at that width to record where each cell goes. Both
 * runs must get the same sizes, or the cells would not match the surface.
 */
#include "resgen/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <string>

#include "resgen/HighResolution.h"
#include "resgen/ImageEncoding.h"
#include "resgen/PictureRenderer.h"

namespace resgen {

namespace {

constexpr int kSheetWidth = 2048;
constexpr int kLargestSide = 32767;  // cairo makes no larger image surface
constexpr int kMargin = 16;
constexpr int kTitleHeight = 22;

struct Cell {
  std::string title;
  Picture picture;
  int x = 0;
  int y = 0;
};

std::vector<Cell> artCells(const ResourceManifest& manifest) {
  std::vector<Cell> cells;
  for (const TextureEntry& texture : manifest.textures) {
    // A width of 0 or less means the texture is not laid out, so there is nothing to render.
    if (texture.art.empty() || texture.width <= 0) {
      continue;
    }
    std::vector<std::string> ignored;  // the build reports them
    const bool hd = hasHighResolutionCopy(texture);
    const TextureEntry shown = hd ? highResolutionCopy(texture) : texture;
    cells.push_back({shown.file, renderTexture(shown, ignored)});
  }
  return cells;
}

// Rows left to right, a new row when the sheet's width is reached; answers
// the sheet's height and, when `places` is given, where each cell goes.
int layOut(const std::vector<SheetCellSize>& sizes, int sheetWidth,
           std::vector<std::pair<int, int>>* places) {
  int x = kMargin;
  int y = kMargin;
  int rowHeight = 0;
  for (const SheetCellSize& size : sizes) {
    const int width = std::max(size.width, 200);
    // The first cell of a row is placed even when it is too wide, so no row stays empty. At 2048
    // the limit is 2032: after a 1000-wide cell x is 1032, so another 1000 still fits and 1001
    // wraps.
    if (x > kMargin && x + width > sheetWidth - kMargin) {
      x = kMargin;
      y += rowHeight + kMargin;
      rowHeight = 0;
    }
    if (places != nullptr) places->emplace_back(x, y);
    x += width + kMargin;
    rowHeight = std::max(rowHeight, kTitleHeight + size.height);
  }
  // The last row's height is added only here; with no cells the answer is 32, the two margins.
  return y + rowHeight + kMargin;
}

void drawCell(cairo_t* cr, const Cell& cell) {
  cairo_set_source_rgb(cr, 0.25, 0.17, 0.1);
  // Cairo places text by its baseline, here 15 pixels down in the 22-pixel title band.
  cairo_move_to(cr, cell.x, cell.y + 15);
  cairo_show_text(cr, cell.title.c_str());
  const Picture& picture = cell.picture;
  cairo_surface_t* image = surfaceOfPicture(picture);
  cairo_rectangle(cr, cell.x, cell.y + kTitleHeight, picture.width, picture.height);
  // The faint white shows the picture's whole box, clear parts included.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  cairo_fill(cr);
  cairo_set_source_surface(cr, image, cell.x, cell.y + kTitleHeight);
  cairo_paint(cr);
  cairo_surface_destroy(image);
}

}  // namespace

SheetSize contactSheetSize(const std::vector<SheetCellSize>& cells) {
  SheetSize size{kSheetWidth, layOut(cells, kSheetWidth, nullptr)};
  // The widths tried are 2048, 4096, 8192, 16384 and 32767. At the last one the loop ends whatever
  // the height, and contactSheet returns nothing if cairo then refuses the surface.
  while (size.height > kLargestSide && size.width < kLargestSide) {
    size.width = std::min(size.width * 2, kLargestSide);
    size.height = layOut(cells, size.width, nullptr);
  }
  return size;
}

std::vector<std::uint8_t> contactSheet(const ResourceManifest& manifest) {
  std::vector<Cell> cells = artCells(manifest);
  if (cells.empty()) {
    return {};
  }
  std::vector<SheetCellSize> sizes;
  for (const Cell& cell : cells) sizes.push_back({cell.picture.width, cell.picture.height});
  const SheetSize size = contactSheetSize(sizes);
  std::vector<std::pair<int, int>> places;
  layOut(sizes, size.width, &places);
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i].x = places[i].first;
    cells[i].y = places[i].second;
  }
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
  // Cairo reports failure through the surface's status, not a null pointer, and a failed surface
  // may still be destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return {};
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.85, 0.72, 0.52);  // the cardboard of the game's boxes
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 14);
  for (const Cell& cell : cells) {
    drawCell(cr, cell);
  }
  cairo_destroy(cr);
  const Picture sheet = pictureOfSurface(surface, size.width, size.height);
  cairo_surface_destroy(surface);
  return encodePng(sheet);
}

}  // namespace resgen
