#pragma once

#include <condition_variable>
#include <string>
#include <thread>
#include <vector>

#include "tillerkit/support/PlatformImage.h"

// Picture files decoded on a thread of their own before anyone asks for them,
// so that the pictures of the start-up screen (its first frame's, then those
// of the menu it loads) are decoded while the window and its context open.
// The picture loaders take them by their full path, each waiting only for
// its own file; a file nobody decoded ahead is decoded by its loader, as is
// one whose decoding here failed.
//
// One set at a time: made and destroyed on the main thread, taken from any.
class PicturesAhead {
public:
  // Starts decoding the files (full paths), in their order.
  explicit PicturesAhead(std::vector<std::string> paths);
  // Stops the decoding and drops what was not taken.
  ~PicturesAhead();
  PicturesAhead(const PicturesAhead&) = delete;
  PicturesAhead& operator=(const PicturesAhead&) = delete;

  // The live set's picture of that file, once, waiting for its decoding when
  // it is not done yet; null when the set did not decode that file.
  static Ref<PlatformImage> take(const std::string& path);
  // Stops the live set's decoding and drops the pictures that were not taken
  // (the guess of what the start-up screen loads was wrong), so that they
  // hold no memory for the run.
  static void dropUntaken();

private:
  void decodeAll();
  void stop();

  std::vector<std::string> paths_;
  // One per path, null until decoded and once taken. The fields below are
  // guarded by the live set's mutex.
  std::vector<Ref<PlatformImage>> decoded_;
  std::size_t done_ = 0;  // the first paths done (decoded or failed)
  bool dropped_ = false;
  int waiting_ = 0;  // loaders waiting in take()
  std::condition_variable progress_;
  std::thread decoding_;
};
