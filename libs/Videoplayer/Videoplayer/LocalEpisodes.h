#pragma once

#include <vector>

#include "Videoplayer/EpisodeStore.h"
#include "Videoplayer/Playlist.h"

// The episodes of the local store as the gallery's playlist, where no video
// platform account is configured: one playlist under the what's-new id with
// the store's episodes, the last of the feed first (advertising blocks are
// not shown). Each video's id is its store row; its title comes from the
// entry's texts ("title_" + locale), or for a shipped episode without texts
// from the string table; its picture from the store, or for a shipped
// episode from the resource folder. The playlist's title (the string
// table's, for the collections tab) rides on a "_title" control video.
namespace LocalEpisodes {

Ref<Playlist> createPlaylist(const std::vector<VPListEntry>& entries);

// Whether every episode of the list shipped with the game.
bool holdsOnlyShippedEpisodes(const std::vector<VPListEntry>& entries);

}  // namespace LocalEpisodes
