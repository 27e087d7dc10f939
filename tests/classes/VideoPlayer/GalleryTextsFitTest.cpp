// Every text of the cartoon gallery fits the room its screen gives it
// (TextsFit.h), in every language the game ships, at both device scales, on
// the tall screen and on the tablet: both tabs with the shipped episode, and a collection.

#include <gtest/gtest.h>

#include <string>

#include "classes/VideoPlayer/GalleryController.h"
#include "classes/app/LaunchedGame.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/TextsFit.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/visual/View.h"

namespace {

class GalleryTextsFitTest : public GameTest, public ::testing::WithParamInterface<const char*> {
protected:
  static void check(BaseElement* view, const std::string& where) {
    ASSERT_NE(view, nullptr) << where;
    layOut(*view);
    for (const std::string& overflow : texts_fit::overflows(*view, where)) {
      ADD_FAILURE() << overflow;
    }
  }
};

TEST_P(GalleryTextsFitTest, EveryGalleryTextFitsItsRoomInEveryLanguage) {
  ASSERT_TRUE(launch({}, GetParam()).ready()) << game->error();
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  game->menu()->onButtonPressed(MENU_BUTTON_CARTOONS);
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GALLERY));
  for (const char* language : texts_fit::kLanguages) {
    SCOPED_TRACE(language);
    texts_fit::useLanguage(language);
    const std::string lang = std::string(language) + " ";
    // The gallery built in this language; its playlists come in a frame.
    Ref<GalleryController> gallery = create<GalleryController>(&game->root());
    game->frames(2);
    check(gallery->getView(GalleryController::VIEW_GALLERY), lang + "what's new");
    gallery->setActiveContainer(gallery->collectionsContainer);
    check(gallery->getView(GalleryController::VIEW_GALLERY), lang + "collections");
    if (Playlist* collection = gallery->collectionsContainer->playlist.get()) {
      gallery->onCollectionSelectedPlaylist(gallery->collectionsContainer, collection);
      check(gallery->getView(GalleryController::VIEW_PLAYLIST), lang + "a collection");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, GalleryTextsFitTest,
                         ::testing::Values("phone", "retina", "tall", "tablet"));

}  // namespace
