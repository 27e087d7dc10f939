#include "resgen/SvgArt.h"

#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "resgen/XmlEscape.h"

namespace resgen {

namespace {

std::string messageOf(GError* error) {
  std::string message = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return message;
}

constexpr std::string_view kSpaces = " \t\n\v\f\r";

bool isSpace(char c) { return kSpaces.find(c) != std::string_view::npos; }

bool isWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Where the first "<svg" start tag begins ("<svg" not followed by a letter,
// digit or "_"), and its length up to its ">"; false when there is none.
bool findRootTag(const std::string& art, size_t& start, size_t& length) {
  constexpr std::string_view kOpening = "<svg";
  for (size_t at = art.find(kOpening); at != std::string::npos; at = art.find(kOpening, at + 1)) {
    const size_t after = at + kOpening.size();
    if (after < art.size() && isWordCharacter(art[after])) continue;
    const size_t close = art.find('>', after);
    if (close == std::string::npos) return false;
    start = at;
    length = close + 1 - at;
    return true;
  }
  return false;
}

// The length of a sizing attribute (width, height, viewBox or
// preserveAspectRatio with its quoted value) with the space before it that
// starts at `at`, or 0 when none starts there.
size_t sizingAttributeAt(std::string_view tag, size_t at) {
  if (at >= tag.size() || !isSpace(tag[at])) return 0;
  size_t end = at + 1;
  bool named = false;
  for (std::string_view name : {"width", "height", "viewBox", "preserveAspectRatio"}) {
    if (tag.substr(end).starts_with(name)) {
      end += name.size();
      named = true;
      break;
    }
  }
  if (!named) return 0;
  while (end < tag.size() && isSpace(tag[end])) ++end;
  if (end >= tag.size() || tag[end] != '=') return 0;
  ++end;
  while (end < tag.size() && isSpace(tag[end])) ++end;
  if (end >= tag.size() || (tag[end] != '"' && tag[end] != '\'')) return 0;
  const size_t close = tag.find(tag[end], end + 1);
  return close == std::string_view::npos ? 0 : close + 1 - at;
}

// The tag without its own sizing attributes.
std::string withoutSizing(std::string_view tag) {
  std::string kept;
  for (size_t at = 0; at < tag.size();) {
    const size_t length = sizingAttributeAt(tag, at);
    if (length > 0) {
      at += length;
    } else {
      kept += tag[at++];
    }
  }
  return kept;
}

// The art file made into the texture's picture (a small template step): its
// root gets the laid-out texture's size, its preview (the element with the id
// "preview") is hidden, and one nested <svg> per quad is added at the end,
// whose viewport is the quad's rectangle of the atlas and whose viewBox is the
// quad's art box; it shows the quad's picture and clips to that box. The
// pictures stay inside their own document, so its references by fragment
// ("#id") keep working.
std::string quadsDocument(const std::string& art, const TextureEntry& texture, std::string& error) {
  size_t tagStart = 0;
  size_t tagLength = 0;
  const size_t end = art.rfind("</svg>");
  if (!findRootTag(art, tagStart, tagLength) || end == std::string::npos || end < tagStart) {
    error = "not an SVG picture";
    return "";
  }
  std::string tag = withoutSizing(std::string_view(art).substr(tagStart, tagLength));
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
  return art.substr(0, tagStart) + tag +
         art.substr(tagStart + tagLength, end - tagStart - tagLength) + quads + art.substr(end);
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
