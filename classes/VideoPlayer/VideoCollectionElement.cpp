/*
 * Builds a playlist's tile on top of the plain video tile: one pass over the videos takes the
 * title from the control video and counts the others that are not hidden, and the count then
 * becomes a badge. The base build calls addElement, which adds the stack's edges first so that the
 * frame is drawn over them.
 */
#include "classes/VideoPlayer/VideoCollectionElement.h"

#include "classes/VideoPlayer/GalleryArt.h"
#include "classes/widgets/MenuArt.h"
#include "tillerkit/base/DataAdditions.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kRes = MenuArt::GALLERY;
constexpr float kCountScale = 0.5f;

}  // namespace

VideoCollectionElement::VideoCollectionElement(Playlist* shown) : playlist(shown) {}

Ref<VideoCollectionElement> VideoCollectionElement::createWithPlaylist(Playlist* playlist) {
  Ref<VideoCollectionElement> tile = create<VideoCollectionElement>(playlist);
  tile->build();
  return tile;
}

void VideoCollectionElement::build() {
  VideoElement::build();
  int count = 0;
  for (const Ref<Video>& video : playlist->videos()) {
    const std::string& name = video->name();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (name.rfind("_title", 0) == 0) {
      setTitle(getTitleFromDictionary(video->customFields()));
    } else if (!video->isHidden()) {
      ++count;
    }
  }
  if (Ref<BaseElement> counter = createVideoCounter(count)) addChild(counter.get());
}

void VideoCollectionElement::addElement() {
  // One edge picture serves both sides: with an offset of 40, the second pass puts it at -40 and
  // mirrors it with a scaleX of -1.
  for (const float side : {1.0f, -1.0f}) {
    Ref<Image> edge = Image::createWithResIDQuad(kRes, GalleryArt::STACK_EDGE);
    if (!edge) continue;
    placeBetween(edge.get(), GalleryArt::TILE, GalleryArt::STACK_EDGE);
    edge->x *= side;
    edge->scaleX = side;
    addChild(edge.get());
  }
  VideoElement::addElement();
}

Ref<BaseElement> VideoCollectionElement::createVideoCounter(int count) {
  Ref<Image> badge = Image::createWithResIDQuad(kRes, GalleryArt::COUNTER);
  if (!badge) return nullptr;
  placeBetween(badge.get(), GalleryArt::TILE, GalleryArt::COUNTER);
  if (Ref<Text> number = Text::createWithFontAndString(MenuArt::BIG_FONT, std::to_string(count))) {
    number->setScale(kCountScale);
    placeBetween(number.get(), GalleryArt::COUNTER, GalleryArt::COUNT);
    badge->addChild(number.get());
  }
  if (Ref<Image> icon = Image::createWithResIDQuad(kRes, GalleryArt::COUNTER_ICON)) {
    placeBetween(icon.get(), GalleryArt::COUNTER, GalleryArt::COUNTER_ICON);
    badge->addChild(icon.get());
  }
  return badge;
}

// Playlist ids come from the server: the name stays a plain file name.
std::string VideoCollectionElement::getImageFilename() {
  const std::string id = safeFileName(playlist->playlistId());
  // An empty id gives an empty name, not the bare prefix, which all such playlists would share.
  return id.empty() ? "" : "videocollection_image_" + id;
}

std::shared_ptr<const std::string> VideoCollectionElement::getImageData() {
  // A playlist with a URL returns no bytes, which sends loadImage to the download. Otherwise the
  // first video that is not hidden decides, even if its stillData is null.
  if (!playlist->thumbnailURL().empty()) return nullptr;
  for (const Ref<Video>& video : playlist->videos()) {
    if (!video->isHidden()) return video->stillData;
  }
  return nullptr;
}

void VideoCollectionElement::onPressed() {
  if (delegate != nullptr) delegate->onCollectionPressed(this);
}
