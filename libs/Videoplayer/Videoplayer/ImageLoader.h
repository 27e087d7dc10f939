#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Videoplayer/ImageLoaderDelegate.h"
#include "platform/OperationQueue.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/support/PlatformImage.h"

// Fetches one tile picture: from the picture cache on disk when its file is
// there, else from the network, where the delegate turns the bytes into the
// picture to show and the loader keeps it in the cache as a PNG. Cached
// pictures are read on a queue of two threads, downloads run one at a time
// on a queue of one; the picture reaches the delegate on the main thread as
// an Image ready to draw.
//
//   loader = create<ImageLoader>(url, "videoepisode_image42", tile);
//   loader->load();        // tile->processData(bytes) on the download thread,
//                          // tile->loaderFinishedWith(image) on the main one
//
// A tile that goes away first calls cancel(): it hears nothing more and its
// download, if it has not started, is dropped (the others go on). Pictures
// that do not decode are not cached. Cache file names are checked: only
// [A-Za-z0-9_-] names are used, so every file stays in the cache folder.
class ImageLoader : public Object {
public:
  static constexpr std::size_t kMaxDownloadBytes = 2 * 1024 * 1024;
  static constexpr double kTimeoutSeconds = 30;

  // The picture of the URL (https), cached under the file name in the cache
  // folder.
  ImageLoader(const std::string& url, const std::string& filename, ImageLoaderDelegate* delegate);
  // The picture's bytes in hand (an episode of the local store): processed on
  // the download queue like a download, not cached.
  ImageLoader(std::shared_ptr<const std::string> bytes, ImageLoaderDelegate* delegate);
  ~ImageLoader() override;

  void load();
  // The delegate goes away: no more calls reach it (this waits while it
  // processes bytes on the download thread), and a download still waiting is
  // dropped. Main thread.
  void cancel();
  // The URL's bytes processed by the delegate, and written to the path (when
  // not empty) as a PNG; none when the download or the processing fails.
  Ref<PlatformImage> loadAndProcessImageWithUrlSaveToFile(const std::string& url,
                                                          const std::string& path);
  // Hands the picture (or none) to the delegate on the main thread.
  void sendImage(Ref<PlatformImage> image);

  const std::string& url() const { return url_; }
  // The cache file's full path; "" when the name was not safe.
  const std::string& filename() const { return filename_; }

  static OperationQueue& loadingQueue();
  static OperationQueue& downloadingQueue();
  // "<data folder>/caches".
  static std::string cacheFolder();

private:
  void download();
  Ref<PlatformImage> process(const std::string& bytes);
  bool hasDelegate();

  std::string url_;
  std::string filename_;
  std::shared_ptr<const std::string> bytes_;
  std::mutex delegateMutex_;
  ImageLoaderDelegate* delegate_;  // not owned; guarded by delegateMutex_
  std::atomic<std::uint64_t> download_{0};
};
