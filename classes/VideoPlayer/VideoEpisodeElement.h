#pragma once

#include "Videoplayer/Video.h"
#include "Videoplayer/VideoPlayerDelegate.h"
#include "classes/VideoPlayer/VideoElement.h"

class VideoEpisodeElement;

// Told when an episode tile is pressed.
class VideoEpisodeElementDelegate {
public:
  virtual ~VideoEpisodeElementDelegate() = default;
  virtual void onEpisodePressed(VideoEpisodeElement* tile) = 0;
};

// The tile of one cartoon: its title from the video's custom fields, its
// still picture, and the "new" badge until the video has been watched (a
// start anywhere takes the badge off every tile of that video).
class VideoEpisodeElement : public VideoElement, public VideoStartedObserver {
public:
  explicit VideoEpisodeElement(Video* video);
  ~VideoEpisodeElement() override;
  // Built and ready.
  static Ref<VideoEpisodeElement> createWithVideo(Video* video);

  void build() override;
  std::string getImageUrlString() override { return video->stillURL(); }
  std::string getImageFilename() override;
  std::shared_ptr<const std::string> getImageData() override { return video->stillData; }
  void onPressed() override;
  void videoWachedNotification(std::int64_t videoId) override;
  std::int64_t getVideoId() const { return video->videoId(); }

  Ref<Video> video;
  VideoEpisodeElementDelegate* delegate = nullptr;  // not owned
};
