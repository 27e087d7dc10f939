#pragma once

#include "Videoplayer/VideoPlayerDelegate.h"
#include "classes/VideoPlayer/EpisodeContainer.h"
#include "tillerkit/app/ViewController.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/View.h"

// The cartoon gallery, child 4 of the root controller. View 0 has two tabs:
// what's new (the episodes of the configured playlist) and collections (a
// tile per other playlist); view 1, while open, is one collection. The
// playlists come from VideoPlayer (asked again each time the gallery is
// built); a tapped episode plays there, from itself to the end of its
// playlist and round again. The back button leaves; the root controller then
// deletes the gallery and returns to the menu.
//
// Where the playlists hold only the episodes shipped with the game, the
// what's-new column says that nothing more is available.
class GalleryController : public ViewController,
                          public EpisodeContainerDelegate,
                          public VideoPlayerDelegate {
public:
  enum ViewID { VIEW_GALLERY = 0, VIEW_PLAYLIST = 1 };
  static constexpr const char* kTimesShownKey = "VIEW_VIDEO_SELECTOR_times_shown";

  explicit GalleryController(ViewController* parent);
  ~GalleryController() override;

  void activate() override;
  void deactivate() override;
  void showView(int viewID) override;
  // The back button: the click, and the gallery deactivates.
  void leave();

  void setActiveContainer(EpisodeContainer* container);
  void onPlaylistsReceived(const std::vector<Ref<Playlist>>& playlists) override;
  void onEpisodeSelectedVideo(EpisodeContainer* container, Video* video) override;
  void onCollectionSelectedPlaylist(EpisodeContainer* container, Playlist* playlist) override;

  EpisodeContainer* whatsNewContainer = nullptr;     // owned by view 0
  EpisodeContainer* collectionsContainer = nullptr;  // owned by view 0
  EpisodeContainer* activeContainer = nullptr;

private:
  Ref<View> createMainView();
  void fillEmptyCollections();
  // The tab, held by the view.
  GenericButton* addTab(View* view, int stringIndex, int quad, EpisodeContainer* container);
};
