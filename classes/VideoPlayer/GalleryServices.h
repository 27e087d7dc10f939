#pragma once

#include "Videoplayer/VideoPlayerHost.h"
#include "classes/services/EpisodeWatchedStatus.h"

// The game's side of the cartoon services: their music, click and analytics
// go to the game's sound manager and analytics, and a progress reset marks
// the stored episodes unwatched. The root controller installs it for its
// lifetime and starts the cartoon source when it is activated.
class GalleryServices : public VideoPlayerHost, public EpisodeWatchedStatus {
public:
  void playMenuMusic() override;
  void stopMusic() override;
  void playTapSound() override;
  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters) override;
  void resetWatchedStatusForAllEpisodes() override;

  // Installs the shared services (idempotent); uninstall puts back the
  // do-nothing ones.
  static void install();
  static void uninstall();
  // The video platform's playlists where an account is configured, else the
  // local episode store with its feed.
  static void startCartoonSource();
};
