#include "classes/VideoPlayer/PlaylistView.h"

#include "classes/VideoPlayer/GalleryArt.h"
#include "classes/VideoPlayer/GalleryLayout.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/Factory.h"
#include "classes/widgets/MenuArt.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

// A long title (Russian, French) shrinks to the screen's width less a margin
// on each side instead of running off its edges.
void fitTitle(BaseElement& title) {
  const float room = SCREEN_WIDTH - 2 * byDevice(20, 40, 80);
  title.setScale(title.width > room ? room / title.width : 1);
}

}  // namespace

PlaylistView::PlaylistView(Playlist* shown, EpisodeContainerDelegate* containerDelegate)
    : playlist(shown) {
  blendingMode = BLENDING_PREMULTIPLIED;
  addChild(Factory::createBackgroundWithResQuadPattern(
               MenuArt::GALLERY, GalleryArt::PLAYLIST_BACKGROUND, GalleryArt::PATTERN)
               .get());
  // Blank until the collection's "_title" video names it: a collection
  // without one shows no title.
  title = Text::createWithFontAndString(MenuArt::BIG_FONT, "");
  if (title) {
    title->setAlignment(HCENTER);
    title->parentAnchor = HCENTER | TOP;
    title->anchor = CENTER;
    title->x = 0;
    title->y = GalleryLayout::fromScreenTopTo(GalleryArt::WHATS_NEW_TAB).y;
  }
  // The title shows as it is, never scaled (the container's own tiles are).
  container = create<EpisodeContainer>(GalleryLayout::bandSize(), GalleryLayout::bandPosition(),
                                       containerDelegate);
  container->playlist = playlist;
  for (const Ref<Video>& video : playlist->videos()) {
    const std::string& name = video->name();
    if (name.rfind("_title", 0) == 0) {
      if (title) {
        title->setString(VideoElement::getTitleFromDictionary(video->customFields()));
        fitTitle(*title);
      }
    } else if (!video->isHidden()) {
      container->addVideo(video.get());
    }
  }
  if (title) addChild(title.get());
  addChild(container.get());
  backButton = Factory::createBackButton();
  addChild(backButton.get());
}

void PlaylistView::setBackButtonHandler(std::function<void()> handler) {
  backButton->onPressHandler = [handler = std::move(handler)](GenericButton*) { handler(); };
}
