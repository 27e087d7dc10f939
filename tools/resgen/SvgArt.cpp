#include "resgen/SvgArt.h"

#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <filesystem>

#include "resgen/XmlEscape.h"

namespace resgen {

namespace {

std::string messageOf(GError* error) {
  std::string message = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return message;
}

// One nested <svg> per quad: its viewport is the quad's rectangle of the
// atlas, its viewBox the quad's art box, and it clips to that box.
std::string quadsDocument(const TextureEntry& texture, const std::string& artName) {
  std::string text =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "width=\"" +
      std::to_string(texture.width) + "\" height=\"" + std::to_string(texture.height) + "\">";
  for (const QuadEntry& quad : texture.quads) {
    text += "<svg x=\"" + std::to_string(quad.x) + "\" y=\"" + std::to_string(quad.y) +
            "\" width=\"" + std::to_string(quad.width) + "\" height=\"" +
            std::to_string(quad.height) + "\" viewBox=\"" + std::to_string(quad.artX) + " " +
            std::to_string(quad.artY) + " " + std::to_string(quad.artWidth) + " " +
            std::to_string(quad.artHeight) + "\" preserveAspectRatio=\"none\"><use xlink:href=\"" +
            escapeXml(artName + "#" + quad.art) + "\"/></svg>";
  }
  return text + "</svg>";
}

// A document in memory whose relative references are read from `folder`.
RsvgHandle* handleOfText(const std::string& text, const std::filesystem::path& folder,
                         std::string& error) {
  GInputStream* stream = g_memory_input_stream_new_from_data(text.data(),
                                                             static_cast<gssize>(text.size()), nullptr);
  // The base names a file that need not exist: only its folder counts.
  GFile* base = g_file_new_for_path((folder / "quads.svg").c_str());
  GError* failure = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &failure);
  g_object_unref(base);
  g_object_unref(stream);
  if (handle == nullptr) {
    error = messageOf(failure);
  }
  return handle;
}

}  // namespace

SvgArt::~SvgArt() {
  if (handle_ != nullptr) {
    g_object_unref(handle_);
  }
}

bool SvgArt::load(const std::string& path) {
  path_ = path;
  if (!std::filesystem::is_regular_file(path)) {
    error_ = path + ": no such art file";
    return false;
  }
  GError* failure = nullptr;
  handle_ = rsvg_handle_new_from_file(path.c_str(), &failure);
  if (handle_ == nullptr) {
    error_ = path + ": " + messageOf(failure);
    return false;
  }
  return true;
}

bool SvgArt::hasPicture(const std::string& id) const {
  return handle_ != nullptr && !id.empty() && rsvg_handle_has_sub(handle_, ("#" + id).c_str());
}

bool SvgArt::drawQuads(cairo_t* cr, const TextureEntry& texture) {
  const std::filesystem::path file(path_);
  std::string failure;
  RsvgHandle* quads =
      handleOfText(quadsDocument(texture, file.filename().string()), file.parent_path(), failure);
  if (quads == nullptr) {
    error_ = path_ + ": " + failure;
    return false;
  }
  const RsvgRectangle viewport{0, 0, static_cast<double>(texture.width),
                               static_cast<double>(texture.height)};
  GError* error = nullptr;
  const bool drawn = rsvg_handle_render_document(quads, cr, &viewport, &error);
  if (!drawn) {
    error_ = path_ + ": " + messageOf(error);
  }
  g_object_unref(quads);
  return drawn;
}

}  // namespace resgen
