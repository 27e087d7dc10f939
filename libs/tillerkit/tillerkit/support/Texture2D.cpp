#include "tillerkit/support/Texture2D.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>

#include "platform/MainThreadQueue.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/TextureUpload.h"

// Construction, upload and the class-wide settings. The atlas, the drawing
// and the textures made from pictures, compressed data and text have files
// of their own (Texture2DAtlas.cpp, Texture2DDrawing.cpp, Texture2DImage.cpp,
// Texture2DPVRTC.cpp, Texture2DText.cpp).

namespace {

// The class-wide settings. The loaders change them on the loading thread
// while the main thread may read them, so they sit behind a lock.
struct ClassSettings {
  std::mutex mutex;
  TexParams current;
  TexParams saved;
  int defaultAlphaPixelFormat = PIXEL_FORMAT_RGBA8888;
};

ClassSettings& settings() {
  static ClassSettings instance;
  return instance;
}

// The GL format and type a pixel format is uploaded with.
struct UploadFormat {
  GLenum format;
  GLenum type;
};

constexpr UploadFormat kUploadFormats[] = {
    {GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    {GL_ALPHA, GL_UNSIGNED_BYTE},
};

// The largest unpack alignment GL allows that divides the row size, so that
// rows are read back to back whatever the width.
GLint rowAlignment(std::size_t rowBytes) {
  for (GLint alignment : {8, 4, 2}) {
    if (rowBytes % static_cast<std::size_t>(alignment) == 0) {
      return alignment;
    }
  }
  return 1;
}

// Swapped with an empty vector: assigning `{}` or clearing would keep the
// buffer's capacity, and with it every byte of the picture.
void releasePixels(std::vector<std::uint8_t>& pixels) { std::vector<std::uint8_t>().swap(pixels); }

std::string className(const Object& object) {
  const char* mangled = typeid(object).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? demangled.get() : mangled;
}

}  // namespace

Texture2D::Texture2D() : texParams_(texParameters()) {}

Texture2D::Texture2D(const void* data, int pixelFormat, int pixelsWide, int pixelsHigh,
                     TextureSize contentSize)
    : Texture2D() {
  if (!validTextureSide(pixelsWide) || !validTextureSide(pixelsHigh)) {
    reportAssertion("Assert");
    pixelsWide = pixelsHigh = 0;
  }
  const int bytes = bytesPerPixel(pixelFormat);
  if (bytes == 0) {
    reportAssertion("Assert");
  } else {
    const std::size_t size = static_cast<std::size_t>(pixelsWide) *
                             static_cast<std::size_t>(pixelsHigh) * static_cast<std::size_t>(bytes);
    if (data != nullptr) {
      data_.assign(static_cast<const std::uint8_t*>(data),
                   static_cast<const std::uint8_t*>(data) + size);
    } else {
      // No bytes give a cleared picture (the screen captures start so); its
      // zeros are made only for the upload, not kept until then.
      cleared_ = size > 0;
    }
  }
  size_ = contentSize;
  width_ = pixelsWide;
  height_ = pixelsHigh;
  format_ = pixelFormat;
  maxS_ = pixelsWide > 0 ? static_cast<float>(contentSize.width / pixelsWide) : 0.0f;
  maxT_ = pixelsHigh > 0 ? static_cast<float>(contentSize.height / pixelsHigh) : 0.0f;
  calculateForQuickDrawing();
}

Texture2D::~Texture2D() { releaseName(); }

Ref<Texture2D> Texture2D::createDrawingTarget(int pixelFormat, int pixelsWide, int pixelsHigh,
                                              TextureSize contentSize) {
  Ref<Texture2D> texture =
      create<Texture2D>(nullptr, pixelFormat, pixelsWide, pixelsHigh, contentSize);
  texture->drawingTarget_ = texture->cleared_;
  texture->cleared_ = false;
  return texture;
}

void Texture2D::releaseName() {
  if (name_ == kNoName) {
    name_ = std::exchange(partialName_, kNoName);
  }
  if (name_ == kNoName) {
    return;
  }
  const GLuint name = std::exchange(name_, kNoName);
  if (onTextureThread()) {
    gl().deleteTextures(1, &name);
  } else {
    // Only the main thread may touch GL; the name goes with its next drain.
    MainThreadQueue::shared().post([name] { gl().deleteTextures(1, &name); });
  }
}

// --- Upload -------------------------------------------------------------------

void Texture2D::generateGLTexture() {
  if (name_ != kNoName || !onTextureThread() ||
      (data_.empty() && !cleared_ && !drawingTarget_ && !readsPixelsAtUpload())) {
    return;
  }
  upload();
}

std::size_t Texture2D::uploadPart(std::size_t bytes) {
  if (name_ != kNoName || !onTextureThread()) return 0;
  if (!readsPixelsAtUpload()) {
    const bool hasPixels = !data_.empty() || cleared_ || drawingTarget_;
    generateGLTexture();
    return hasPixels ? inMemorySize() : 0;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(std::max(width_, 1)) *
                               static_cast<std::size_t>(bytesPerPixel(format_));
  const std::size_t rows = std::max<std::size_t>(1, bytes / std::max<std::size_t>(rowBytes, 1));
  return uploadNextRows(
      static_cast<int>(std::min<std::size_t>(rows, static_cast<std::size_t>(height_))));
}

std::pair<GLint, GLint> Texture2D::bindForUpload(GLuint name, std::size_t rowBytes) const {
  GLint previousTexture = 0;
  GLint previousAlignment = 4;
  gl().getIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
  gl().getIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
  gl().bindTexture(GL_TEXTURE_2D, name);
  gl().pixelStorei(GL_UNPACK_ALIGNMENT, rowAlignment(rowBytes));
  return {previousTexture, previousAlignment};
}

void Texture2D::upload() {
  if (readsPixelsAtUpload()) {
    uploadNextRows(height_);
    return;
  }
  const int bytes = bytesPerPixel(format_);
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(bytes);
  const std::size_t size = rowBytes * static_cast<std::size_t>(height_);
  // Zeros from calloc: a large block comes straight from the system, whose
  // fresh pages read as zeros without taking memory of their own.
  const std::unique_ptr<void, decltype(&std::free)> zeros(cleared_ ? std::calloc(size, 1) : nullptr,
                                                          &std::free);
  const void* pixels = cleared_ ? zeros.get() : data_.data();
  cleared_ = false;
  if (drawingTarget_) {
    pixels = nullptr;
  } else if (bytes == 0 || pixels == nullptr || (pixels == data_.data() && data_.size() < size)) {
    reportAssertion("Assert");
    releasePixels(data_);  // so that later getName calls do not report again
    return;
  }
  const UploadFormat upload = kUploadFormats[format_];
  GLuint name = 0;
  gl().genTextures(1, &name);
  const auto [previousTexture, previousAlignment] = bindForUpload(name, rowBytes);
  // The parameters captured when the texture was made, not the class-wide
  // ones of now: the loading thread may have moved on to other settings.
  setBoundTexParameters(texParams_);
  gl().texImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload.format), width_, height_, 0,
                  upload.format, upload.type, pixels);
  gl().pixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
  gl().bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
  name_ = name;
  releasePixels(data_);
}

std::size_t Texture2D::uploadNextRows(int rows) {
  const int bytes = bytesPerPixel(format_);
  if (bytes == 0) {
    reportAssertion("Assert");
    return 0;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(bytes);
  const UploadFormat upload = kUploadFormats[format_];
  const bool first = partialName_ == kNoName;
  if (first) gl().genTextures(1, &partialName_);
  const auto [previousTexture, previousAlignment] = bindForUpload(partialName_, rowBytes);
  if (first) {
    setBoundTexParameters(texParams_);
    gl().texImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload.format), width_, height_, 0,
                    upload.format, upload.type, nullptr);
  }
  rows = std::clamp(rows, 0, height_ - rowsUploaded_);
  const bool read = rows == 0 || uploadRows(upload.format, upload.type, rowsUploaded_, rows);
  rowsUploaded_ += rows;
  gl().pixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
  gl().bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
  if (!read) {
    reportAssertion("The pixels of a texture could not be read at its upload");
    rowsUploaded_ = height_;  // what is in stays; the rest is not tried again
  }
  if (rowsUploaded_ >= height_) name_ = std::exchange(partialName_, kNoName);
  return rowBytes * static_cast<std::size_t>(rows);
}

void Texture2D::setTexParams(const TexParams& params) {
  if (name_ != kNoName) {
    reportAssertion("Texture parameters change after the upload");
    return;
  }
  texParams_ = params;
}

GLuint Texture2D::getName() {
  if (name_ == kNoName) {
    generateGLTexture();
  }
  return name_;
}

// --- Information ----------------------------------------------------------------

int Texture2D::bytesPerPixel(int pixelFormat) {
  switch (pixelFormat) {
    case PIXEL_FORMAT_RGBA8888: return 4;
    case PIXEL_FORMAT_RGB565:
    case PIXEL_FORMAT_RGBA4444:
    case PIXEL_FORMAT_RGB5A1: return 2;
    case PIXEL_FORMAT_A8: return 1;
    default: return 0;
  }
}

unsigned Texture2D::inMemorySize() const {
  const int bytes = std::max(bytesPerPixel(format_), 1);
  return static_cast<unsigned>(width_) * static_cast<unsigned>(height_) *
         static_cast<unsigned>(bytes);
}

std::string Texture2D::description() const {
  char text[256];
  std::snprintf(text, sizeof text,
                "<%s = %p | Name = %i | Dimensions = %ix%i | Coordinates = (%.2f, %.2f)>",
                className(*this).c_str(), static_cast<const void*>(this),
                static_cast<int>(name_), width_, height_, static_cast<double>(maxS_),
                static_cast<double>(maxT_));
  return text;
}

// --- Class-wide settings ------------------------------------------------------------

void Texture2D::setTexParameters(const TexParams* params) {
  if (params == nullptr) {
    reportAssertion("Assert");
    return;
  }
  std::lock_guard lock(settings().mutex);
  settings().current = *params;
}

TexParams Texture2D::texParameters() {
  std::lock_guard lock(settings().mutex);
  return settings().current;
}

void Texture2D::applyTexParameters() { setBoundTexParameters(texParameters()); }

void Texture2D::saveTexParameters() {
  std::lock_guard lock(settings().mutex);
  settings().saved = settings().current;
}

void Texture2D::restoreTexParameters() {
  std::lock_guard lock(settings().mutex);
  settings().current = settings().saved;
}

void Texture2D::setAliasTexParameters() {
  std::lock_guard lock(settings().mutex);
  settings().current.minFilter = GL_NEAREST;
  settings().current.magFilter = GL_NEAREST;
}

void Texture2D::setAntiAliasTexParameters() {
  std::lock_guard lock(settings().mutex);
  settings().current.minFilter = GL_LINEAR;
  settings().current.magFilter = GL_LINEAR;
}

void Texture2D::setDefaultAlphaPixelFormat(int pixelFormat) {
  std::lock_guard lock(settings().mutex);
  settings().defaultAlphaPixelFormat = pixelFormat;
}

int Texture2D::defaultAlphaPixelFormat() {
  std::lock_guard lock(settings().mutex);
  return settings().defaultAlphaPixelFormat;
}
