/*
 * Holds a constant table of shipped episodes and answers lookups by scanning it, so returned
 * pointers and references stay valid for the whole run.
 */
#include "Videoplayer/ShippedEpisodes.h"

namespace ShippedEpisodes {

namespace {

constexpr int kStrings = 53;
// Table in the high bits, index in the low 16: 53 * 65536 + 402 = 3473810.
constexpr int kCollectionTitle = (kStrings << 16) | 402;
constexpr ShippedEpisode kEpisodes[] = {
    {"---1", "episode_gulpo_01.mov", "episode_gulpo_01_still.png", (kStrings << 16) | 219},
};

}  // namespace

// Needs at least one table row, and the first row's place matters: it is the seed.
const ShippedEpisode& seed() { return kEpisodes[0]; }

const ShippedEpisode* find(const std::string& id) {
  for (const ShippedEpisode& episode : kEpisodes) {
    if (id == episode.id) return &episode;
  }
  return nullptr;
}

bool isShippedMovie(const std::string& file) {
  for (const ShippedEpisode& episode : kEpisodes) {
    if (file == episode.movie) return true;
  }
  return false;
}

int collectionTitleStringId() { return kCollectionTitle; }

}  // namespace ShippedEpisodes
