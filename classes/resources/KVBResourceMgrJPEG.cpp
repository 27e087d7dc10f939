// KVBResourceMgr: pictures stored as a JPEG plus an alpha picture, combined
// once and kept in the data folder's "caches" as raw texture files in the
// pixel format they are drawn in. A later start's texture reads its pixels
// from there at its upload, which waits for its first drawing: a picture a
// screen loads but never shows (a level's result screen, the objects of
// other levels) takes no memory, and none is decoded. Beside each cached
// picture a ".source" file names the size and modification time of the two
// files it was made from: a changed (or repaired) source builds it again.
// The cache is written on a thread of its own, after the texture is made.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/OperationQueue.h"
#include "platform/Paths.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/ImageDecoder.h"
#include "tillerkit/support/PQCombineAlpha.h"
#include "tillerkit/support/RawFileTexture.h"
#include "tillerkit/support/RawTextureFile.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/support/TexturePixels.h"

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

// The picture's pixels in `pixelFormat`, as the texture made from it holds
// them; taken from the picture when the write is its last holder.
std::vector<std::uint8_t> texturePixels(Ref<PlatformImage> picture, int pixelFormat) {
  const int width = picture->width();
  std::vector<std::uint8_t> premultiplied = picture->retainCount() == 1
                                                ? takePremultipliedPixels(*picture)
                                                : premultipliedPixels(*picture);
  return convertPixels(std::move(premultiplied), width, pixelFormat);
}

// The raw texture file of `pixels` at `path`; false when it cannot be written.
bool writeRawFile(const std::string& path, int width, int height, int pixelFormat,
                  const std::vector<std::uint8_t>& pixels) {
  const std::vector<std::uint8_t> header = makeRawTextureFile(width, height, pixelFormat, {});
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header.data()),
            static_cast<std::streamsize>(header.size()));
  out.write(reinterpret_cast<const char*>(pixels.data()),
            static_cast<std::streamsize>(pixels.size()));
  out.close();
  return !out.fail();
}

// Written beside the cache file first and renamed over it, so a reader never
// finds half a file; the stamp of its sources follows. A failure is logged;
// the next load builds it again. Runs on the cache writes' thread.
void writeCache(const std::string& cacheFile, Ref<PlatformImage> picture, int pixelFormat,
                const std::string& stamp) {
  const int width = picture->width();
  const int height = picture->height();
  const std::vector<std::uint8_t> pixels = texturePixels(std::move(picture), pixelFormat);
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(cacheFile).parent_path(), error);
  const std::string partial = cacheFile + ".tmp";
  if (!writeRawFile(partial, width, height, pixelFormat, pixels)) {
    Log::error("cannot write " + partial);
    std::filesystem::remove(partial, error);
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
  // The PNG that earlier versions cached in its place.
  const std::string earlier = std::filesystem::path(cacheFile).replace_extension(".png").string();
  std::filesystem::remove(earlier, error);
  std::filesystem::remove(stampFile(earlier), error);
}

// The texture of the cached picture, which reads its pixels from the cache at
// its upload; null when there is none, it was made from other sources or in
// another format.
Ref<Texture2D> cachedTexture(const std::string& cacheFile, const std::string& stamp,
                             int pixelFormat) {
  if (stamp.empty() || AtomicFile::read(stampFile(cacheFile)) != stamp) {
    return nullptr;
  }
  const std::optional<RawTextureFile> raw = readRawTextureHeader(cacheFile);
  if (!raw || raw->pixelBytes == 0 || raw->pixelFormat != pixelFormat) {
    return nullptr;
  }
  return create<RawFileTexture>(cacheFile, *raw);
}

// Whether the texture holds the picture at its own size, as a cache file
// does: a picture too large for a texture is made smaller.
bool keepsPictureSize(const Texture2D& texture, const PlatformImage& picture) {
  return texture.width() == picture.width() && texture.height() == picture.height();
}

}  // namespace

std::string KVBResourceMgr::processedCachePath(const std::string& path) {
  return Paths::dataFile("caches") + "/" + replacingJpeg(path, "_processed.raw");
}

Ref<Texture2D> KVBResourceMgr::loadJPEGWithAlpha(const std::string& path, int pixelFormat) {
  const std::string cacheFile = processedCachePath(path);
  const std::string stamp = sourceStamp(path);
  if (!KVBPreferences::isFirstLaunchAfterUpdate()) {
    if (Ref<Texture2D> cached = cachedTexture(cacheFile, stamp, pixelFormat)) {
      return cached;
    }
  }
  Ref<PlatformImage> combined = combinedPicture(path);
  if (!combined) {
    return nullptr;
  }
  // The texture packs the pixels and the write then takes the picture: it
  // is not copied for either.
  Ref<Texture2D> texture = Texture2D::createWithImage(combined.get(), pixelFormat);
  if (texture && keepsPictureSize(*texture, *combined)) {
    cacheWrites_->addOperation(
        [cacheFile, picture = std::move(combined), format = texture->pixelFormat(),
         stamp]() mutable { writeCache(cacheFile, std::move(picture), format, stamp); });
  }
  return texture;
}

void KVBResourceMgr::finishCacheWrites() { cacheWrites_->waitUntilAllOperationsAreFinished(); }
