#pragma once

#include "classes/level/objects/DrawingDelegate.h"
#include "platform/RgbaImage.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/TimelineDelegate.h"

class RectangleElement;
class Text;

// A drawing of the collection: either a small picture frame hidden in a
// level, or a thumbnail of the drawings album (a paper page showing a found
// picture, a locked placeholder, or the social-page picture that visiting
// the maker's page unlocks). A tap opens its popup, the picture on a canvas
// over a darkened screen, from which an adult player shares it; a tap
// anywhere closes it again. The popup is drawn by the owner (drawDrawing)
// after everything else, and its picture is loaded only while it is open.
// In a level the popup also says that a drawing was found, with a burst of
// sparkles, and the canvas picture is loaded only while it is open.
class Drawing : public Image, public TimelineDelegate, public ButtonDelegate {
public:
  static constexpr int LOCKED = -1;
  static constexpr int SOCIAL_PAGE = -2;
  static constexpr int EMPTY = -3;
  static constexpr int SHARE_BUTTON = 1;
  static constexpr int SOCIAL_BUTTON = 0;

  explicit Drawing(Texture2D* page);
  ~Drawing() override;
  // A thumbnail of picture 0-20 (at that scale on its page), or LOCKED,
  // SOCIAL_PAGE or EMPTY.
  static Ref<Drawing> createThumbnail(int picture, float thumbScale);
  // The frame hidden in a level (quad `hiddenQuad` of the level's hidden
  // frames) that opens picture 0-20. Null (reported) without its picture.
  static Ref<Drawing> createHidden(int hiddenQuad, int picture);

  void showDrawing();
  void hideDrawing();
  // The dim and the canvas, while the popup is open.
  void drawDrawing();
  bool onTouchDownXY(float touchX, float touchY) override;
  // Sharing (adults only) and the social page.
  void onButtonPressed(int buttonID) override;
  void timelineFinished(Timeline* timeline) override;

  // The canvas with the picture on it at the screen's resolution: what
  // sharing sends. Empty when a picture file cannot be read.
  RgbaImage composeSharedPicture() const;

  int picture() const { return dg; }
  bool isOpen() const { return drawingVisible; }
  bool isSharing() const { return shareVisible; }
  // Whether the popup is opening or closing (touches are refused).
  bool isAnimating() const { return animating; }
  RectangleElement* popupRoot() const { return dim; }

  int dg = EMPTY;                       // the picture 0-20, or LOCKED, SOCIAL_PAGE, EMPTY
  bool ingame = false;                  // hidden in a level, not in the album
  bool drawingVisible = false;          // the popup is open (or opening, or closing)
  DrawingDelegate* delegate = nullptr;  // not owned

private:
  // False (nothing made) when the canvas picture is not loaded.
  bool createPopupAnimation();
  void removePopupAnimation();
  void addPictureParts(Image& canvas);
  void share();
  void openSocialPage();
  void loadPicture();
  void freePicture();
  void addFoundParts(Image& canvas);

  RectangleElement* dim = nullptr;  // the popup's root, owned as a child
  Image* holder = nullptr;          // the canvas, owned by the dim
  Text* tapText = nullptr;          // owned by the canvas
  bool shareVisible = false;
  bool pictureLoaded = false;
  bool canvasLoaded = false;
  bool animating = false;
};
