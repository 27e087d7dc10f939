#include "classes/VideoPlayer/PlaylistView.h"

#include "classes/VideoPlayer/GalleryArt.h"
#include "classes/VideoPlayer/GalleryLayout.h"
#include "classes/widgets/Factory.h"
#include "classes/widgets/MenuArt.h"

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
      if (title) title->setString(VideoElement::getTitleFromDictionary(video->customFields()));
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
