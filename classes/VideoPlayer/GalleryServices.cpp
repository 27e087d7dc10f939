/*
 * Forwards the cartoon screens' calls for sound, analytics and progress reset to the game's own
 * managers through one shared object, which install registers with two separate hosts and
 * uninstall takes out again. startCartoonSource does not use that object; it picks where the
 * episodes come from.
 */
#include "classes/VideoPlayer/GalleryServices.h"

#include "Videoplayer/EpisodeListManager.h"
#include "Videoplayer/VideoPlayer.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/AnalyticsEvents.h"

namespace {

constexpr int kClickSound = 54;

GalleryServices& shared() {
  static GalleryServices services;
  return services;
}

}  // namespace

void GalleryServices::playMenuMusic() { KVBSoundMgr::playMusic(KVBSoundMgr::MENU_MUSIC); }

void GalleryServices::stopMusic() { KVBSoundMgr::stopMusic(); }

void GalleryServices::playTapSound() { KVBSoundMgr::sharedPlaySound(kClickSound); }

void GalleryServices::logEvent(const std::string& name, const PlistValue::Dictionary& parameters) {
  AnalyticsEvents::current().logEvent(name, parameters);
}

void GalleryServices::resetWatchedStatusForAllEpisodes() {
  EpisodeListManager::sharedInstance()->resetWatchedStatusForAllEpisodes();
}

void GalleryServices::install() {
  VideoPlayerHost::install(&shared());
  EpisodeWatchedStatus::install(&shared());
}

void GalleryServices::uninstall() {
  // Each host is cleared only while it still holds this object, so services that others installed
  // in the meantime stay in place.
  if (&VideoPlayerHost::current() == &shared()) VideoPlayerHost::install(nullptr);
  if (&EpisodeWatchedStatus::current() == &shared()) EpisodeWatchedStatus::install(nullptr);
}

void GalleryServices::startCartoonSource() {
  if (VideoPlayer::isSupported()) {
    VideoPlayer::instance()->requestPlaylist();
    return;
  }
  EpisodeListManager* episodes = EpisodeListManager::sharedInstance();
  episodes->initLocalDB();
  episodes->startFetching();
}
