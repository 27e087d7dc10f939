// The episode feed (XML): the list merged into the store, then the pictures
// it asks for into the store (the input answers both); every picture stored
// is made into a tile's picture as the gallery makes it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FeedReplay.h"
#include "Videoplayer/ThumbnailPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FeedReplay replay(feeds::episodes());
  replay.run(std::string(reinterpret_cast<const char*>(data), size));
  Ref<EpisodeListManager> store = create<EpisodeListManager>();
  store->initLocalDB();
  for (const VPListEntry& entry : store->getEntriesList()) {
    if (entry.image_data) thumbnailPicture(*entry.image_data, 64, 48);
  }
  return 0;
}
