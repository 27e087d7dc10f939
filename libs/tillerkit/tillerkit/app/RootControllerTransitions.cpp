// The root controller's view transitions: capturing the old and new screens
// into textures and drawing the change between them.

#include <algorithm>
#include <array>

#include "platform/gl/ContextExtensions.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/app/RootController.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/Grabber.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/View.h"

namespace {

// The size of the screen textures: the screen's own where the context allows
// it, else the smallest square of 512 or 1024 (twice that on retina screens)
// that holds the screen's height.
TextureSize screenImageSize() {
  if (contextTakesTexturesOfAnySize()) return {REAL_SCREEN_WIDTH, REAL_SCREEN_HEIGHT};
  const int small = IS_RETINA ? 1024 : 512;
  const float side = REAL_SCREEN_HEIGHT > static_cast<float>(small) ? small * 2 : small;
  return {side, side};
}

}  // namespace

void drawTextureAtPoint(Texture2D* texture, int x, int y) {
  if (texture == nullptr) {
    return;
  }
  const GLuint name = texture->getName();
  if (name == Texture2D::kNoName) {
    return;
  }
  const float left = static_cast<float>(x);
  const float top = static_cast<float>(y);
  const auto w = static_cast<float>(texture->contentSize().width);
  const auto h = static_cast<float>(texture->contentSize().height);
  const float s = texture->maxS();
  const float t = texture->maxT();
  const std::array<GLfloat, 8> vertices{left, top + h, left + w, top + h, left, top, left + w, top};
  const std::array<GLfloat, 8> texels{0, 0, s, 0, 0, t, s, t};
  gl().bindTexture(GL_TEXTURE_2D, name);
  gl().vertexPointer(2, GL_FLOAT, 0, vertices.data());
  gl().texCoordPointer(2, GL_FLOAT, 0, texels.data());
  gl().drawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void RootController::setViewTransition(int kind) {
  if (kind < TRANSITION_NONE || kind > TRANSITION_CROSSFADE) {
    reportAssertion("Assert");
  }
  viewTransition_ = kind;
  if (kind == TRANSITION_NONE) {
    releaseScreenImages();
  }
}

// A screen-sized texture in RGB565, made when a capture needs it: the
// captures live only from the old screen's hiding to the transition's end.
Ref<Texture2D> RootController::createScreenImage() {
  const TextureSize size = screenImageSize();
  const TextureSize screen{REAL_SCREEN_WIDTH, REAL_SCREEN_HEIGHT};
  return Texture2D::createDrawingTarget(PIXEL_FORMAT_RGB565, static_cast<int>(size.width),
                                        static_cast<int>(size.height), screen);
}

// The storage is made when the texture first gets its name: the capture
// then only draws into it.
void RootController::prepareScreenImage() {
  if (preparedScreenImages_.size() >= 2) return;
  Ref<Texture2D> image = createScreenImage();
  image->getName();
  preparedScreenImages_.push_back(std::move(image));
}

Ref<Texture2D> RootController::takeScreenImage() {
  if (preparedScreenImages_.empty()) return createScreenImage();
  Ref<Texture2D> image = std::move(preparedScreenImages_.back());
  preparedScreenImages_.pop_back();
  return image;
}

void RootController::releaseScreenImages() {
  prevScreenImage_.reset();
  nextScreenImage_.reset();
  preparedScreenImages_.clear();
}

// The capture is cleared to black first: without a view it stays black, as
// the cleared picture a screen that was never captured shows. Its drawing is
// then finished: the software renderer holds what a batch of its work used
// (the textures it drew into and from) until it takes that batch up again,
// and it takes up the first one finished. Finished here, the capture's batch
// is the next one taken up, and the pictures freed after it (the old
// screen's, the captures at the transition's end) are given back at once,
// not at a later change of drawing target, after the new screen has set up
// its drawing on top of them.
void RootController::captureScreen(View* view, Ref<Texture2D>& texture) {
  if (!texture) {
    texture = takeScreenImage();
  }
  applyLandscape();
  screenGrabber_->grab(texture);
  screenGrabber_->beforeRender(texture);
  if (view != nullptr) {
    view->draw();
  }
  screenGrabber_->afterRender(texture);
  screenGrabber_->letGo();
  gl().finish();
  gl().loadIdentity();
}

void RootController::onControllerViewHide(View* view) {
  previousView_ = view;
  if (viewTransition_ != TRANSITION_NONE && view != nullptr) {
    captureScreen(view, prevScreenImage_);
  }
}

// The new screen is captured as it is shown, before the rest of its
// controller's activation adds to it (a popup comes in after the fade), and
// the transition's clock starts now: the current controller's next delta
// counts from here. An old screen hidden while no kind was set was not
// captured: the transition starts from black.
void RootController::onControllerViewShow(View* /*view*/) {
  if (viewTransition_ == TRANSITION_NONE || previousView_ == nullptr) {
    return;
  }
  Ref<ViewController> controller = currentController_;
  if (!controller) {
    return;
  }
  controller->calculateTimeDelta();
  transitionTime_ = controller->lastTime() + transitionDelay_;
  if (!prevScreenImage_) {
    captureScreen(nullptr, prevScreenImage_);
  }
  Ref<View> shown = controller->activeView();
  captureScreen(shown.get(), nextScreenImage_);
}

void RootController::drawViewTransition() {
  if (currentController_ == nullptr) {
    return;
  }
  const double now = currentController_->lastTime();
  const double d = transitionDelay_;
  const double progress = (d - (transitionTime_ - now)) / d;
  const bool fade =
      viewTransition_ == TRANSITION_FADE_BLACK || viewTransition_ == TRANSITION_FADE_WHITE;
  if (fade && progress >= 0.5) {
    // The fade's second half shows the new screen alone.
    prevScreenImage_.reset();
  }
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
  gl().enable(GL_BLEND);
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl().loadIdentity();  // the captures are in unrotated screen space
  switch (viewTransition_) {
    case TRANSITION_SLIDE_LEFT:
    case TRANSITION_SLIDE_RIGHT:
    case TRANSITION_SLIDE_UP:
    case TRANSITION_SLIDE_DOWN: drawSlide(progress); break;
    case TRANSITION_FADE_BLACK:
    case TRANSITION_FADE_WHITE: drawFade(progress); break;
    case TRANSITION_CROSSFADE: drawCrossfade(progress); break;
    default: break;
  }
  gl().color4f(1, 1, 1, 1);
  applyLandscape();
  gl().disable(GL_TEXTURE_2D);
  gl().disable(GL_BLEND);
}

void RootController::drawSlide(double progress) {
  const bool across =
      viewTransition_ == TRANSITION_SLIDE_LEFT || viewTransition_ == TRANSITION_SLIDE_RIGHT;
  const double distance = across ? REAL_SCREEN_WIDTH : REAL_SCREEN_HEIGHT;
  const int o = static_cast<int>(std::min(distance * progress, distance));
  const int d = static_cast<int>(distance);
  switch (viewTransition_) {
    case TRANSITION_SLIDE_LEFT:
      drawTextureAtPoint(prevScreenImage_, -o, 0);
      drawTextureAtPoint(nextScreenImage_, d - o, 0);
      break;
    case TRANSITION_SLIDE_RIGHT:
      drawTextureAtPoint(prevScreenImage_, o, 0);
      drawTextureAtPoint(nextScreenImage_, o - d, 0);
      break;
    case TRANSITION_SLIDE_UP:
      drawTextureAtPoint(prevScreenImage_, 0, -o);
      drawTextureAtPoint(nextScreenImage_, 0, d - o);
      break;
    default:
      drawTextureAtPoint(prevScreenImage_, 0, o);
      drawTextureAtPoint(nextScreenImage_, 0, o - d);
      break;
  }
}

// Through black or white: the old screen darkens (or brightens) to the full
// veil at the midpoint, then the new one comes out of it. One opaque pass:
// the texture combiner mixes the capture with the veil's colour, given as
// the primary colour with the veil's share in its alpha (INTERPOLATE: colour
// x share + capture x (1 - share)), instead of a veil blended over it.
void RootController::drawFade(double progress) {
  const double t = std::min(progress, 1.0);
  const bool first = t < 0.5;
  const auto share = static_cast<float>(first ? 2 * t : 2 - 2 * t);
  const float c = viewTransition_ == TRANSITION_FADE_WHITE ? 1.0f : 0.0f;
  drawVeiled(first ? prevScreenImage_.get() : nextScreenImage_.get(), c, share, 0);
}

void RootController::drawVeiled(Texture2D* capture, float veil, float share, int x) {
  gl().disable(GL_BLEND);
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PRIMARY_COLOR);
  gl().texEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_TEXTURE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_PRIMARY_COLOR);
  gl().texEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
  gl().texEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
  gl().color4f(veil, veil, veil, share);
  drawTextureAtPoint(capture, x, 0);
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void RootController::prepareFadeDrawing() {
  if (preparedScreenImages_.empty()) return;
  const GLboolean blending = gl().isEnabled(GL_BLEND);
  const GLboolean texturing = gl().isEnabled(GL_TEXTURE_2D);
  GLint bound = 0;
  gl().getIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  gl().pushMatrix();
  gl().loadIdentity();
  gl().enable(GL_TEXTURE_2D);
  drawVeiled(preparedScreenImages_.back().get(), 0, 0, 2 * static_cast<int>(REAL_SCREEN_WIDTH));
  gl().popMatrix();
  gl().color4f(1, 1, 1, 1);
  gl().bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  if (blending) gl().enable(GL_BLEND);
  if (!texturing) gl().disable(GL_TEXTURE_2D);
}

void RootController::prepareCaptureDrawing(View* view) {
  if (preparedScreenImages_.empty() || view == nullptr) return;
  const GLboolean blending = gl().isEnabled(GL_BLEND);
  const GLboolean texturing = gl().isEnabled(GL_TEXTURE_2D);
  gl().pushMatrix();
  captureScreen(view, preparedScreenImages_.back());
  gl().popMatrix();
  if (blending) gl().enable(GL_BLEND);
  if (texturing) gl().enable(GL_TEXTURE_2D);
}

void RootController::drawCrossfade(double progress) {
  const auto t = static_cast<float>(std::min(progress, 1.0));
  gl().color4f(1, 1, 1, 1 - t);
  drawTextureAtPoint(prevScreenImage_, 0, 0);
  gl().color4f(1, 1, 1, t);
  drawTextureAtPoint(nextScreenImage_, 0, 0);
}
