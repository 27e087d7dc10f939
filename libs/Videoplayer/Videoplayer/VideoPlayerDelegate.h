#pragma once

#include <vector>

#include "Videoplayer/Playlist.h"

// Receives the cartoon playlists (the gallery while it is open).
class VideoPlayerDelegate {
public:
  virtual ~VideoPlayerDelegate() = default;
  virtual void onPlaylistsReceived(const std::vector<Ref<Playlist>>& playlists) = 0;
};

// Told that a video started playing anywhere (the episode tiles, to drop
// their "new" badge).
class VideoStartedObserver {
public:
  virtual ~VideoStartedObserver() = default;
  virtual void videoWachedNotification(std::int64_t videoId) = 0;
};
