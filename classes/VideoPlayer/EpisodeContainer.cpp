/*
 * Lays out a scrolling column of video tiles and decides when they appear and when they hold a
 * picture. Videos and playlists are wrapped in tiles that go through one common step, which gives
 * each its delay and hides it until the column is animated. The frame update loads and drops
 * pictures by distance and runs the countdown to the first animation. Taps on tiles come back here
 * and are passed to the owner together with the container.
 */
#include "classes/VideoPlayer/EpisodeContainer.h"

#include "classes/VideoPlayer/GalleryArt.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/MenuArt.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kRes = MenuArt::GALLERY;
constexpr float kTouchPassTimeout = 0.075f;
constexpr float kLedgeOffset = 1.5f;
// The note stays on the stage between the background's curtains, which
// takes the middle 7/10 of the screen's width on every device.
constexpr float kNoteWidthShare = 0.65f;

// The band's edge picture at its top or bottom, mirrored at the top.
Ref<Image> edge(int quad, bool top, float y) {
  Ref<Image> image = Image::createWithResIDQuad(kRes, quad);
  if (!image) return nullptr;
  image->setAnchors(HCENTER | (top ? TOP : BOTTOM));
  image->y = y;
  if (top) image->scaleY = -1;
  return image;
}

}  // namespace

EpisodeContainer::EpisodeContainer(Vector size, Vector position, EpisodeContainerDelegate* owner)
    : delegate(owner) {
  setSize(size);
  setPosition(position);
  setAnchors(HCENTER | TOP);
  // Comes to 1.5, 3 or 6 depending on the device. The bottom ledge is shifted down by it and the
  // top one up, so both move outward from the band.
  const float ledge = kLedgeOffset * byDevice(1, 2, 4);
  // The fades are added before the scroller and the ledges after it, so in child order the tiles
  // lie between the two.
  for (Ref<Image> strip :
       {edge(GalleryArt::BAND_FADE, false, 0), edge(GalleryArt::BAND_FADE, true, 0)}) {
    if (strip) addChild(strip.get());
  }
  container = create<VBox>(kTileGap, HCENTER, size.x);
  scroll = create<ScrollableContainer>(size.x, size.y, container.get());
  scroll->shouldBounceVertically = true;
  scroll->touchPassTimeout = kTouchPassTimeout;
  scroll->dontHandleTouchDownsHandledByChilds = true;
  scroll->dontHandleTouchMovesHandledByChilds = true;
  scroll->dontHandleTouchUpsHandledByChilds = true;
  scroll->setAnchors(CENTER);
  addChild(scroll.get());
  for (Ref<Image> line :
       {edge(GalleryArt::BAND_LEDGE, false, ledge), edge(GalleryArt::BAND_LEDGE, true, -ledge)}) {
    if (line) addChild(line.get());
  }
}

void EpisodeContainer::addVideo(Video* video) {
  Ref<VideoEpisodeElement> tile = VideoEpisodeElement::createWithVideo(video);
  tile->delegate = this;
  addElement(tile.get());
}

void EpisodeContainer::addPlaylist(Playlist* shown) {
  Ref<VideoCollectionElement> tile = VideoCollectionElement::createWithPlaylist(shown);
  tile->delegate = this;
  addElement(tile.get());
}

void EpisodeContainer::addElement(VideoElement* tile) {
  // The count before this tile is its place in the appearance order: the first waits 0 s, the
  // third 2 * 0.1 = 0.2 s.
  const int n = tilesCount_++;
  tile->addAppearanceTimeline(static_cast<float>(n) * kTileDelay);
  // Hidden until animate() shows it. A tile added after the column was animated therefore stays
  // unseen until animate() runs again.
  tile->visible = false;
  tile->setAnchors(CENTER);
  container->addChildWithAdditionalOffset(tile, n == 0 ? kFirstTileGap : 0);
  calculateTopLeft(tile);
  container->height += kFirstTileGap;
}

// A note is not counted in tilesCount_ and gets no appearance delay; it is not hidden either, so
// it needs no animate().
void EpisodeContainer::addNote(const std::string& note) {
  Ref<Text> line = Text::createWithFontAndString(MenuArt::SMALL_FONT, "");
  if (!line) return;
  line->setName("note");
  line->setAlignment(HCENTER);
  line->setStringAndWidth(note, width * kNoteWidthShare);
  // In a column without tiles the note takes the extra top gap that the first tile would have had.
  container->addChildWithAdditionalOffset(line.get(), tilesCount_ == 0 ? kFirstTileGap : 0);
  container->height += kFirstTileGap;
}

std::vector<VideoElement*> EpisodeContainer::tiles() {
  std::vector<VideoElement*> found;
  for (int i = 0; i < container->childsCount(); ++i) {
    // The cast leaves out notes, which are children of the same column but not tiles.
    if (auto* tile = dynamic_cast<VideoElement*>(container->getChild(i))) found.push_back(tile);
  }
  return found;
}

void EpisodeContainer::update(float delta) {
  BaseElement::update(delta);
  loadNearPictures();
  // Zero means that no countdown is running. The delay starts at 0.1 s, and animate() sets it back
  // to zero, so the countdown fires once unless it is set again.
  if (animationDelay != 0) {
    animationDelay -= delta;
    if (animationDelay <= 0) animate();
  }
}

// Between one and two tile heights away nothing changes, so a tile at the
// border does not load and drop its picture over and over.
void EpisodeContainer::loadNearPictures() {
  const float left = scroll->drawX;
  const float right = scroll->drawX + scroll->width;
  const float top = scroll->drawY;
  const float bottom = scroll->drawY + height;
  for (VideoElement* tile : tiles()) {
    const float x = tile->drawX, y = tile->drawY, w = tile->width, h = tile->height;
    // A tile wholly to the left or right of the scroller is passed over: it neither loads a
    // picture nor drops the one it has.
    if (x > right || x + w < left) continue;
    // With a visible area from 0 to 480 and a tile 100 high, scrolling toward it loads its picture
    // once y is 580 or less, and moving away drops it only when y is above 680.
    const bool kept = y <= bottom + 2 * h && y + h >= top - 2 * h;
    const bool near = y <= bottom + h && y + h >= top - h;
    if (!kept && tile->hasImage()) {
      tile->setSpiral();
    } else if (near && !tile->hasImage() && !tile->isLoadingImage() && tile->mayLoadImage()) {
      tile->loadImage();
    }
  }
}

void EpisodeContainer::animate() {
  for (VideoElement* tile : tiles()) {
    tile->visible = true;
    tile->playAppearanceTimeline();
  }
  animationDelay = 0;
}

void EpisodeContainer::setEnabled(bool enabled) {
  // Read before the base call, which may change these flags. Only a change from disabled to
  // enabled replays the tiles and scrolls to the top; enabling an enabled column does neither.
  const bool wasEnabled = visible && updateable;
  BaseElement::setEnabled(enabled);
  if (enabled && !wasEnabled) {
    animate();
    container->y = 0;
  }
}

void EpisodeContainer::onEpisodePressed(VideoEpisodeElement* tile) {
  if (delegate != nullptr) delegate->onEpisodeSelectedVideo(this, tile->video.get());
}

void EpisodeContainer::onCollectionPressed(VideoCollectionElement* tile) {
  if (delegate != nullptr) delegate->onCollectionSelectedPlaylist(this, tile->playlist.get());
}
