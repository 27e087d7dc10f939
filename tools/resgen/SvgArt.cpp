#include "resgen/SvgArt.h"

#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "resgen/XmlEscape.h"

namespace resgen {

namespace {

std::string messageOf(GError* error) {
  std::string message = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return message;
}

// The art file made into the texture's picture (a small template step): its
// root gets the laid-out texture's size, its preview (the element with the id
// "preview") is hidden, and one nested <svg> per quad is added at the end,
// whose viewport is the quad's rectangle of the atlas and whose viewBox is the
// quad's art box; it shows the quad's picture and clips to that box. The
// pictures stay inside their own document, so its references by fragment
// ("#id") keep working.
std::string quadsDocument(const std::string& art, const TextureEntry& texture, std::string& error) {
  static const std::regex rootTag(R"(<svg\b[^>]*>)");
  static const std::regex sizing(R"(\s(width|height|viewBox|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))");
  std::smatch root;
  const size_t end = art.rfind("</svg>");
  if (!std::regex_search(art, root, rootTag) || end == std::string::npos ||
      end < static_cast<size_t>(root.position(0))) {
    error = "not an SVG picture";
    return "";
  }
  std::string tag = std::regex_replace(root.str(0), sizing, "");
  tag.insert(tag.size() - (tag.size() >= 2 && tag[tag.size() - 2] == '/' ? 2 : 1),
             " width=\"" + std::to_string(texture.width) + "\" height=\"" +
                 std::to_string(texture.height) + "\" viewBox=\"0 0 " +
                 std::to_string(texture.width) + " " + std::to_string(texture.height) + "\"");
  std::string quads = "<style>#preview { display: none; }</style>";
  for (const QuadEntry& quad : texture.quads) {
    quads += "<svg x=\"" + std::to_string(quad.x) + "\" y=\"" + std::to_string(quad.y) +
             "\" width=\"" + std::to_string(quad.width) + "\" height=\"" +
             std::to_string(quad.height) + "\" viewBox=\"" + std::to_string(quad.artX) + " " +
             std::to_string(quad.artY) + " " + std::to_string(quad.artWidth) + " " +
             std::to_string(quad.artHeight) + "\" preserveAspectRatio=\"none\"><use href=\"#" +
             escapeXml(quad.art) + "\"/></svg>";
  }
  const size_t tagStart = static_cast<size_t>(root.position(0));
  return art.substr(0, tagStart) + tag + art.substr(tagStart + root.length(0), end - tagStart - root.length(0)) +
         quads + art.substr(end);
}

// A document in memory whose relative references are read as from `file`.
RsvgHandle* handleOfText(const std::string& text, const std::filesystem::path& file,
                         std::string& error) {
  GInputStream* stream = g_memory_input_stream_new_from_data(text.data(),
                                                             static_cast<gssize>(text.size()), nullptr);
  GFile* base = g_file_new_for_path(file.c_str());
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
  std::ifstream in(path_, std::ios::binary);
  const std::string art((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string failure;
  const std::string document = quadsDocument(art, texture, failure);
  RsvgHandle* quads = document.empty() ? nullptr : handleOfText(document, path_, failure);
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
