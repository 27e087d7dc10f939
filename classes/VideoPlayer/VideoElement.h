#pragma once

#include <memory>
#include <string>

#include "Videoplayer/ImageLoader.h"
#include "Videoplayer/ImageLoaderDelegate.h"
#include "platform/PlistValue.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

// A tile of the cartoon gallery: a framed card with the picture of a cartoon
// (a dark screen with a busy mark until it comes), a title plate and, for a
// cartoon not yet watched, a "new" badge. A press bounces it and, released on
// it, calls onPressed; it pops in with its appearance timeline. Its picture is
// loaded by an ImageLoader when the gallery asks (loadImage) and dropped
// again (setSpiral). Episode and collection tiles derive from it.
//
// Made in two steps: construct, then build() (which runs the most derived
// addElement). Main thread only, but processData, which runs on the
// loader's download thread and touches no element.
class VideoElement : public BaseElement, public ImageLoaderDelegate {
public:
  // A picture that fails to come is asked for at most this many times.
  static constexpr int kMaxPictureLoads = 3;

  VideoElement();
  ~VideoElement() override;

  // Builds the tile (addElement) and the subclass's parts.
  virtual void build();
  // The tile's children: frame, picture place, title plate, busy mark.
  virtual void addElement();
  // Where the picture comes from: a URL cached under a file name, or bytes
  // in hand; none in the base tile.
  virtual std::string getImageUrlString() { return ""; }
  virtual std::string getImageFilename() { return ""; }
  virtual std::shared_ptr<const std::string> getImageData() { return nullptr; }
  virtual void onPressed() {}

  // Shown on the plate, shrunk to fit 0.9 of the frame's width.
  void setTitle(const std::string& title);
  // "title_" + the current language, else "title_en", else "".
  static std::string getTitleFromDictionary(const PlistValue& dictionary);

  void loadImage();
  bool isLoadingImage() const { return loader_ != nullptr; }
  bool hasImage() const { return image != nullptr; }
  // Whether loadImage may be tried: no load failed kMaxPictureLoads times
  // and no picture came that could not be shown.
  bool mayLoadImage() const { return failedLoads_ < kMaxPictureLoads; }
  void setImage(BaseElement* picture);
  Ref<PlatformImage> processData(const std::string& bytes) override;
  void loaderFinishedWith(Image* picture) override;
  // Back to the busy mark: the picture goes.
  void setSpiral();

  Ref<Timeline> createTouchDownTimeline();
  void addAppearanceTimeline(float delay);
  void playAppearanceTimeline();

  bool onTouchDownXY(float touchX, float touchY) override;
  bool onTouchMoveXY(float touchX, float touchY) override;
  bool onTouchUpXY(float touchX, float touchY) override;

  void setNew(bool isNew);
  bool isNew() const { return badgeNew != nullptr; }

  Ref<BaseElement> frame;
  Ref<BaseElement> content;
  Ref<BaseElement> plate;
  Ref<Text> text;
  Ref<BaseElement> spiral;
  Ref<BaseElement> badgeNew;
  Ref<BaseElement> image;
  int bounceTimelineID = -1;
  int appearanceTimelineID = -1;
  int touchState = 0;

protected:
  // Centred on its parent's centre, moved by the offset between the centres
  // of two quads of the gallery's picture.
  static void placeBetween(BaseElement* element, int fromQuad, int toQuad);

private:
  bool isInside(float touchX, float touchY) const;
  void dropLoader();

  Ref<ImageLoader> loader_;
  // The picture's size in pixels, read once on the main thread.
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  int failedLoads_ = 0;
};
