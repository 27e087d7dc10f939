// Every text of the cartoon gallery fits the room its screen gives it
// (TextsFit.h), in every language the game ships, on every device: both tabs
// with the shipped episode, and a collection. The note under the episodes
// stays on the stage between the background's curtains.

#include <gtest/gtest.h>

#include <string>

#include "classes/VideoPlayer/GalleryController.h"
#include "classes/app/LaunchedGame.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/TextsFit.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// The stage between the curtains of the background, which is stretched
// across the screen: the middle 7/10 of its width.
constexpr float kStageShare = 0.7f;

class GalleryTextsFitTest : public GameTest, public ::testing::WithParamInterface<const char*> {
protected:
  static void check(BaseElement* view, const std::string& where) {
    ASSERT_NE(view, nullptr) << where;
    layOut(*view);
    for (const std::string& overflow : texts_fit::overflows(*view, where)) {
      ADD_FAILURE() << overflow;
    }
    auto* note = dynamic_cast<Text*>(
        findElement(view, [](BaseElement* e) { return e->name == "note" && e->visible; }));
    if (note == nullptr) return;
    const texts_fit::Box letters = texts_fit::letterBox(*note);
    const float left = SCREEN_WIDTH * (1 - kStageShare) / 2;
    EXPECT_GE(letters.left, left) << where << ": the note reaches the left curtain";
    EXPECT_LE(letters.right, SCREEN_WIDTH - left)
        << where << ": the note reaches the right curtain";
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
                         ::testing::Values("phone", "retina", "tall", "tablet", "retina-tablet"));

}  // namespace
