#pragma once

#include <functional>

#include "Videoplayer/Playlist.h"
#include "classes/VideoPlayer/EpisodeContainer.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

// The view of one collection: its title (from its "_title" control video,
// else none) over the column of its cartoons, and a back button.
class PlaylistView : public View {
public:
  PlaylistView(Playlist* playlist, EpisodeContainerDelegate* containerDelegate);

  // What the back button does.
  void setBackButtonHandler(std::function<void()> handler);

  Ref<Playlist> playlist;
  Ref<Text> title;
  Ref<EpisodeContainer> container;
  Ref<GenericButton> backButton;
};
