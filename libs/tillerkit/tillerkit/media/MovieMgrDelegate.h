#pragma once

#include <string>

// Told when a movie of the movie manager has ended.
class MovieMgrDelegate {
 public:
  virtual ~MovieMgrDelegate() = default;
  // The movie's path or URL, as it was given to playURL.
  virtual void moviePlaybackFinished(const std::string& url) = 0;
};
