/*
 * Assembles the tile from nested parts, takes its picture through a load cycle and turns touches
 * into a press. loadImage hands the tile to a loader as its delegate; the result comes back
 * through processData and loaderFinishedWith to setImage, which swaps the busy mark for the
 * picture, and setSpiral does the reverse. addElement has to run before any loading or touch,
 * since it creates content, reads the picture's size and registers the bounce.
 */
#include "classes/VideoPlayer/VideoElement.h"

#include "Videoplayer/ThumbnailPicture.h"
#include "classes/VideoPlayer/GalleryArt.h"
#include "classes/widgets/Factory.h"
#include "classes/widgets/MenuArt.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/font/FontGeneric.h"

namespace {

constexpr int kRes = MenuArt::GALLERY;
constexpr float kTitleWidthShare = 0.9f;
constexpr int kAppearanceKeyFrames = 7;

}  // namespace

VideoElement::VideoElement() = default;

// The result is right only if the element's parent is centred where fromQuad lies. Centres at
// (200, 200) for fromQuad and (300, 120) for toQuad give x = 100 and y = -80.
void VideoElement::placeBetween(BaseElement* element, int fromQuad, int toQuad) {
  const Vector offset = vectSub(getQuadCenter(kRes, toQuad), getQuadCenter(kRes, fromQuad));
  element->setAnchors(CENTER);
  element->x = offset.x;
  element->y = offset.y;
}

// The loader holds this tile as its delegate, so it is cancelled before the tile is gone.
VideoElement::~VideoElement() { dropLoader(); }

void VideoElement::build() { addElement(); }

void VideoElement::addElement() {
  frame = Factory::createImageWithQuarterQuad(kRes, GalleryArt::FRAME_QUARTER);
  frame->setAnchors(CENTER);
  addChild(frame.get());

  const Vector pictureSize = getQuadSize(kRes, GalleryArt::PICTURE);
  pictureWidth_ = static_cast<int>(pictureSize.x);
  pictureHeight_ = static_cast<int>(pictureSize.y);
  content = create<BaseElement>();
  content->setSize(pictureSize);
  placeBetween(content.get(), GalleryArt::TILE, GalleryArt::PICTURE);
  frame->addChild(content.get());
  // The dark screen shows until the picture covers it.
  if (Ref<Image> screen = Image::createWithResIDQuad(kRes, GalleryArt::PICTURE)) {
    screen->setAnchors(CENTER);
    content->addChild(screen.get());
  }

  plate = Factory::createImageWithLeftPartQuad(kRes, GalleryArt::PLATE_HALF);
  plate->blendingMode = BLENDING_PREMULTIPLIED;
  placeBetween(plate.get(), GalleryArt::TILE, GalleryArt::PLATE);
  frame->addChild(plate.get());

  text = Text::createWithFontAndString(MenuArt::SMALL_FONT, "");
  if (text) {
    text->setAlignment(HCENTER);
    placeBetween(text.get(), GalleryArt::PLATE, GalleryArt::TITLE);
    plate->addChild(text.get());
  }

  setSpiral();
  bounceTimelineID = addTimeline(createTouchDownTimeline().get());
  setSize(frame->size());
}

void VideoElement::setTitle(const std::string& title) {
  if (!text) return;
  text->setString(title);
  // Without this reset a short title set after a long one would keep the shrunken scale, since the
  // last step acts only on text that is too wide.
  text->scaleX = text->scaleY = 1;
  if (Ref<FontGeneric> font = Text::fontForResource(MenuArt::SMALL_FONT)) {
    text->height = font->fontHeight();
  }
  // The frame is built from a quarter quad, so its full width is twice the quad's. A quad 100 wide
  // gives 180 of room, and a title 240 wide is then scaled to 0.75.
  const float room = kTitleWidthShare * 2 * getQuadSize(kRes, GalleryArt::FRAME_QUARTER).x;
  if (text->width > room) text->setScale(room / text->width);
}

std::string VideoElement::getTitleFromDictionary(const PlistValue& dictionary) {
  const PlistValue& local = dictionary["title_" + currentLocale()];
  if (!local.asString().empty()) return local.asString();
  return dictionary["title_en"].asString();
}

// --- The picture ------------------------------------------------------------------------

void VideoElement::loadImage() {
  if (loader_) return;
  if (std::shared_ptr<const std::string> bytes = getImageData()) {
    loader_ = create<ImageLoader>(std::move(bytes), this);
  } else {
    loader_ = create<ImageLoader>(getImageUrlString(), getImageFilename(), this);
  }
  // The local reference keeps the loader alive through load(): should it finish within the call,
  // loaderFinishedWith clears loader_ while load() is still running.
  Ref<ImageLoader> loading = loader_;
  loading->load();
}

void VideoElement::dropLoader() {
  if (!loader_) return;
  loader_->cancel();
  loader_ = nullptr;
}

Ref<PlatformImage> VideoElement::processData(const std::string& bytes) {
  return thumbnailPicture(bytes, pictureWidth_, pictureHeight_);
}

void VideoElement::loaderFinishedWith(Image* picture) {
  // The loader goes first, so that after a failure loadImage can start a new one. failedLoads_ is
  // not reset by a success, so failures add up over the tile's life; loadImage does not check the
  // count itself, and callers ask mayLoadImage.
  dropLoader();
  if (picture == nullptr) {
    ++failedLoads_;
    return;
  }
  setImage(picture);
}

void VideoElement::setImage(BaseElement* picture) {
  if (picture == nullptr || !content) return;
  if (image) content->removeChild(image.get());
  image = picture;
  // Each axis is stretched on its own, so the picture fills content exactly: 320 by 180 shown in
  // 160 by 100 gets scales of 0.5 and about 0.56. A picture without a size keeps its scale, which
  // avoids a division by zero.
  if (image->width > 0 && image->height > 0) {
    image->scaleX = content->width / image->width;
    image->scaleY = content->height / image->height;
  }
  image->setAnchors(CENTER);
  content->addChild(image.get());
  if (spiral) {
    content->removeChild(spiral.get());
    spiral = nullptr;
  }
}

void VideoElement::setSpiral() {
  if (!content) return;
  if (image) {
    content->removeChild(image.get());
    image = nullptr;
  }
  // A mark that is already turning is kept, so repeated calls don't stack a second one.
  if (spiral) return;
  Ref<Image> mark = Image::createWithResIDQuad(GalleryArt::SPINNER_RES, 0);
  if (!mark) return;
  Ref<Timeline> turn = Timeline::createWithMaxKeyFramesOnTrack(2);
  turn->addKeyFrame(KeyFrame::makeRotation(0, 0, FRAME_TRANSITION_LINEAR));
  turn->addKeyFrame(KeyFrame::makeRotation(1.0f, 360, FRAME_TRANSITION_LINEAR));
  turn->setTimelineLoopType(TIMELINE_REPLAY);
  mark->playTimeline(mark->addTimeline(turn.get()));
  mark->setAnchors(CENTER);
  content->addChild(mark.get());
  spiral = mark.get();
}

// --- Timelines ---------------------------------------------------------------------------

Ref<Timeline> VideoElement::createTouchDownTimeline() {
  Ref<Timeline> bounce = Timeline::createWithMaxKeyFramesOnTrack(5);
  bounce->addKeyFrame(KeyFrame::makeScale(0, 1.0f, 1.0f, FRAME_TRANSITION_IMMEDIATE));
  bounce->addKeyFrame(KeyFrame::makeScale(1.0f / 14, 0.9f, 0.9f, FRAME_TRANSITION_LINEAR));
  bounce->addKeyFrame(KeyFrame::makeScale(2.0f / 21, 1.05f, 1.05f, FRAME_TRANSITION_LINEAR));
  bounce->addKeyFrame(KeyFrame::makeScale(5.0f / 42, 0.97f, 0.97f, FRAME_TRANSITION_LINEAR));
  // Ending at full scale leaves the tile at its normal size once the bounce is over.
  bounce->addKeyFrame(KeyFrame::makeScale(1.0f / 6, 1.0f, 1.0f, FRAME_TRANSITION_LINEAR));
  return bounce;
}

// Each key frame's time counts from the one before it on its track, so the delay only holds the
// clear, small first state. With a delay of 0.2 the fade ends at about 0.37, and the scale at
// about 0.57 after four steps of 1/15 and a last one of 0.1.
void VideoElement::addAppearanceTimeline(float delay) {
  constexpr RGBAColor kClear{0, 0, 0, 0};
  constexpr RGBAColor kWhite{1, 1, 1, 1};
  constexpr float kStep = 1.0f / 15;
  Ref<Timeline> appear = Timeline::createWithMaxKeyFramesOnTrack(kAppearanceKeyFrames);
  appear->addKeyFrame(KeyFrame::makeColor(0, kClear, FRAME_TRANSITION_IMMEDIATE));
  appear->addKeyFrame(KeyFrame::makeColor(delay, kClear, FRAME_TRANSITION_LINEAR));
  appear->addKeyFrame(KeyFrame::makeColor(1.0f / 6, kWhite, FRAME_TRANSITION_LINEAR));
  appear->addKeyFrame(KeyFrame::makeScale(0, 0.1f, 0.1f, FRAME_TRANSITION_IMMEDIATE));
  appear->addKeyFrame(KeyFrame::makeScale(delay, 0.1f, 0.1f, FRAME_TRANSITION_LINEAR));
  appear->addKeyFrame(KeyFrame::makeScale(kStep, 0.465f, 0.465f, FRAME_TRANSITION_EASE_OUT));
  appear->addKeyFrame(KeyFrame::makeScale(kStep, 1.03f, 1.03f, FRAME_TRANSITION_EASE_IN));
  appear->addKeyFrame(KeyFrame::makeScale(kStep, 1.0f, 1.0f, FRAME_TRANSITION_EASE_OUT));
  appear->addKeyFrame(KeyFrame::makeScale(kStep, 0.97f, 0.97f, FRAME_TRANSITION_EASE_IN));
  appear->addKeyFrame(KeyFrame::makeScale(0.1f, 1.0f, 1.0f, FRAME_TRANSITION_EASE_OUT));
  // A second call, perhaps with another delay, replaces the earlier timeline instead of leaving it
  // behind unused.
  if (appearanceTimelineID >= 0) removeTimeline(appearanceTimelineID);
  appearanceTimelineID = addTimeline(appear.get());
}

void VideoElement::playAppearanceTimeline() {
  if (appearanceTimelineID >= 0) playTimeline(appearanceTimelineID);
}

// --- Touches ------------------------------------------------------------------------------

bool VideoElement::isInside(float touchX, float touchY) const {
  // The right and bottom edges count as outside, so tiles that touch don't both claim a point:
  // with drawX 100 and width 50, 149 is in and 150 is out.
  return touchX >= drawX && touchX < drawX + width && touchY >= drawY && touchY < drawY + height;
}

bool VideoElement::onTouchDownXY(float touchX, float touchY) {
  BaseElement::onTouchDownXY(touchX, touchY);
  // touchState is 1 while a press is held, so a second touch down is refused until the first ends
  // or slides off.
  if (touchState != 0 || !isInside(touchX, touchY)) return false;
  playTimeline(bounceTimelineID);
  touchState = 1;
  return true;
}

bool VideoElement::onTouchMoveXY(float touchX, float touchY) {
  BaseElement::onTouchMoveXY(touchX, touchY);
  // A press that has slid off doesn't come back: with touchState at 0, returning to the tile and
  // letting go presses nothing.
  if (touchState != 1) return false;
  if (isInside(touchX, touchY)) return true;
  touchState = 0;  // the press is off; the scroll may take the touch
  return false;
}

bool VideoElement::onTouchUpXY(float touchX, float touchY) {
  BaseElement::onTouchUpXY(touchX, touchY);
  if (touchState != 1) return false;
  touchState = 0;
  if (!isInside(touchX, touchY)) return false;
  Ref<VideoElement> self(this);  // the press may close the screen
  onPressed();
  return true;
}

// Repeating a call with the same value changes nothing. If the badge's image can't be made, isNew
// stays false although true was asked for.
void VideoElement::setNew(bool isNewVideo) {
  if (!isNewVideo) {
    if (badgeNew) removeChild(badgeNew.get());
    badgeNew = nullptr;
    return;
  }
  if (badgeNew) return;
  badgeNew = Image::createWithResIDQuad(kRes, GalleryArt::NEW_BADGE).get();
  if (!badgeNew) return;
  placeBetween(badgeNew.get(), GalleryArt::TILE, GalleryArt::NEW_BADGE);
  addChild(badgeNew.get());
}
