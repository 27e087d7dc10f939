#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Log.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/support/TexturePixels.h"
#include "tillerkit/support/TextureUpload.h"

// Texture2D: PVRTC compressed textures. They are uploaded at once, and only
// where GL has the PVRTC extension; elsewhere (Mesa among them) the load is
// reported and the texture stays without a name, so it draws nothing.

namespace {

// One compressed image to upload: mipmap level, size and bytes.
struct CompressedLevel {
  GLint level;
  int width;
  int height;
  const std::uint8_t* bytes;
  int size;
};

GLenum compressedFormat(int bpp, bool hasAlpha) {
  if (bpp == 2) {
    return hasAlpha ? GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG;
  }
  return hasAlpha ? GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG;
}

// Uploads the levels into a new texture name with `params`; the previous
// binding is restored. Answers the name, or kNoName when GL cannot take them
// (reported).
GLuint uploadCompressed(const std::vector<CompressedLevel>& levels, GLenum format,
                        const TexParams& params) {
  if (!onTextureThread() || !hasPVRTCSupport()) {
    reportAssertion("PVRTC textures cannot be uploaded here");
    return Texture2D::kNoName;
  }
  GLint previous = 0;
  gl().getIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  GLuint name = 0;
  gl().genTextures(1, &name);
  gl().bindTexture(GL_TEXTURE_2D, name);
  setBoundTexParameters(params);
  for (const CompressedLevel& l : levels) {
    gl().compressedTexImage2D(GL_TEXTURE_2D, l.level, format, l.width, l.height, 0, l.size,
                              l.bytes);
  }
  gl().bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return name;
}

// --- The PVR container (the 52-byte legacy header) ---

struct PVRHeader {
  std::uint32_t headerLength;
  std::uint32_t height;
  std::uint32_t width;
  std::uint32_t numMipmaps;
  std::uint32_t flags;
  std::uint32_t dataLength;
  std::uint32_t bpp;
  std::uint32_t bitmaskRed;
  std::uint32_t bitmaskGreen;
  std::uint32_t bitmaskBlue;
  std::uint32_t bitmaskAlpha;
  std::uint32_t pvrTag;
  std::uint32_t numSurfs;
};
static_assert(sizeof(PVRHeader) == 52);

constexpr std::uint32_t kPVRTag = 0x21525650;  // "PVR!"
constexpr std::uint32_t kFormatPVRTC2 = 0x18;
constexpr std::uint32_t kFormatPVRTC4 = 0x19;

// Bytes of one level: whole blocks (8 x 4 pixels at 2 bits, 4 x 4 at 4 bits),
// at least 2 blocks each way, 8 bytes per block.
int pvrLevelSize(int width, int height, int bpp) {
  const int blockWidth = bpp == 2 ? 8 : 4;
  const int blocksWide = std::max(width / blockWidth, 2);
  const int blocksHigh = std::max(height / 4, 2);
  return blocksWide * blocksHigh * 8;
}

// The levels in the file's data, as many as are whole.
std::vector<CompressedLevel> pvrLevels(const PVRHeader& header, const std::uint8_t* data,
                                       std::size_t size, int bpp) {
  std::vector<CompressedLevel> levels;
  int width = static_cast<int>(header.width);
  int height = static_cast<int>(header.height);
  std::size_t offset = 0;
  for (GLint level = 0; level <= static_cast<GLint>(header.numMipmaps); ++level) {
    const int bytes = pvrLevelSize(width, height, bpp);
    if (offset + static_cast<std::size_t>(bytes) > size) {
      break;
    }
    levels.push_back(CompressedLevel{level, width, height, data + offset, bytes});
    offset += static_cast<std::size_t>(bytes);
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
  }
  return levels;
}

}  // namespace

Texture2D::Texture2D(const void* data, int level, int bpp, bool hasAlpha, int length)
    : Texture2D() {
  if (!validTextureSide(length) || (bpp != 2 && bpp != 4)) {
    reportAssertion("Assert");
    length = 0;
  }
  size_ = TextureSize{static_cast<double>(length), static_cast<double>(length)};
  width_ = height_ = length;
  format_ = bpp == 2 ? PIXEL_FORMAT_PVRTC2 : PIXEL_FORMAT_PVRTC4;
  maxS_ = maxT_ = 1;
  calculateForQuickDrawing();
  if (data == nullptr || length == 0) {
    return;
  }
  const CompressedLevel image{level, length, length, static_cast<const std::uint8_t*>(data),
                              pvrtcDataSize(length, bpp)};
  name_ = uploadCompressed({image}, compressedFormat(bpp, hasAlpha), texParams_);
}

Ref<Texture2D> Texture2D::createWithPVRTCFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
  PVRHeader header{};
  if (bytes.size() < sizeof header) {
    Log::warning("Not a PVR file: " + path);
    return nullptr;
  }
  std::memcpy(&header, bytes.data(), sizeof header);
  const std::uint32_t kind = header.flags & 0xFF;
  const int width = static_cast<int>(header.width);
  const int height = static_cast<int>(header.height);
  if (header.pvrTag != kPVRTag || header.headerLength < sizeof header ||
      header.headerLength > bytes.size() || (kind != kFormatPVRTC2 && kind != kFormatPVRTC4) ||
      width <= 0 || height <= 0 || !validTextureSide(width) || !validTextureSide(height)) {
    Log::warning("Not a PVRTC file: " + path);
    return nullptr;
  }
  const int bpp = kind == kFormatPVRTC2 ? 2 : 4;
  const std::vector<CompressedLevel> levels =
      pvrLevels(header, bytes.data() + header.headerLength, bytes.size() - header.headerLength,
                bpp);
  if (levels.empty()) {
    Log::warning("PVR file without pixels: " + path);
    return nullptr;
  }
  Ref<Texture2D> texture(new Texture2D());
  texture->size_ = TextureSize{static_cast<double>(width), static_cast<double>(height)};
  texture->width_ = width;
  texture->height_ = height;
  texture->format_ = bpp == 2 ? PIXEL_FORMAT_PVRTC2 : PIXEL_FORMAT_PVRTC4;
  texture->maxS_ = texture->maxT_ = 1;
  texture->calculateForQuickDrawing();
  texture->name_ =
      uploadCompressed(levels, compressedFormat(bpp, header.bitmaskAlpha != 0),
                       texture->texParams_);
  return texture;
}
