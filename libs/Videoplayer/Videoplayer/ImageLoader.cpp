/*
 * Loads one picture, from a cached file, from bytes given to it or over the network, and hands it
 * to a delegate on the main thread. load() picks the source and queues the work; each path ends in
 * sendImage(), unless the delegate is gone when a download starts. The queued tasks hold a
 * reference to the loader, so it outlives its owner's interest, and cancel() cuts the delegate off
 * under delegateMutex_.
 */
#include "Videoplayer/ImageLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <future>
#include <optional>

#include "Videoplayer/VideoServerSettings.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "platform/PngWriter.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/net/HTTPTransferWorker.h"
#include "tillerkit/support/ImageDecoder.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/Image.h"

namespace {

// Dots and slashes are refused, so a name cannot lead out of the cache folder: "a/b.png" fails on
// both. The cast is needed because isalnum is undefined for negative char values.
bool isSafeName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

// The bytes of an https picture; none when the transfer fails.
std::optional<std::string> fetch(const std::string& url) {
  if (!VideoServerSettings::isAllowedURL(url)) return std::nullopt;
  HTTPRequest request;
  request.url = url;
  request.timeoutSeconds = ImageLoader::kTimeoutSeconds;
  request.maxReplyBytes = ImageLoader::kMaxDownloadBytes;
  // Shared with the reply handler, so the promise exists until both sides are done with it.
  auto done = std::make_shared<std::promise<HTTPResponse>>();
  std::future<HTTPResponse> reply = done->get_future();
  HTTPTransferWorker::shared().start(std::move(request), [done](HTTPResponse&& response) {
    done->set_value(std::move(response));
  });
  // Blocks the calling thread until the reply is in, so this must not run on the main thread.
  HTTPResponse response = reply.get();
  if (!response.completed || response.status != 200 || response.body.empty()) return std::nullopt;
  return std::move(response.body);
}

}  // namespace

ImageLoader::ImageLoader(const std::string& url, const std::string& filename,
                         ImageLoaderDelegate* delegate)
    : url_(url), delegate_(delegate) {
  if (filename.empty()) return;
  if (isSafeName(filename)) {
    filename_ = cacheFolder() + "/" + filename;
  } else {
    // filename_ stays empty: the picture still loads but is neither looked up in the cache nor
    // saved there.
    reportAssertion("Unsafe picture file name");
  }
}

ImageLoader::ImageLoader(std::shared_ptr<const std::string> bytes, ImageLoaderDelegate* delegate)
    : bytes_(std::move(bytes)), delegate_(delegate) {}

ImageLoader::~ImageLoader() = default;

OperationQueue& ImageLoader::loadingQueue() {
  static OperationQueue queue(2);
  return queue;
}

OperationQueue& ImageLoader::downloadingQueue() {
  static OperationQueue queue(1);
  return queue;
}

std::string ImageLoader::cacheFolder() { return Paths::dataFile("caches"); }

bool ImageLoader::hasDelegate() {
  std::lock_guard<std::mutex> lock(delegateMutex_);
  return delegate_ != nullptr;
}

void ImageLoader::cancel() {
  {
    std::lock_guard<std::mutex> lock(delegateMutex_);
    delegate_ = nullptr;
  }
  // exchange(0) takes the id out in one step, so a repeated cancel() does not use it again; 0
  // means nothing is queued.
  if (const std::uint64_t id = download_.exchange(0)) downloadingQueue().cancel(id);
}

void ImageLoader::load() {
  if (!bytes_ && url_.empty()) {
    reportAssertion("url is empty");
    sendImage(nullptr);
    return;
  }
  Ref<ImageLoader> self(this);
  std::error_code ignored;
  if (!filename_.empty() && std::filesystem::exists(filename_, ignored)) {
    loadingQueue().addOperation([self] {
      Ref<PlatformImage> image = decodeImageFile(self->filename_);
      if (!image) {
        std::error_code failed;
        // A file that cannot be decoded is deleted and null is sent; the next load() finds no file
        // and downloads the picture again.
        std::filesystem::remove(self->filename_, failed);
      }
      self->sendImage(image);
    });
    return;
  }
  download_ = downloadingQueue().addOperation([self] { self->download(); });
}

void ImageLoader::download() {
  // The operation has begun, so there is no longer a queued one for cancel() to remove.
  download_ = 0;
  // Its tile is gone: nothing to do (the downloads behind it still run).
  if (!hasDelegate()) return;
  if (bytes_) {
    sendImage(process(*bytes_));
    return;
  }
  sendImage(loadAndProcessImageWithUrlSaveToFile(url_, filename_));
}

Ref<PlatformImage> ImageLoader::process(const std::string& bytes) {
  // The lock is held during processData(), so cancel() waits for it and the delegate can be
  // destroyed afterwards. processData() must not call cancel() itself, as the mutex is not
  // recursive.
  std::lock_guard<std::mutex> lock(delegateMutex_);
  return delegate_ != nullptr ? delegate_->processData(bytes) : nullptr;
}

Ref<PlatformImage> ImageLoader::loadAndProcessImageWithUrlSaveToFile(const std::string& url,
                                                                     const std::string& path) {
  const std::optional<std::string> bytes = fetch(url);
  if (!bytes) {
    Log::info("loading failed");
    return nullptr;
  }
  Ref<PlatformImage> image = process(*bytes);
  if (!image || path.empty()) return image;
  std::error_code ignored;
  std::filesystem::create_directories(cacheFolder(), ignored);
  // What is cached is the processed picture, not the downloaded bytes, which is why the cached
  // path in load() skips process().
  if (const std::optional<std::string> png = encodePng(image->bitmap())) {
    AtomicFile::write(path, *png, 0600);
  }
  return image;
}

void ImageLoader::sendImage(Ref<PlatformImage> image) {
  Ref<ImageLoader> self(this);
  MainThreadQueue::shared().post([self, image] {
    ImageLoaderDelegate* delegate = nullptr;
    {
      std::lock_guard<std::mutex> lock(self->delegateMutex_);
      // Read when the task runs, not when it is posted, so a cancel() in between is respected. The
      // lock is released before the callback, which may therefore call cancel().
      delegate = self->delegate_;
    }
    if (delegate == nullptr) return;
    Ref<Image> element;
    if (image) {
      Ref<Texture2D> texture = Texture2D::createWithImage(image.get());
      if (texture) element = Image::create(texture.get());
    }
    // A failed load is reported too, with a null element.
    delegate->loaderFinishedWith(element.get());
  });
}
