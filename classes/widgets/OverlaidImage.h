#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tillerkit/visual/Image.h"

class Grabber;
class StillLayer;
class Vignette;

// An opaque picture covering the screen (the menus' wallpaper) with pictures
// laid on it and, among its children, an overlay drawn over all of them (the
// turning vignette). Drawn as the element tree draws it, that is layers
// blended over the whole screen each frame. Instead, the picture and the
// children before the overlay are drawn once into a picture of the screen,
// drawn again only when something in them changed and then stood still for
// a frame (or, while what changes covers a small part of the screen, that
// part of it at once, over a small picture kept of the elements that stand
// still there beneath the first that changed: the logo candy's glow is
// drawn over the wallpaper, logo and base read at once), and each frame
// draws that picture through the overlay's fan of triangles, the overlay's
// picture laid over it in the same pass. The children after the overlay
// (the menu's buttons) that stood still since the last frame are kept the
// same way, as a picture laid over the screen
// (StillLayer); those from the first that moves on (the hand showing the
// logo candy) are drawn over it as usual. What comes out is what the
// element tree draws.
//
// Where that cannot be told (an element beneath the overlay that draws from
// state of its own, no overlay, no screen-sized texture), it draws as an
// Image does, keeping only the still children after the overlay; where the
// overlay's fan does not cover the screen, the picture of the screen is
// drawn, then the overlay over it.
class OverlaidImage : public Image {
public:
  explicit OverlaidImage(Texture2D* texture);
  ~OverlaidImage() override;

  // The child drawn over the picture and the children before it. Null draws
  // as an Image.
  void setOverlay(Vignette* child) { overlay_ = child; }
  // The first drawing that would fold the overlay in asks for the screen's
  // picture to be made at the next turn of the timer queue (the next frame,
  // even while a screen transition stops updates), not in the frame that
  // first draws from it: that frame also keeps the children after the
  // overlay, and the driver zeroes a new picture's storage (several
  // milliseconds on a large screen), nor while a screen change holds the
  // captures of both screens.
  void draw() override;
  // A hidden screen keeps no picture: the screen's picture and the kept
  // children (several MiB each on a large screen) go with the view that
  // hides, so that a menu keeps those of the view it shows alone, and a
  // screen change does not hold the old view's beside the new one's. Shown
  // again, it makes them again as at its first showing.
  void hide() override;

  // How many times the picture beneath the overlay has been drawn into its
  // screen picture (for tests).
  int underlayDrawings() const { return underlayDrawings_; }
  // How many times still children after the overlay have been drawn into
  // their picture (for tests).
  int overlyingDrawings() const { return overlyingDrawings_; }
  // Whether the screen's picture has been made (for tests).
  bool holdsUnderlay() const { return underlay_; }
  // Whether a picture of what stands still round a part moving beneath the
  // overlay is kept (for tests).
  bool holdsStillPart() const { return still_; }
  // Whether the still children after the overlay are kept (for tests).
  bool holdsOverlying() const { return overlyingKept_; }

  // The state an element's drawing depends on, in a form compared from one
  // frame to the next.
  struct DrawnState {
    const BaseElement* element = nullptr;
    std::vector<std::uint32_t> values;
    bool operator==(const DrawnState&) const = default;
  };

  // A part of the screen in pixels, rows from the top: from (left, top) up
  // to (right, bottom); empty until a point is added.
  struct ScreenBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;
    static ScreenBox wholeScreen();
    void add(float x, float y);
    void add(const ScreenBox& other);
  };

private:
  int overlayIndex();
  DrawnState ownState();
  bool snapshot(const DrawnState& own, int overlayAt, std::vector<DrawnState>& states);
  void measureBeneath(const std::array<float, 16>& around, int overlayAt,
                      std::vector<ScreenBox>& boxes, std::vector<std::size_t>& sizes);
  bool changedPart(const std::vector<DrawnState>& states, const std::vector<ScreenBox>& boxes,
                   const std::vector<std::size_t>& sizes, std::array<GLint, 4>& part) const;
  void drawUnderlay(int at);
  std::size_t firstChange(const std::vector<DrawnState>& states) const;
  bool stillShows(const std::vector<DrawnState>& states, const std::array<GLint, 4>& part) const;
  std::array<GLint, 4> stillBoxFor(const std::array<GLint, 4>& part) const;
  bool keepStill(const std::array<GLint, 4>& box);
  void layStill();
  void redrawPart(int at, const std::vector<DrawnState>& states,
                  const std::vector<std::size_t>& sizes, const std::array<GLint, 4>& part);
  void drawOverlying(int from, const DrawnState& own);
  void scheduleUnderlayPicture();
  static bool screenChangeHoldsBothScreens();
  bool makeUnderlayPicture();
  void releasePictures();
  bool placeOverlay();
  void drawChilds(int from, int to);

  Vignette* overlay_ = nullptr;  // a child, owned through `childs`
  Ref<Texture2D> underlay_;      // the screen picture of what lies beneath
  Ref<Grabber> grabber_;
  std::vector<float> placed_;            // the overlay's points on the screen
  std::vector<float> texels_;            // and in the screen picture
  std::vector<DrawnState> drawnStates_;  // as the screen picture shows them
  std::vector<DrawnState> lastStates_;   // as the last drawing found them
  std::vector<std::size_t> drawnSizes_;  // how many elements each one's tree holds
  std::vector<ScreenBox> drawnBoxes_;    // where each one's drawing lay
  Ref<Texture2D> still_;                 // the screen's picture round a moving part, without it
  std::array<GLint, 4> stillBox_{};      // where, in GL's window pixels
  std::vector<DrawnState> stillStates_;  // the elements it shows, as it shows them
  Ref<StillLayer> overlying_;            // the still children after the overlay
  std::vector<DrawnState> overlyingStates_;             // as their picture shows them
  std::vector<std::vector<DrawnState>> lastOverlying_;  // child by child, last frame
  std::size_t overlyingChildren_ = 0;                   // how many its picture shows
  std::size_t pendingStill_ = 0;  // the still ones it does not show yet, counted
  int pendingFrames_ = 0;                               // for how many frames they have stood still
  int underlayDrawings_ = 0;
  bool overlyingKept_ = false;  // whether the picture shows overlyingStates_
  int overlyingDrawings_ = 0;
};
