#pragma once

#include "Videoplayer/Playlist.h"
#include "classes/VideoPlayer/VideoElement.h"

class VideoCollectionElement;

// Told when a collection tile is pressed.
class VideoCollectionElementDelegate {
public:
  virtual ~VideoCollectionElementDelegate() = default;
  virtual void onCollectionPressed(VideoCollectionElement* tile) = 0;
};

// The tile of one playlist: drawn as a stack of cards, titled by the
// playlist's "_title" control video, with the count of its cartoons.
class VideoCollectionElement : public VideoElement {
public:
  explicit VideoCollectionElement(Playlist* playlist);
  // Built and ready.
  static Ref<VideoCollectionElement> createWithPlaylist(Playlist* playlist);

  void build() override;
  // The stack's edges behind the frame, then the base tile.
  void addElement() override;
  // The count badge at the frame's top-right corner.
  Ref<BaseElement> createVideoCounter(int count);
  std::string getImageUrlString() override { return playlist->thumbnailURL(); }
  std::string getImageFilename() override;
  // A playlist without a picture of its own (the local store's) shows its
  // first cartoon's.
  std::shared_ptr<const std::string> getImageData() override;
  void onPressed() override;

  Ref<Playlist> playlist;
  VideoCollectionElementDelegate* delegate = nullptr;  // not owned
};
