#pragma once

#include <string>

// The cartoon episodes that ship with the game: a movie and its still
// picture in the resource folder, and a title in the string table. The
// episode store starts with the first of them, so the gallery has something
// to show without any server.
struct ShippedEpisode {
  const char* id;     // the store entry's id
  const char* movie;  // file of the resource folder
  const char* still;  // PNG file of the resource folder
  int titleStringId;  // (table << 16) | index
};

namespace ShippedEpisodes {

// The episode the store is seeded with.
const ShippedEpisode& seed();
// The shipped episode with that store id, or null.
const ShippedEpisode* find(const std::string& id);
// Whether the name is the movie file of a shipped episode.
bool isShippedMovie(const std::string& file);
// The string of the title the store's episodes go under as a collection.
int collectionTitleStringId();

}  // namespace ShippedEpisodes
