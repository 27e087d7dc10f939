#pragma once

#include <string>

// Told when a movie of the movie manager starts playing and when it has
// ended.
class MovieMgrDelegate {
 public:
  virtual ~MovieMgrDelegate() = default;
  // The movie could be opened and plays now (a movie that cannot be opened
  // only ends). Optional.
  virtual void moviePlaybackStarted(const std::string& /*url*/) {}
  // The movie's path or URL, as it was given to playURL.
  virtual void moviePlaybackFinished(const std::string& url) = 0;
};
