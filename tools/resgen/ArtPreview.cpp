/*
 * Renders an SVG through librsvg onto a cairo image surface of the picture's own pixel size and
 * hands the pixels to the PNG encoder. Each early return releases what has been made so far, while
 * a failed drawing still runs through the common cleanup before the empty result is returned.
 */
#include "resgen/ArtPreview.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>

#include "resgen/ImageEncoding.h"
#include "resgen/PictureRenderer.h"

namespace resgen {

std::vector<std::uint8_t> artPreview(const std::string& svgPath, std::string& error) {
  GError* failure = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(svgPath.c_str(), &failure);
  if (handle == nullptr) {
    error = svgPath + ": " + (failure != nullptr ? failure->message : "cannot be read");
    g_clear_error(&failure);
    return {};
  }
  gdouble width = 0;
  gdouble height = 0;
  const bool sized = rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height);
  // Rounded up so that a fractional size keeps its last partial pixel: a width of 100.2 gives 101
  // columns, while the viewport below keeps the exact 100.2 and so does not stretch the picture.
  const int w = static_cast<int>(std::ceil(width));
  const int h = static_cast<int>(std::ceil(height));
  if (!sized || w <= 0 || h <= 0) {
    error = svgPath + ": has no width and height";
    g_object_unref(handle);
    return {};
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.85, 0.72, 0.52);  // the cardboard of the game's boxes
  cairo_paint(cr);
  const RsvgRectangle viewport{0, 0, width, height};
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &failure);
  if (!drawn) {
    error = svgPath + ": " + (failure != nullptr ? failure->message : "cannot be drawn");
    g_clear_error(&failure);
  }
  cairo_destroy(cr);
  g_object_unref(handle);
  const Picture picture = pictureOfSurface(surface, w, h);
  cairo_surface_destroy(surface);
  return drawn ? encodePng(picture) : std::vector<std::uint8_t>{};
}

}  // namespace resgen
