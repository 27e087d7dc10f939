#pragma once

#include <string>

#include "Videoplayer/Playlist.h"
#include "classes/VideoPlayer/VideoCollectionElement.h"
#include "classes/VideoPlayer/VideoEpisodeElement.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/VBox.h"

class EpisodeContainer;

// Told which cartoon or collection the player chose in a container.
class EpisodeContainerDelegate {
public:
  virtual ~EpisodeContainerDelegate() = default;
  virtual void onEpisodeSelectedVideo(EpisodeContainer* container, Video* video) = 0;
  virtual void onCollectionSelectedPlaylist(EpisodeContainer* container, Playlist* playlist) = 0;
};

// A scrolling column of cartoon tiles between two soft edges. Tiles pop in
// one after the other when the container is animated (0.1 s apart), and a
// tile loads its picture only while it is within one tile height of the
// visible area, dropping it again once it is more than two away.
class EpisodeContainer : public BaseElement,
                         public VideoEpisodeElementDelegate,
                         public VideoCollectionElementDelegate {
public:
  static constexpr float kTileGap = 25;
  static constexpr float kFirstTileGap = 40;
  static constexpr float kTileDelay = 0.1f;

  EpisodeContainer(Vector size, Vector position, EpisodeContainerDelegate* delegate);

  void addVideo(Video* video);
  void addPlaylist(Playlist* playlist);
  void addElement(VideoElement* tile);
  // A line of text under the tiles (that nothing more is available).
  void addNote(const std::string& note);

  void update(float delta) override;
  // Every tile shows and plays its appearance timeline.
  void animate();
  // Enabled again, the tiles pop in anew and the column is back at its top.
  void setEnabled(bool enabled) override;

  void onEpisodePressed(VideoEpisodeElement* tile) override;
  void onCollectionPressed(VideoCollectionElement* tile) override;

  // The tiles in column order.
  std::vector<VideoElement*> tiles();

  Ref<VBox> container;
  Ref<ScrollableContainer> scroll;
  float animationDelay = kTileDelay;
  EpisodeContainerDelegate* delegate;  // not owned
  Ref<Playlist> playlist;              // where the episodes come from

private:
  void loadNearPictures();
  int tilesCount_ = 0;
};
