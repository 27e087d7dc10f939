#include "classes/widgets/OverlaidImage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "classes/widgets/CutImage.h"
#include "classes/widgets/DrawnState.h"
#include "classes/widgets/StillLayer.h"
#include "classes/widgets/Vignette.h"
#include "platform/TimerQueue.h"
#include "platform/gl/ContextExtensions.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/RootController.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/support/Grabber.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/HBox.h"
#include "tillerkit/visual/TouchImage.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/font/Text.h"

namespace {

using ScreenBox = OverlaidImage::ScreenBox;

constexpr RGBAColor kWhite{1, 1, 1, 1};
// Pixels drawn again round a part that changed: what linear filtering of a
// picture on its edge reaches.
constexpr float kFilterReach = 2;
// A part beneath the overlay that changed is drawn again into the screen's
// picture while it moves when it covers no more of the screen than this;
// more is drawn as it is until it stands still.
constexpr float kLargestMovingPart = 0.25f;
constexpr const char* kMakeUnderlay = "makeUnderlayPicture";
// Frames more children above the overlay must stand still before the
// picture of the still ones is made again to take them in.
constexpr int kFramesBeforeKeepingMore = 60;

// The elements whose drawing depends on nothing but the fields written below.
bool drawsFromItsFields(const BaseElement& element) {
  const std::type_info& type = typeid(element);
  return type == typeid(BaseElement) || type == typeid(Image) || type == typeid(CutImage) ||
         type == typeid(TouchImage) || type == typeid(OverlaidImage) ||
         type == typeid(GenericButton) || type == typeid(VBox) || type == typeid(HBox) ||
         type == typeid(Text);
}

// The drawing state of the element and everything it draws, appended. False
// when one of them draws from state of its own, or, for a still layer, when
// one of them sets a blending of its own (the layer keeps what elements
// blending over what lies beneath add to it).
bool writeTree(BaseElement& root, std::vector<OverlaidImage::DrawnState>& states, bool layered) {
  std::vector<BaseElement*> pending{&root};
  while (!pending.empty()) {
    BaseElement* element = pending.back();
    pending.pop_back();
    if (!drawsFromItsFields(*element)) return false;
    if (layered && element->blendingMode != BLENDING_UNCHANGED) return false;
    OverlaidImage::DrawnState state{element, {}};
    writeElementState(*element, state.values);
    states.push_back(std::move(state));
    if (!element->visible) continue;
    for (int i = element->childsCount() - 1; i >= 0; --i) {
      if (BaseElement* child = element->getChild(i)) pending.push_back(child);
    }
  }
  return true;
}

// The part of the screen an element's own drawing covers, by the matrix it
// draws with: the quad of its texture, or nothing for the elements that
// draw none; the whole screen where that is not known.
ScreenBox ownBox(BaseElement& e) {
  const std::type_info& type = typeid(e);
  if (type == typeid(BaseElement) || type == typeid(GenericButton) || type == typeid(VBox) ||
      type == typeid(HBox)) {
    return {};
  }
  const auto* image = dynamic_cast<const Image*>(&e);
  const bool quad =
      (type == typeid(Image) || type == typeid(TouchImage) || type == typeid(CutImage)) &&
      image->texture && image->quadToDraw >= 0 && image->quadToDraw < image->texture->quadsCount;
  if (!quad) return ScreenBox::wholeScreen();
  const auto q = static_cast<size_t>(image->quadToDraw);
  const Rectangle& rect = image->texture->quadRects[q];
  const Vector offset = image->restoreCutTransparency ? image->texture->quadOffsets[q] : Vector{};
  const float left = std::min(e.drawX, e.drawX + offset.x);
  const float top = std::min(e.drawY, e.drawY + offset.y);
  const float right = std::max(e.drawX + e.width, e.drawX + offset.x + rect.w);
  const float bottom = std::max(e.drawY + e.height, e.drawY + offset.y + rect.h);
  std::array<GLfloat, 16> m{};
  gl().getFloatv(GL_MODELVIEW_MATRIX, m.data());
  ScreenBox box;
  for (const Vector p :
       {Vector{left, top}, Vector{right, top}, Vector{left, bottom}, Vector{right, bottom}}) {
    box.add(m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]);
  }
  return box;
}

// Each element's box, in the order writeTree writes their states, with the
// number of elements in its tree: the tree is walked as its drawing walks
// it, each element's transformations applied as its drawing applies them,
// and nothing drawn.
void measureTree(BaseElement& e, std::vector<ScreenBox>& boxes, std::vector<size_t>& sizes) {
  const size_t at = boxes.size();
  boxes.emplace_back();
  sizes.push_back(1);
  if (!e.visible) return;
  e.preDraw();
  boxes[at] = ownBox(e);
  if (!e.passTransformationsToChilds) restoreTransformations(&e);
  if (!e.passColorToChilds) restoreColor(&e);
  for (int i = 0; i < e.childsCount(); ++i) {
    if (BaseElement* child = e.getChild(i)) measureTree(*child, boxes, sizes);
  }
  if (e.passTransformationsToChilds) restoreTransformations(&e);
  if (e.passColorToChilds) restoreColor(&e);
  sizes[at] = boxes.size() - at;
}

// The 2D part of a column-major GL matrix, inverted: (a, b, c, d, tx, ty)
// with x' = a x + c y + tx, y' = b x + d y + ty. False when singular.
bool invert(const std::array<GLfloat, 16>& m, std::array<float, 6>& inverse) {
  const float det = m[0] * m[5] - m[4] * m[1];
  if (det == 0) return false;
  const float a = m[5] / det;
  const float b = -m[1] / det;
  const float c = -m[4] / det;
  const float d = m[0] / det;
  inverse = {a, b, c, d, -(a * m[12] + c * m[13]), -(b * m[12] + d * m[13])};
  return true;
}

// Whether box `outer` holds box `inner` (x, y, width, height).
bool holds(const std::array<GLint, 4>& outer, const std::array<GLint, 4>& inner) {
  return inner[0] >= outer[0] && inner[1] >= outer[1] &&
         inner[0] + inner[2] <= outer[0] + outer[2] && inner[1] + inner[3] <= outer[1] + outer[3];
}

// The elements whose drawing is their own picture, if any, then their
// children's: a walk of the tree can draw some of them and only place the
// others.
bool drawsPlainly(const BaseElement& element) {
  const std::type_info& type = typeid(element);
  return type == typeid(BaseElement) || type == typeid(Image) || type == typeid(CutImage) ||
         type == typeid(TouchImage);
}

// Draws the elements of the tree whose places in the order of drawing
// (`index` is the root's, moved past the tree) lie from `from` up to `to`;
// the others only place and tint their children. `sizes` holds each
// element's number of elements in its tree.
void drawRange(BaseElement& e, const std::vector<std::size_t>& sizes, std::size_t& index,
               std::size_t from, std::size_t to) {
  const std::size_t at = index;
  index += sizes[at];
  if (at >= to || !e.visible) return;
  Ref<BaseElement> hold(&e);
  if (at >= from && at + sizes[at] <= to) {
    e.draw();
    return;
  }
  e.preDraw();
  Image* image = at >= from ? dynamic_cast<Image*>(&e) : nullptr;
  if (image && !(e.color == RGBAColor{0, 0, 0, 0})) image->drawPicture();
  if (!e.passTransformationsToChilds) restoreTransformations(&e);
  if (!e.passColorToChilds) restoreColor(&e);
  std::size_t child = at + 1;
  for (int i = 0; i < e.childsCount(); ++i) {
    if (BaseElement* c = e.getChild(i)) drawRange(*c, sizes, child, from, to);
  }
  if (e.passTransformationsToChilds) restoreTransformations(&e);
  if (e.passColorToChilds) restoreColor(&e);
}

}  // namespace

OverlaidImage::OverlaidImage(Texture2D* texture) : Image(texture) {}

OverlaidImage::~OverlaidImage() { TimerQueue::shared().cancelAll(this); }

OverlaidImage::ScreenBox OverlaidImage::ScreenBox::wholeScreen() {
  return {0, 0, REAL_SCREEN_WIDTH, REAL_SCREEN_HEIGHT, false};
}

void OverlaidImage::ScreenBox::add(float x, float y) {
  if (empty) {
    *this = {x, y, x, y, false};
    return;
  }
  left = std::min(left, x);
  top = std::min(top, y);
  right = std::max(right, x);
  bottom = std::max(bottom, y);
}

void OverlaidImage::ScreenBox::add(const ScreenBox& other) {
  if (other.empty) return;
  add(other.left, other.top);
  add(other.right, other.bottom);
}

int OverlaidImage::overlayIndex() {
  if (overlay_ == nullptr) return -1;
  const int n = childsCount();
  for (int i = 0; i < n; ++i) {
    if (getChild(i) == overlay_) return i;
  }
  return -1;
}

// Where and how this element draws: the matrix and colour it is drawn
// with, and its fields.
OverlaidImage::DrawnState OverlaidImage::ownState() {
  DrawnState own{this, {}};
  writeDrawingContext(own.values);
  own.values.push_back(std::bit_cast<std::uint32_t>(drawX));
  own.values.push_back(std::bit_cast<std::uint32_t>(drawY));
  writeElementState(*this, own.values);
  return own;
}

// The drawing state beneath the overlay: this element's own and every
// element of the children before the overlay. False when one of them draws
// from state of its own.
bool OverlaidImage::snapshot(const DrawnState& own, int overlayAt,
                             std::vector<DrawnState>& states) {
  states.push_back(own);
  for (int i = 0; i < overlayAt; ++i) {
    BaseElement* child = getChild(i);
    if (child != nullptr && !writeTree(*child, states, false)) return false;
  }
  return true;
}

// Where each element beneath the overlay draws (this element's own drawing
// taken as the whole screen), in the order of their states. `around` is the
// matrix this element is drawn in, which its children are drawn in when it
// does not pass its transformations on.
void OverlaidImage::measureBeneath(const std::array<float, 16>& around, int overlayAt,
                                   std::vector<ScreenBox>& boxes, std::vector<std::size_t>& sizes) {
  std::array<GLfloat, 4> colour{};
  gl().getFloatv(GL_CURRENT_COLOR, colour.data());
  std::array<GLint, 2> blending{};
  gl().getIntegerv(GL_BLEND_SRC, &blending[0]);
  gl().getIntegerv(GL_BLEND_DST, &blending[1]);
  gl().pushMatrix();
  if (!passTransformationsToChilds) gl().loadMatrixf(around.data());
  boxes.push_back(ScreenBox::wholeScreen());
  sizes.push_back(1);
  for (int i = 0; i < overlayAt; ++i) {
    if (BaseElement* child = getChild(i)) measureTree(*child, boxes, sizes);
  }
  gl().popMatrix();
  gl().color4f(colour[0], colour[1], colour[2], colour[3]);
  gl().blendFunc(static_cast<GLenum>(blending[0]), static_cast<GLenum>(blending[1]));
}

// The part of the screen's picture to draw again for what changed beneath
// the overlay since it was drawn: the old and new places of every element in
// the tree of one whose state changed, in GL's window pixels (x, y from the
// bottom, width, height). False where the same elements are not there, or
// the part is too large to be worth drawing while things move.
bool OverlaidImage::changedPart(const std::vector<DrawnState>& states,
                                const std::vector<ScreenBox>& boxes,
                                const std::vector<std::size_t>& sizes,
                                std::array<GLint, 4>& part) const {
  const size_t n = states.size();
  if (drawnStates_.size() != n || drawnBoxes_.size() != n || boxes.size() != n ||
      drawnSizes_ != sizes) {
    return false;
  }
  ScreenBox changed;
  for (size_t i = 0; i < n; ++i) {
    if (states[i].element != drawnStates_[i].element) return false;
    if (states[i] == drawnStates_[i]) continue;
    for (size_t j = i; j < i + sizes[i]; ++j) {
      changed.add(boxes[j]);
      changed.add(drawnBoxes_[j]);
    }
  }
  if (changed.empty) {
    part = {0, 0, 0, 0};  // nothing shown has changed
    return true;
  }
  const float w = REAL_SCREEN_WIDTH;
  const float h = REAL_SCREEN_HEIGHT;
  const float left = std::clamp(std::floor(changed.left - kFilterReach), 0.0f, w);
  const float right = std::clamp(std::ceil(changed.right + kFilterReach), 0.0f, w);
  const float top = std::clamp(std::floor(changed.top - kFilterReach), 0.0f, h);
  const float bottom = std::clamp(std::ceil(changed.bottom + kFilterReach), 0.0f, h);
  if ((right - left) * (bottom - top) > kLargestMovingPart * w * h) return false;
  part = {static_cast<GLint>(left), static_cast<GLint>(h - bottom),
          static_cast<GLint>(right - left), static_cast<GLint>(bottom - top)};
  return true;
}

// A screen-sized picture, made at the first need: 16 bits a pixel (5, 6 and
// 5 to red, green and blue), half the memory of 32, which the menus'
// pictures (themselves 16 bits a pixel) lose nothing visible to.
void OverlaidImage::hide() {
  releasePictures();
  Image::hide();
}

// Back to the state of a new element: nothing kept, nothing drawn, so that
// the next drawing draws as the first did.
void OverlaidImage::releasePictures() {
  TimerQueue::shared().cancel(this, kMakeUnderlay);
  underlay_ = nullptr;
  drawnStates_.clear();
  lastStates_.clear();
  drawnSizes_.clear();
  drawnBoxes_.clear();
  still_ = nullptr;
  stillStates_.clear();
  overlying_ = nullptr;
  overlyingStates_.clear();
  lastOverlying_.clear();
  overlyingKept_ = false;
  overlyingChildren_ = 0;
  pendingStill_ = 0;
  pendingFrames_ = 0;
}

void OverlaidImage::scheduleUnderlayPicture() {
  TimerQueue::shared().schedule(this, kMakeUnderlay, 0, [this] {
    if (screenChangeHoldsBothScreens()) {
      scheduleUnderlayPicture();
    } else {
      makeUnderlayPicture();
    }
  });
}

// While a screen change holds the old screen's capture beside the new
// one's, the screen's picture would be a third screen-sized texture in the
// frames that hold the most. A fade lets the old capture go halfway, where
// the picture is made, still before the change ends; the screen is drawn
// from the captures until then.
bool OverlaidImage::screenChangeHoldsBothScreens() {
  const RootController* root = Application::sharedRootController();
  return root != nullptr && root->isTransitionRunning() && root->heldScreenImages() >= 2;
}

bool OverlaidImage::makeUnderlayPicture() {
  if (underlay_) return true;
  if (!contextTakesTexturesOfAnySize()) return false;
  const auto w = static_cast<int>(REAL_SCREEN_WIDTH);
  const auto h = static_cast<int>(REAL_SCREEN_HEIGHT);
  underlay_ = Texture2D::createDrawingTarget(PIXEL_FORMAT_RGB565, w, h,
                                             TextureSize{REAL_SCREEN_WIDTH, REAL_SCREEN_HEIGHT});
  // Drawn pixel for pixel: the nearest pixel is the one linear filtering
  // would give, read at a fraction of the cost.
  underlay_->setTexParams({GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
  if (!grabber_) grabber_ = ::create<Grabber>();
  return underlay_ && underlay_->getName() != Texture2D::kNoName;
}

void OverlaidImage::drawChilds(int from, int to) {
  for (int i = from; i < to; ++i) {
    BaseElement* child = getChild(i);
    if (child != nullptr && child->visible) {
      Ref<BaseElement> hold(child);
      child->draw();
    }
  }
}

// The overlay's points on the screen, by the matrix it draws with, and in
// the screen's picture (whose rows run from the bottom up). False where
// its fan of triangles leaves a corner of the screen uncovered.
bool OverlaidImage::placeOverlay() {
  overlay_->preDraw();
  std::array<GLfloat, 16> m{};
  gl().getFloatv(GL_MODELVIEW_MATRIX, m.data());
  restoreTransformations(overlay_);
  restoreColor(overlay_);
  const float cx = overlay_->drawX + overlay_->width / 2;
  const float cy = overlay_->drawY + overlay_->height / 2;
  const Vignette::Fan& fan = overlay_->fan();
  std::array<float, 6> inverse{};
  if (!invert(m, inverse)) return false;
  const float w = REAL_SCREEN_WIDTH;
  const float h = REAL_SCREEN_HEIGHT;
  for (const Vector corner : {Vector{0, 0}, Vector{w, 0}, Vector{0, h}, Vector{w, h}}) {
    const float x = inverse[0] * corner.x + inverse[2] * corner.y + inverse[4] - cx;
    const float y = inverse[1] * corner.x + inverse[3] * corner.y + inverse[5] - cy;
    if (std::hypot(x, y) > fan.reach) return false;
  }
  const size_t n = fan.vertices.size();
  placed_.resize(n);
  texels_.resize(n);
  const float s = underlay_->maxS() / w;
  const float t = underlay_->maxT() / h;
  for (size_t i = 0; i < n; i += 2) {
    const float x = cx + fan.vertices[i];
    const float y = cy + fan.vertices[i + 1];
    placed_[i] = m[0] * x + m[4] * y + m[12];
    placed_[i + 1] = m[1] * x + m[5] * y + m[13];
    texels_[i] = placed_[i] * s;
    texels_[i + 1] = (h - placed_[i + 1]) * t;
  }
  return true;
}

// The children from `from` on: those that stood still since the last frame,
// up to the first that moved, are laid over the screen from their picture,
// the others drawn as they are. The picture is made again when a child it
// shows has changed; it takes in more children only once they have stood
// still for a while, so that a part that stops for a moment (a pointing
// hand between its strokes) is not kept and then let go again, each making
// of the picture being a long frame.
void OverlaidImage::drawOverlying(int from, const DrawnState& own) {
  const int n = childsCount();
  std::vector<std::vector<DrawnState>> now;
  for (int i = from; i < n; ++i) {
    std::vector<DrawnState> tree;
    BaseElement* child = getChild(i);
    if (child != nullptr && !writeTree(*child, tree, true)) break;
    now.push_back(std::move(tree));
  }
  size_t still = 0;
  while (still < now.size() && still < lastOverlying_.size() &&
         now[still] == lastOverlying_[still]) {
    ++still;
  }
  std::vector<DrawnState> kept{own};
  size_t shownLength = 0;  // of `kept`, the states the picture may show
  for (size_t i = 0; i < still; ++i) {
    kept.insert(kept.end(), now[i].begin(), now[i].end());
    if (i + 1 == overlyingChildren_) shownLength = kept.size();
  }
  lastOverlying_ = std::move(now);
  size_t shown = overlyingChildren_;
  bool laid = overlyingKept_ && shownLength == overlyingStates_.size() &&
              std::equal(overlyingStates_.begin(), overlyingStates_.end(), kept.begin());
  if (still > 0 && kept != overlyingStates_) {
    // The still children are those unchanged since the last frame: as many
    // as then, they are the same ones.
    pendingFrames_ = still == pendingStill_ ? pendingFrames_ + 1 : 1;
    pendingStill_ = still;
    if (!laid || pendingFrames_ >= kFramesBeforeKeepingMore) {
      if (!overlying_) overlying_ = ::create<StillLayer>();
      const int stillEnd = from + static_cast<int>(still);
      overlyingKept_ = overlying_->make([&] { drawChilds(from, stillEnd); });
      overlyingStates_ = std::move(kept);
      overlyingChildren_ = still;
      if (overlyingKept_) ++overlyingDrawings_;
      shown = still;
      laid = overlyingKept_;
    }
  } else {
    pendingStill_ = 0;
    pendingFrames_ = 0;
  }
  if (laid) overlying_->draw();
  drawChilds(laid ? from + static_cast<int>(shown) : from, n);
}

void OverlaidImage::draw() {
  std::array<GLfloat, 16> around{};
  gl().getFloatv(GL_MODELVIEW_MATRIX, around.data());
  preDraw();
  const int at = overlayIndex();
  std::array<GLfloat, 4> colour{};
  gl().getFloatv(GL_CURRENT_COLOR, colour.data());
  // Drawn into the whole screen (not into a pixel to lay the view out).
  std::array<GLint, 4> viewport{};
  gl().getIntegerv(GL_VIEWPORT, viewport.data());
  const std::array<GLint, 4> screen{0, 0, static_cast<GLint>(REAL_SCREEN_WIDTH),
                                    static_cast<GLint>(REAL_SCREEN_HEIGHT)};
  const bool onScreen =
      at >= 0 && colour == std::array<GLfloat, 4>{1, 1, 1, 1} && viewport == screen;
  if (!onScreen) {
    drawPicture();
    postDraw();
    return;
  }
  const DrawnState own = ownState();
  std::vector<DrawnState> states;
  const bool foldable = overlay_->visible && overlay_->color == kWhite &&
                        overlay_->childsCount() == 0 && snapshot(own, at, states);
  // The whole picture of the screen is made again only once what lies
  // beneath has stood still for a frame, and the frame that first shows the
  // screen does not make it as well. While a small part moves (the logo
  // candy's bounce, its glow), that part of the picture is drawn again.
  const bool redraw = foldable && states != drawnStates_;
  const bool steady = !redraw || states == lastStates_;
  if (foldable) lastStates_ = states;
  if (foldable && !underlay_) {
    TimerQueue::shared().cancel(this, kMakeUnderlay);
    scheduleUnderlayPicture();
  }
  std::vector<ScreenBox> boxes;
  std::vector<std::size_t> sizes;
  if (redraw) measureBeneath(around, at, boxes, sizes);
  std::array<GLint, 4> part{};
  const bool partly = !steady && underlay_ && changedPart(states, boxes, sizes, part);
  const bool folded = foldable && (steady || partly) && makeUnderlayPicture();
  // A part that changed is drawn over a picture of what stands still there.
  const bool inPart = folded && redraw && partly && part[2] > 0 && part[3] > 0;
  if (inPart) {
    redrawPart(at, states, sizes, part);
  } else {
    if (!folded || redraw) {
      if (folded) {
        if (partly) {
          gl().enable(GL_SCISSOR_TEST);
          gl().scissor(part[0], part[1], part[2], part[3]);
        }
        grabber_->grab(underlay_.get());
        grabber_->beforeRender(underlay_.get());
      }
      drawPicture();
    }
    if (!passTransformationsToChilds) restoreTransformations(this);
    if (!passColorToChilds) restoreColor(this);
  }
  if (!folded) {
    drawChilds(0, at + 1);
  } else {
    if (redraw && !inPart) {
      drawChilds(0, at);
      grabber_->afterRender(underlay_.get());
      grabber_->letGo();
      if (partly) gl().disable(GL_SCISSOR_TEST);
    }
    if (redraw) {
      drawnStates_ = std::move(states);
      drawnBoxes_ = std::move(boxes);
      drawnSizes_ = std::move(sizes);
      ++underlayDrawings_;
    }
    drawUnderlay(at);
  }
  drawOverlying(at + 1, own);
  if (passTransformationsToChilds) restoreTransformations(this);
  if (passColorToChilds) restoreColor(this);
}

// The screen's picture through the overlay's fan, the overlay's picture laid
// over it, or, where the fan does not cover the screen, the screen's picture,
// then the overlay over it.
void OverlaidImage::drawUnderlay(int at) {
  const bool placed = placeOverlay();
  gl().pushMatrix();
  gl().loadIdentity();
  if (placed) {
    const Vignette::Fan& fan = overlay_->fan();
    drawImageUnderImage(underlay_->getName(), overlay_->picture()->getName(), placed_.data(),
                        texels_.data(), fan.texels.data(), fan.triangles.data(),
                        static_cast<int>(fan.triangles.size()));
  } else {
    const float s = underlay_->maxS();
    const float t = underlay_->maxT();
    drawImage(underlay_->getName(), Quad2D{0, t, s, t, 0, 0, s, 0}, 0, 0, REAL_SCREEN_WIDTH,
              REAL_SCREEN_HEIGHT);
  }
  gl().popMatrix();
  if (!placed) drawChilds(at, at + 1);
}

// The first element, in the order of drawing, that changed since the
// screen's picture was drawn.
std::size_t OverlaidImage::firstChange(const std::vector<DrawnState>& states) const {
  std::size_t i = 0;
  while (i < states.size() && i < drawnStates_.size() && states[i] == drawnStates_[i]) ++i;
  return i;
}

// Whether the picture round a moving part shows what lies beneath the part
// now: the elements it shows are unchanged, and the part lies within it.
bool OverlaidImage::stillShows(const std::vector<DrawnState>& states,
                               const std::array<GLint, 4>& part) const {
  const std::size_t n = stillStates_.size();
  return still_ && n > 0 && n <= states.size() &&
         std::equal(stillStates_.begin(), stillStates_.end(), states.begin()) &&
         holds(stillBox_, part);
}

// Room for the part to grow (a glow swelling as it fades in, a bounce): the
// part and the box kept before, with a quarter of their size on each side.
std::array<GLint, 4> OverlaidImage::stillBoxFor(const std::array<GLint, 4>& part) const {
  if (still_ && holds(stillBox_, part)) return stillBox_;
  GLint left = part[0], bottom = part[1];
  GLint right = part[0] + part[2], top = part[1] + part[3];
  if (still_) {
    left = std::min(left, stillBox_[0]);
    bottom = std::min(bottom, stillBox_[1]);
    right = std::max(right, stillBox_[0] + stillBox_[2]);
    top = std::max(top, stillBox_[1] + stillBox_[3]);
  }
  const GLint dx = (right - left) / 4;
  const GLint dy = (top - bottom) / 4;
  left = std::max(left - dx, 0);
  bottom = std::max(bottom - dy, 0);
  right = std::min(right + dx, static_cast<GLint>(REAL_SCREEN_WIDTH));
  top = std::min(top + dy, static_cast<GLint>(REAL_SCREEN_HEIGHT));
  return {left, bottom, right - left, top - bottom};
}

// A picture of the box's size, 16 bits a pixel as the screen's picture.
bool OverlaidImage::keepStill(const std::array<GLint, 4>& box) {
  if (!still_ || box[2] != stillBox_[2] || box[3] != stillBox_[3]) {
    still_ = Texture2D::createDrawingTarget(
        PIXEL_FORMAT_RGB565, box[2], box[3],
        TextureSize{static_cast<double>(box[2]), static_cast<double>(box[3])});
    if (still_) still_->setTexParams({GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
  }
  stillBox_ = box;
  stillStates_.clear();
  if (still_ && still_->getName() != Texture2D::kNoName) return true;
  still_ = nullptr;
  return false;
}

// Opaque, texel for pixel, in white.
void OverlaidImage::layStill() {
  std::array<GLfloat, 4> colour{};
  gl().getFloatv(GL_CURRENT_COLOR, colour.data());
  const bool blended = gl().isEnabled(GL_BLEND) != 0;
  gl().disable(GL_BLEND);
  gl().color4f(1, 1, 1, 1);
  gl().pushMatrix();
  gl().loadIdentity();
  const float s = still_->maxS();
  const float t = still_->maxT();
  const float top = REAL_SCREEN_HEIGHT - static_cast<float>(stillBox_[1] + stillBox_[3]);
  drawImage(still_->getName(), Quad2D{0, t, s, t, 0, 0, s, 0}, static_cast<float>(stillBox_[0]),
            top, static_cast<float>(stillBox_[2]), static_cast<float>(stillBox_[3]));
  gl().popMatrix();
  gl().color4f(colour[0], colour[1], colour[2], colour[3]);
  if (blended) gl().enable(GL_BLEND);
}

// The part of the screen's picture where something moves beneath the
// overlay, drawn again: the elements before the first that changed stand
// still, so a picture of them round the part is kept at the first such
// drawing, and later ones lay it and draw only the elements from there on.
// Called with this element's transformations applied; leaves them as
// draw() does after its own picture.
void OverlaidImage::redrawPart(int at, const std::vector<DrawnState>& states,
                               const std::vector<std::size_t>& sizes,
                               const std::array<GLint, 4>& part) {
  const bool shown = stillShows(states, part);
  std::size_t keepTo = shown ? 0 : firstChange(states);
  const auto stillOnes = states.begin() + static_cast<std::ptrdiff_t>(keepTo);
  if (keepTo > 0 && !std::all_of(states.begin() + 1, stillOnes,
                                 [](const DrawnState& d) { return drawsPlainly(*d.element); })) {
    keepTo = 0;
  }
  std::array<GLint, 4> box = keepTo > 0 ? stillBoxFor(part) : part;
  if (keepTo > 0 && !keepStill(box)) {
    keepTo = 0;
    box = part;
  }
  gl().enable(GL_SCISSOR_TEST);
  gl().scissor(box[0], box[1], box[2], box[3]);
  grabber_->grab(underlay_.get());
  grabber_->beforeRender(underlay_.get());
  std::size_t from = 0;
  if (shown) {
    layStill();
    from = stillStates_.size();
  } else {
    drawPicture();
  }
  if (!passTransformationsToChilds) restoreTransformations(this);
  if (!passColorToChilds) restoreColor(this);
  const auto walk = [&](std::size_t first, std::size_t last) {
    std::size_t index = 1;
    for (int i = 0; i < at; ++i) {
      if (BaseElement* child = getChild(i)) drawRange(*child, sizes, index, first, last);
    }
  };
  if (keepTo > 0) {
    walk(1, keepTo);
    gl().bindTexture(GL_TEXTURE_2D, still_->getName());
    gl().copyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, box[0], box[1], box[2], box[3]);
    stillStates_.assign(states.begin(), stillOnes);
    from = keepTo;
  }
  walk(std::max<std::size_t>(from, 1), states.size());
  grabber_->afterRender(underlay_.get());
  grabber_->letGo();
  gl().disable(GL_SCISSOR_TEST);
}
