/*
 * Runs the cartoon gallery: it builds the main view with two columns in the same place, fills them
 * when the video player delivers its playlists, and acts on what the user picks. The view is built
 * before the playlists are requested, so the answer finds both columns in place. One column is
 * active at a time, and the tabs switch between them. A picked episode goes to the player with its
 * column's playlist, while a picked collection opens a second view that is deleted on the way
 * back.
 */
#include "classes/VideoPlayer/GalleryController.h"

#include "Videoplayer/VideoPlayer.h"
#include "Videoplayer/VideoServerSettings.h"
#include "classes/VideoPlayer/GalleryArt.h"
#include "classes/VideoPlayer/GalleryLayout.h"
#include "classes/VideoPlayer/PlaylistView.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/widgets/Factory.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuButtons.h"
#include "platform/Log.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/visual/Image.h"

namespace {

constexpr int kStrings = 53;
constexpr int kWhatsNewText = 217;
constexpr int kCollectionsText = 218;
constexpr int kNothingMoreText = 220;
constexpr int kNoCollectionsText = 403;
constexpr int kClickSound = 54;
constexpr float kTabTextScale = 0.8f;

// Packs two numbers into one string ID, with kStrings above the lower 16 bits and the index within
// them: 53 and 217 give 53 * 65536 + 217 = 3473625. The index must stay below 65536.
std::string text(int index) { return KVBResourceMgr::sharedGetString((kStrings << 16) | index); }

void click() { KVBSoundMgr::sharedPlaySound(kClickSound); }

}  // namespace

GalleryController::GalleryController(ViewController* parent) : ViewController(parent) {
  addViewWithID(createMainView().get(), VIEW_GALLERY);
  VideoPlayer* player = VideoPlayer::instance();
  // Set before the request, so that an answer given at once would also reach this controller.
  player->delegate = this;
  player->requestPlaylist();
}

GalleryController::~GalleryController() {
  VideoPlayer* player = VideoPlayer::instance();
  // Covers a gallery destroyed without being deactivated, so the player keeps no pointer to it. A
  // delegate that someone else has set in the meantime is left alone.
  if (player->delegate == this) player->delegate = nullptr;
}

Ref<View> GalleryController::createMainView() {
  Ref<View> view = create<View>();
  view->blendingMode = BLENDING_PREMULTIPLIED;
  view->addChild(Factory::createBackgroundWithResQuadPattern(
                     MenuArt::GALLERY, GalleryArt::BACKGROUND, GalleryArt::PATTERN)
                     .get());
  const Vector size = GalleryLayout::bandSize();
  const Vector position = GalleryLayout::bandPosition();
  Ref<EpisodeContainer> whatsNew = create<EpisodeContainer>(size, position, this);
  Ref<EpisodeContainer> collections = create<EpisodeContainer>(size, position, this);
  whatsNewContainer = whatsNew.get();
  collectionsContainer = collections.get();
  view->addChild(whatsNew.get());
  view->addChild(collections.get());
  // The collections start disabled.
  collectionsContainer->setEnabled(false);
  // activeContainer is still null here, so the early return for a repeated choice does not apply.
  setActiveContainer(whatsNewContainer);

  Ref<GenericButton> back = Factory::createBackButton();
  back->onPressHandler = [this](GenericButton*) { leave(); };
  view->addChild(back.get());
  MenuButtons::shareLabelScale(
      {addTab(view.get(), kWhatsNewText, GalleryArt::WHATS_NEW_TAB, whatsNewContainer),
       addTab(view.get(), kCollectionsText, GalleryArt::COLLECTIONS_TAB, collectionsContainer)});
  return view;
}

GenericButton* GalleryController::addTab(View* view, int stringIndex, int quad,
                                         EpisodeContainer* container) {
  // The button gets no delegate; the handler set below answers its presses.
  Ref<GenericButton> tab = MenuButtons::createShortButtonWithTextAutoScaleFromIDDelegate(
      text(stringIndex), kTabTextScale, 0, nullptr);
  setElementPositionWithRelativeQuadOffsetEx(tab.get(), MenuArt::GALLERY, GalleryArt::SCREEN,
                                             HCENTER | TOP, quad, CENTER, true);
  // The handler keeps a plain pointer to the column, which works because tab and column are held
  // by the same view. Pressing the tab already shown clicks but changes nothing else.
  tab->onPressHandler = [this, container](GenericButton*) {
    click();
    setActiveContainer(container);
  };
  view->addChild(tab.get());
  return tab.get();
}

// --- Life cycle ---------------------------------------------------------------------------

void GalleryController::activate() {
  ViewController::activate();
  showView(VIEW_GALLERY);
  KVBPreferences::setUserSawVideoplayer(true);
}

void GalleryController::deactivate() {
  VideoPlayer* player = VideoPlayer::instance();
  // From here on, playlists that arrive late are no longer delivered to the gallery.
  if (player->delegate == this) player->delegate = nullptr;
  ViewController::deactivate();
}

void GalleryController::leave() {
  click();
  deactivate();
}

void GalleryController::showView(int viewID) {
  if (viewID != VIEW_GALLERY && viewID != VIEW_PLAYLIST) {
    reportAssertion("The gallery has no view " + std::to_string(viewID));
    return;
  }
  if (viewID == VIEW_GALLERY) {
    // Raised before it is read, so the logged number includes this showing: a stored 4 is logged
    // as 5. Coming back from a collection passes through here too, so opening the gallery, one
    // collection and returning counts as two.
    Preferences::incIntForKey(kTimesShownKey);
    const int shown = Preferences::sharedGetIntForKey(kTimesShownKey);
    AnalyticsEvents::current().logEvent("CARTOONSEL_SCREEN_SHOWN", {{"times shown", shown}});
  }
  ViewController::showView(viewID);
}

void GalleryController::setActiveContainer(EpisodeContainer* container) {
  if (container == activeContainer) return;
  // Enabling a column that was off also replays its tiles and returns it to the top, so each real
  // switch starts afresh.
  whatsNewContainer->setEnabled(container == whatsNewContainer);
  collectionsContainer->setEnabled(container == collectionsContainer);
  activeContainer = container;
}

// --- Playlists and choices ---------------------------------------------------------------

void GalleryController::onPlaylistsReceived(const std::vector<Ref<Playlist>>& playlists) {
  const std::string whatsNew = VideoServerSettings::whatsNewPlaylistId();
  for (const Ref<Playlist>& playlist : playlists) {
    Log::info("collection: " + playlist->name());
    // The configured playlist is spread out as single episodes; another playlist becomes one tile
    // in the collections column.
    if (playlist->playlistId() != whatsNew) {
      collectionsContainer->playlist = playlist;
      collectionsContainer->addPlaylist(playlist.get());
      continue;
    }
    for (const Ref<Video>& video : playlist->videos()) {
      if (video->isHidden()) continue;
      // Set only when a video gets a tile. If all of them are hidden, the column's playlist is not
      // set here, and fillEmptyCollections may then find none to use.
      whatsNewContainer->playlist = playlist;
      whatsNewContainer->addVideo(video.get());
    }
  }
  if (VideoPlayer::instance()->hasOnlyShippedEpisodes()) {
    // Added after the loop so that the note comes below the tiles.
    whatsNewContainer->addNote(text(kNothingMoreText));
  }
  // Has to wait for the loop as well, because it may reuse the playlist that the loop gave to the
  // what's-new column.
  if (collectionsContainer->tiles().empty()) fillEmptyCollections();
  // New tiles start hidden and the column's own countdown may have run out before the playlists
  // came, so the active column is animated here. The other one is animated when its tab enables
  // it.
  if (activeContainer != nullptr) activeContainer->animate();
}

// The collections tab is never an empty stage: the local store's episodes
// are a collection of their own, and where the video platform brought no
// collection a line says so.
void GalleryController::fillEmptyCollections() {
  // Null in two cases: the video platform is supported, or the what's-new column has no playlist.
  // Both lead to the note.
  Playlist* local = VideoPlayer::isSupported() ? nullptr : whatsNewContainer->playlist.get();
  if (local != nullptr) {
    collectionsContainer->playlist = local;
    collectionsContainer->addPlaylist(local);
  } else {
    collectionsContainer->addNote(text(kNoCollectionsText));
  }
}

void GalleryController::onEpisodeSelectedVideo(EpisodeContainer* container, Video* video) {
  KVBSoundMgr::stopMusic();
  click();
  // The whole playlist goes along, including hidden videos that have no tile, so the player knows
  // what the episode belongs to.
  VideoPlayer::instance()->playVideoFromPlaylist(video, container->playlist.get());
}

void GalleryController::onCollectionSelectedPlaylist(EpisodeContainer* /*container*/,
                                                     Playlist* playlist) {
  Ref<PlaylistView> view = create<PlaylistView>(playlist, this);
  view->setBackButtonHandler([this] {
    // The gallery is shown first, so that the view deleted next is no longer the one on show.
    showView(VIEW_GALLERY);
    deleteView(VIEW_PLAYLIST);
    click();
  });
  click();
  // The view is registered under its ID before showView asks for that ID.
  addViewWithID(view.get(), VIEW_PLAYLIST);
  showView(VIEW_PLAYLIST);
}
