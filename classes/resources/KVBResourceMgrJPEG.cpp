// KVBResourceMgr: pictures stored as a JPEG plus an alpha picture, combined
// once and kept as PNGs in the data folder's "caches". Beside each cached
// picture a ".source" file names the size and modification time of the two
// files it was made from: a changed (or repaired) source builds it again.
// The cache is written on a thread of its own, after the texture is made.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/OperationQueue.h"
#include "platform/Paths.h"
#include "platform/PngWriter.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/ImageDecoder.h"
#include "tillerkit/support/PQCombineAlpha.h"
#include "tillerkit/support/Texture2D.h"

namespace {

// Every ".jpeg" of the path replaced by `suffix`.
std::string replacingJpeg(const std::string& path, const std::string& suffix) {
  static const std::string jpeg = ".jpeg";
  std::string result = path;
  for (size_t at = result.find(jpeg); at != std::string::npos;
       at = result.find(jpeg, at + suffix.size())) {
    result.replace(at, jpeg.size(), suffix);
  }
  return result;
}

// "<size> <modification time in ns>" of each source file, one line each; ""
// when either is missing.
std::string sourceStamp(const std::string& path) {
  std::string stamp;
  for (const std::string& relative : {path, replacingJpeg(path, "_alpha.png")}) {
    const std::optional<std::string> file = ResourceMgr::fullPathFromRelativePath(relative);
    std::error_code error;
    const auto size = file ? std::filesystem::file_size(*file, error) : 0;
    if (!file || error) {
      return "";
    }
    const auto time = std::filesystem::last_write_time(*file, error).time_since_epoch();
    stamp += std::to_string(size) + " " + std::to_string(time.count()) + "\n";
  }
  return stamp;
}

std::string stampFile(const std::string& cacheFile) { return cacheFile + ".source"; }

// The colour and alpha pictures of the resource folder, combined over black.
Ref<PlatformImage> combinedPicture(const std::string& path) {
  const std::optional<std::string> colourFile = ResourceMgr::fullPathFromRelativePath(path);
  const std::optional<std::string> alphaFile =
      ResourceMgr::fullPathFromRelativePath(replacingJpeg(path, "_alpha.png"));
  if (!colourFile || !alphaFile) {
    reportAssertion("Resource file not found: " + path);
    return nullptr;
  }
  Ref<PlatformImage> colour = decodeImageFile(*colourFile);
  const std::optional<AlphaPlane> alpha = decodeAlphaFile(*alphaFile);
  if (!colour || !alpha) {
    return nullptr;
  }
  const RGBAColor black{0, 0, 0, 1};
  return pq_combineIntoImage(std::move(colour), *alpha, &black);
}

// Premultiplied colours back to straight ones, as PNG files keep them; in
// place.
RgbaImage straightAlpha(RgbaImage image) {
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    const int a = image.pixels[i + 3];
    for (size_t c = 0; c < 3 && a != 0; ++c) {
      image.pixels[i + c] = static_cast<std::uint8_t>(std::min(255, image.pixels[i + c] * 255 / a));
    }
  }
  return image;
}

// In place: the picture read from the cache is not held twice.
RgbaImage premultipliedAlpha(RgbaImage image) {
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    const int a = image.pixels[i + 3];
    for (size_t c = 0; c < 3; ++c) {
      image.pixels[i + c] = static_cast<std::uint8_t>((image.pixels[i + c] * a + 127) / 255);
    }
  }
  return image;
}

// Written beside the cache file first and renamed over it, so a reader never
// finds half a file; the stamp of its sources follows. A failure is logged;
// the next load builds it again. Runs on the cache writes' thread. The
// picture's pixels are turned into straight alpha where they are when the
// write is the picture's last holder, else in a copy.
void writeCache(const std::string& cacheFile, Ref<PlatformImage> picture,
                const std::string& stamp) {
  RgbaImage pixels = picture->retainCount() == 1 ? picture->takeBitmap() : picture->bitmap();
  picture = nullptr;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(cacheFile).parent_path(), error);
  const std::string partial = cacheFile + ".tmp";
  if (!writePng(partial, straightAlpha(std::move(pixels)))) {
    return;
  }
  std::filesystem::rename(partial, cacheFile, error);
  if (error) {
    Log::error("cannot keep " + cacheFile + ": " + error.message());
    std::filesystem::remove(partial, error);
    return;
  }
  std::string why;
  if (!AtomicFile::write(stampFile(cacheFile), stamp, 0644, &why)) {
    Log::error("cannot keep " + stampFile(cacheFile) + ": " + why);
  }
}

// The cached picture, or null when there is none, it was made from other
// sources or it does not decode.
Ref<PlatformImage> cachedPicture(const std::string& cacheFile, const std::string& stamp) {
  if (stamp.empty() || AtomicFile::read(stampFile(cacheFile)) != stamp) {
    return nullptr;
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(cacheFile, error)) {
    return nullptr;
  }
  std::optional<RgbaImage> image = readPng(cacheFile);
  if (!image || image->empty()) {
    return nullptr;
  }
  return create<PlatformImage>(premultipliedAlpha(std::move(*image)),
                               ImageAlpha::PremultipliedLast);
}

}  // namespace

std::string KVBResourceMgr::processedCachePath(const std::string& path) {
  return Paths::dataFile("caches") + "/" + replacingJpeg(path, "_processed.png");
}

Ref<Texture2D> KVBResourceMgr::loadJPEGWithAlpha(const std::string& path, int pixelFormat) {
  const std::string cacheFile = processedCachePath(path);
  const std::string stamp = sourceStamp(path);
  if (!KVBPreferences::isFirstLaunchAfterUpdate()) {
    if (Ref<PlatformImage> cached = cachedPicture(cacheFile, stamp)) {
      return Texture2D::createTakingImage(std::move(cached), pixelFormat);
    }
  }
  Ref<PlatformImage> combined = combinedPicture(path);
  if (!combined) {
    return nullptr;
  }
  // The texture reads the pixels and the write then takes them: the
  // picture is not copied for either.
  Ref<Texture2D> texture = Texture2D::createWithImage(combined.get(), pixelFormat);
  cacheWrites_->addOperation([cacheFile, picture = std::move(combined), stamp]() mutable {
    writeCache(cacheFile, std::move(picture), stamp);
  });
  return texture;
}

void KVBResourceMgr::finishCacheWrites() { cacheWrites_->waitUntilAllOperationsAreFinished(); }
