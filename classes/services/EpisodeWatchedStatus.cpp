/*
 * Gives callers a reset that does nothing until a real list is installed, so they need no null
 * test.
 */
#include "classes/services/EpisodeWatchedStatus.h"

namespace {

EpisodeWatchedStatus*& installed() {
  static EpisodeWatchedStatus* status = nullptr;
  return status;
}

}  // namespace

void EpisodeWatchedStatus::resetWatchedStatusForAllEpisodes() {}

EpisodeWatchedStatus& EpisodeWatchedStatus::current() {
  static EpisodeWatchedStatus nothing;
  return installed() ? *installed() : nothing;
}

void EpisodeWatchedStatus::install(EpisodeWatchedStatus* status) { installed() = status; }
