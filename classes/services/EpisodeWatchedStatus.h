#pragma once

// The cartoon episodes' watched marks, which a progress reset clears. The
// episode list installs itself here; until then there is nothing to clear.
class EpisodeWatchedStatus {
public:
  virtual ~EpisodeWatchedStatus() = default;

  virtual void resetWatchedStatusForAllEpisodes();

  static EpisodeWatchedStatus& current();
  // Not owned; null goes back to the do-nothing list.
  static void install(EpisodeWatchedStatus* status);
};
