#include <array>
#include <string>

#include "classes/level/objects/Drawing.h"
#include "classes/menu/DrawingsView.h"
#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/Vignette.h"
#include "platform/TimerQueue.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/TiledImage.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

// The drawings album (view 9): a wide wall of thumbnails, one per picture,
// that scrolls sideways.

namespace {

constexpr int kAlbumMarkers = 461;  // quad i places thumbnail i
constexpr int kAlbumWall = 483;     // quad 0 a corner, quad 1 the wall
constexpr int kArtist = 484;
constexpr float kTallStretch = 1136.0f / 960.0f;
// Texts.
constexpr int kTitle = 48;
constexpr int kFoundCount = 50;

// How each picture sits on the wall: its scale on its page, the page's
// scale and its turn in degrees.
struct ThumbnailPlace {
  float thumbScale;
  float scale;
  float rotation;
};
constexpr std::array<ThumbnailPlace, KVBPreferences::DRAWINGS_COUNT> kPlaces = {{
    {1.0f, 0.78f, 5.11f},  {1.0f, 0.66f, -0.31f}, {1.0f, 0.71f, -3.0f},  {1.0f, 0.86f, 0.2f},
    {1.0f, 0.78f, 1.0f},   {0.7f, 0.7f, 0.0f},    {1.0f, 0.82f, 0.11f},  {1.0f, 0.66f, 0.51f},
    {1.0f, 0.86f, 4.7f},   {1.0f, 0.85f, -0.48f}, {1.0f, 0.77f, -2.45f}, {1.0f, 0.85f, 0.2f},
    {1.0f, 0.77f, 0.0f},   {1.0f, 0.7f, 6.66f},   {0.66f, 0.66f, 0.0f},  {0.8f, 0.8f, -2.0f},
    {0.75f, 0.75f, 1.0f},  {0.8f, 0.8f, -5.0f},   {0.75f, 0.75f, -2.0f}, {0.7f, 0.7f, 1.0f},
    {0.65f, 0.65f, -5.0f},
}};

// Picture 0 comes from the maker's social page, unless social networks are
// hidden: then it counts as found.
int thumbnailFor(int picture, int& found) {
  if (KVBPreferences::getDrawingUnlocked(picture) != 0) {
    ++found;
    return picture;
  }
  if (picture != 0) return Drawing::LOCKED;
  if (!KVBPreferences::shouldHideSocialNetworks()) return Drawing::SOCIAL_PAGE;
  ++found;
  return 0;
}

Ref<BaseElement> createArtist() {
  Ref<Image> artist = Image::createWithResIDQuad(kArtist, 0);
  if (!artist) return nullptr;
  artist->parentAnchor = RIGHT | BOTTOM;
  artist->anchor = TOP | RIGHT;
  Ref<Timeline> peek = Timeline::createWithMaxKeyFramesOnTrack(4);
  peek->addKeyFrame(KeyFrame::makePosition(0, 0, 0, FRAME_TRANSITION_IMMEDIATE));
  peek->addKeyFrame(KeyFrame::makePosition(0.3f, 0, -artist->height, FRAME_TRANSITION_EASE_OUT));
  peek->addKeyFrame(KeyFrame::makePosition(4, 0, -artist->height, FRAME_TRANSITION_LINEAR));
  peek->addKeyFrame(KeyFrame::makePosition(0.3f, 0, 0, FRAME_TRANSITION_EASE_IN));
  artist->addTimelineWithID(peek.get(), 0);
  return artist;
}

}  // namespace

void MenuController::createDrawings() {
  Ref<DrawingsView> view = create<DrawingsView>();
  view->onDrawingFound = [this] { updateNewDrawingsCounter(); };
  Ref<BaseElement> holder = create<BaseElement>();
  holder->width = SCREEN_WIDTH;
  holder->height = SCREEN_HEIGHT;
  holder->parentAnchor = TOP | LEFT;
  if (IS_TALL_SCREEN) {
    holder->scaleY = kTallStretch;
    holder->passTransformationsToChilds = false;
  }

  // A tablet shows the album's pages as the retina layout lays them out,
  // centred on its larger screen.
  const Vector frame = layoutFrameOffset();
  const Ref<Texture2D> markers = textureForResource(kAlbumMarkers);
  const float albumWidth = (markers ? markers->preCutSize.x : SCREEN_WIDTH) + 2 * frame.x;
  Ref<ScrollableContainer> album =
      create<ScrollableContainer>(SCREEN_WIDTH, SCREEN_HEIGHT, albumWidth, SCREEN_HEIGHT);
  album->shouldBounceHorizontally = true;
  album->resetScrollOnShow = false;
  if (Ref<TiledImage> wall = Image::createWithResID<TiledImage>(kAlbumWall)) {
    wall->setTile(1);
    wall->width = albumWidth + 3 * SCREEN_WIDTH;
    wall->height = SCREEN_HEIGHT;
    wall->x = -1.5f * SCREEN_WIDTH;
    album->container->addChild(wall.get());
  }

  unlockSocialDrawingIfDue();
  int found = 0;
  for (int i = KVBPreferences::DRAWINGS_COUNT - 1; i >= 0; --i) {
    const ThumbnailPlace& place = kPlaces[i];
    Ref<Drawing> thumbnail = Drawing::createThumbnail(thumbnailFor(i, found), place.thumbScale);
    if (!thumbnail) continue;
    setElementPositionWithQuadCenter(thumbnail.get(), kAlbumMarkers, i);
    thumbnail->x += frame.x;
    thumbnail->y += frame.y;
    thumbnail->parentAnchor = TOP | LEFT;
    thumbnail->setScale(place.scale);
    thumbnail->rotation = place.rotation;
    thumbnail->delegate = view.get();
    album->container->addChild(thumbnail.get());
  }
  holder->addChild(album.get());

  // The pictures may be missing (reported) when the menu is built in a hurry.
  Ref<BaseElement> vignette = createVignette();
  vignette->parentAnchor = CENTER;
  holder->addChild(vignette.get());

  Ref<Text> title =
      Text::createWithFontAndString(MenuArt::BIG_FONT, gameString(gameStringID(kTitle)));
  title->setAnchors(TOP | HCENTER);
  title->parentAnchor = TOP | HCENTER;
  Ref<Text> count = Text::createWithFontAndString(
      MenuArt::SMALL_FONT,
      formatGameString(gameStringID(kFoundCount),
                       {std::to_string(found), std::to_string(KVBPreferences::DRAWINGS_COUNT)}));
  count->anchor = TOP | HCENTER;
  count->parentAnchor = CENTER;
  title->addChild(count.get());
  totalFound = count.get();
  holder->addChild(title.get());

  if (Ref<Image> corner = Image::createWithResIDQuad(kAlbumWall, 0)) {
    corner->setAnchors(LEFT | BOTTOM);
    corner->parentAnchor = LEFT | BOTTOM;
    holder->addChild(corner.get());
  }
  holder->addChild(createBackButtonWithDelegateID(this, MENU_BUTTON_BACK_TO_MAIN).get());
  if (Ref<BaseElement> artist = createArtist()) {
    gulpoArtist = artist.get();
    holder->addChild(artist.get());
  }

  view->addChild(holder.get());
  addViewWithID(view.get(), MENU_VIEW_DRAWINGS);
}

// A child who has answered the age question has picture 0 at once.
void MenuController::unlockSocialDrawingIfDue() {
  if (!KVBPreferences::isAgeRestrictionsOff() && KVBPreferences::isAgeRestrictionsProcessed()) {
    KVBPreferences::setDrawingUnlocked(0, 1);
  }
}

// The album's pictures are not kept while the menu shows other views: they
// load, and the view is built, when it opens.
void MenuController::openAlbum() {
  if (getView(MENU_VIEW_DRAWINGS) != nullptr) return;
  if (ResourceMgr* resources = Application::sharedResourceMgr()) {
    resources->initLoading();
    resources->loadPack(ResourcePacks::album());
    resources->loadImmediately();
  }
  createDrawings();
}

// Later, not from inside the album's own button press: the view goes with
// its pictures once another view is shown.
void MenuController::closeAlbumUnlessShown() {
  if (getView(MENU_VIEW_DRAWINGS) == nullptr || activeViewID() == MENU_VIEW_DRAWINGS) return;
  TimerQueue::shared().schedule(this, "closeAlbum", 0, [this] {
    if (getView(MENU_VIEW_DRAWINGS) == nullptr || activeViewID() == MENU_VIEW_DRAWINGS) return;
    deleteView(MENU_VIEW_DRAWINGS);
    totalFound = nullptr;
    gulpoArtist = nullptr;
    if (ResourceMgr* resources = Application::sharedResourceMgr()) {
      resources->freePack(ResourcePacks::album());
    }
  });
}
