/*
 * Fills the plain tile with one cartoon's title and picture and keeps its badge in step with the
 * player. build registers the tile as an observer and the destructor takes it out; in between, a
 * notification for the same video removes the badge.
 */
#include "classes/VideoPlayer/VideoEpisodeElement.h"

#include "Videoplayer/VideoPlayer.h"
#include "classes/services/AnalyticsEvents.h"

VideoEpisodeElement::VideoEpisodeElement(Video* shown) : video(shown) {}

VideoEpisodeElement::~VideoEpisodeElement() {
  VideoPlayer::instance()->removeVideoStartedObserver(this);
}

Ref<VideoEpisodeElement> VideoEpisodeElement::createWithVideo(Video* video) {
  Ref<VideoEpisodeElement> tile = create<VideoEpisodeElement>(video);
  tile->build();
  return tile;
}

void VideoEpisodeElement::build() {
  VideoElement::build();
  setTitle(getTitleFromDictionary(video->customFields()));
  VideoPlayer* player = VideoPlayer::instance();
  player->addVideoStartedObserver(this);
  setNew(!player->isVideoWatched(*video));
}

std::string VideoEpisodeElement::getImageFilename() {
  return "videoepisode_image" + std::to_string(video->videoId());
}

void VideoEpisodeElement::onPressed() {
  setNew(false);
  if (delegate != nullptr) delegate->onEpisodePressed(this);
  // This still reads video after the delegate has run, which may close the screen; on a touch, the
  // reference held in onTouchUpXY keeps the tile alive until then.
  AnalyticsEvents::current().logEvent("CARTOONSEL_CARTOON_PRESSED",
                                      {{"cartoon_id", PlistValue(video->videoId())}});
}

void VideoEpisodeElement::videoWachedNotification(std::int64_t videoId) {
  if (videoId == video->videoId()) setNew(false);
}
