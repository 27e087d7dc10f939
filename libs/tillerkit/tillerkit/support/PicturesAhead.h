#pragma once

#include <future>
#include <string>
#include <vector>

#include "tillerkit/support/PlatformImage.h"

// Picture files decoded on a thread of their own before anyone asks for them,
// so that the pictures of the first frame (the launch picture) are decoded
// while the window and its context open. The picture loaders take them by
// their full path; a file nobody decoded ahead is decoded by its loader, as
// is one whose decoding here failed.
//
// One set at a time: made and destroyed on the main thread, taken from any.
class PicturesAhead {
public:
  // Starts decoding the files (full paths), in their order.
  explicit PicturesAhead(std::vector<std::string> paths);
  // Waits for the decoding and drops what was not taken.
  ~PicturesAhead();
  PicturesAhead(const PicturesAhead&) = delete;
  PicturesAhead& operator=(const PicturesAhead&) = delete;

  // The live set's picture of that file, once, waiting for its decoding when
  // it is not done yet; null when the set did not decode that file.
  static Ref<PlatformImage> take(const std::string& path);
  // Drops the live set's pictures that were not taken (the guess of what the
  // first frame shows was wrong), so that they hold no memory for the run.
  static void dropUntaken();

private:
  Ref<PlatformImage> takeOwn(const std::string& path);

  std::vector<std::string> paths_;
  std::future<std::vector<Ref<PlatformImage>>> decoding_;
  // What the decoding gave, one per path; null once taken.
  std::vector<Ref<PlatformImage>> decoded_;
};
