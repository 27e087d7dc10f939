/*
 * Sets up the OpenGL ES surface, presents finished frames on it and turns the window's finger
 * slots into touch events. show() makes the context current and rebuilds the framebuffer.
 * swapBuffers() presents each frame and rebuilds it again when the window switches between direct
 * and layer drawing. A touch arrives in device pixels, is converted to points, is recorded by slot
 * in touches_, and is then offered to the overlay before the touch delegate. The overlay and the
 * delegate are held as plain pointers, so their owners must clear them in time.
 */
#include "tillerkit/app/GLCanvas.h"

#include <GLES/glext.h>

#include <cstdio>

#include "platform/Window.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/font/FontGeneric.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// Where the meter's text is placed.
constexpr float kFPSX = 5;
constexpr float kFPSY = 60;

}  // namespace

GLCanvas::GLCanvas(Window* window, Rectangle frame) : context_(window), frame_(frame) {
  // Without a window the object still exists: show() and swapBuffers() return at once, and the
  // scales used below fall back to 1.
  if (context_ == nullptr) {
    reportAssertion("Assert");
    return;
  }
  context_->makeCurrent();
}

GLCanvas::~GLCanvas() {
  fpsText_.reset();
  fpsFont_.reset();
  // hide() goes on to GL calls even without a context, so it is skipped here when there is none.
  if (context_ != nullptr) {
    hide();
  }
}

// --- Surface -----------------------------------------------------------------------

void GLCanvas::show() {
  if (context_ == nullptr) {
    return;
  }
  context_->makeCurrent();
  destroyFramebuffer();
  createFramebuffer();
}

void GLCanvas::hide() {
  if (context_ != nullptr) {
    context_->makeCurrent();
  }
  destroyFramebuffer();
}

// The window's own framebuffer where the window shows the picture as drawn,
// else one of ours over the window's layer.
bool GLCanvas::createFramebuffer() {
  // The choice is remembered so that swapBuffers() can notice when the window changes its mind.
  // Run destroyFramebuffer() first: viewFramebuffer_ must be 0 here, since 0 is what gets bound
  // when drawing straight into the window.
  intoWindow_ = context_ != nullptr && context_->drawsIntoWindow();
  if (!intoWindow_) {
    gl().genFramebuffersOES(1, &viewFramebuffer_);
  }
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, viewFramebuffer_);
  if (context_ != nullptr) {
    if (!intoWindow_) {
      context_->attachLayer();
    }
    backingWidth_ = context_->device().width;
    backingHeight_ = context_->device().height;
  }
  // The check applies to the framebuffer bound above, so binding and attaching the layer have to
  // come first.
  if (gl().checkFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES) {
    return false;
  }
  setDefaultProjection();
  gl().enableClientState(GL_VERTEX_ARRAY);
  gl().enableClientState(GL_TEXTURE_COORD_ARRAY);
  return true;
}

void GLCanvas::setDefaultProjection() {
  const float screenScale = context_ != nullptr ? context_->device().scale : 1.0f;
  // Drawing units per device pixel. On a 640-pixel-wide screen of scale 2, a content scale of 2
  // gives 1 and a projection 640 units wide; a content scale of 1 gives 0.5 and 320 units.
  const float units = contentScaleFactor_ / screenScale;
  gl().viewport(0, 0, backingWidth_, backingHeight_);
  gl().matrixMode(GL_PROJECTION);
  gl().loadIdentity();
  // Bottom is the full height and top is 0, which makes y grow downwards.
  gl().orthof(0, static_cast<float>(backingWidth_) * units,
              static_cast<float>(backingHeight_) * units, 0, -1, 1);
  gl().matrixMode(GL_MODELVIEW);
}

void GLCanvas::destroyFramebuffer() {
  gl().disableClientState(GL_VERTEX_ARRAY);
  gl().disableClientState(GL_TEXTURE_COORD_ARRAY);
  // Zeroing each name after deletion makes a repeated call harmless. The window's own framebuffer
  // has the name 0 and is therefore never deleted.
  if (viewFramebuffer_ != 0) {
    gl().deleteFramebuffersOES(1, &viewFramebuffer_);
    viewFramebuffer_ = 0;
  }
  if (depthRenderbuffer_ != 0) {
    gl().deleteRenderbuffersOES(1, &depthRenderbuffer_);
    depthRenderbuffer_ = 0;
  }
}

void GLCanvas::swapBuffers() {
  if (context_ == nullptr) {
    return;
  }
  context_->makeCurrent();
  // The overlay draws after the frame's own content and before presentation, so it ends up on top
  // of the same frame.
  if (overlay_ != nullptr) {
    overlay_->drawOverCanvas();
  }
  context_->present();
  if (context_->drawsIntoWindow() != intoWindow_) {
    // The window was resized: the next frame goes where it now must.
    destroyFramebuffer();
    createFramebuffer();
  }
}

// --- Frame-rate meter -----------------------------------------------------------------

void GLCanvas::initFPSMeterWithFont(FontGeneric* font) {
  fpsFont_ = font;
  fpsText_ = create<Text>(font);
}

std::string GLCanvas::formatFPS(float fps) {
  char text[32];
  // Rounds to one decimal, so 59.96 reads "60.0"; snprintf cuts off text that would overrun the
  // buffer.
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(fps));
  return text;
}

void GLCanvas::drawFPS(float fps) {
  if (!fpsFont_ || !fpsText_) {
    return;
  }
  fpsText_->setString(formatFPS(fps));
  // White leaves the glyphs' own colour unchanged. Blending and texturing are switched off again
  // at the end, so later drawing must enable what it needs.
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
  gl().enable(GL_BLEND);
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  fpsText_->x = kFPSX;
  fpsText_->y = kFPSY;
  fpsText_->draw();
  gl().disable(GL_BLEND);
  gl().disable(GL_TEXTURE_2D);
}

// --- Touches --------------------------------------------------------------------------

Vector GLCanvas::toPoints(float x, float y) const {
  const float scale = context_ != nullptr ? context_->device().scale : 1.0f;
  return Vector{x / scale, y / scale};
}

TouchEvent GLCanvas::currentEvent() const {
  TouchEvent event;
  // The map is ordered by slot, so the touches are listed in slot order, whichever finger came
  // down first.
  for (const auto& [slot, touch] : touches_) {
    event.allTouches.push_back(touch);
  }
  return event;
}

Touch* GLCanvas::follow(int slot, Vector location, TouchPhase phase) {
  const auto it = touches_.find(slot);
  if (it == touches_.end()) {
    return nullptr;
  }
  Touch& touch = it->second;
  // The old location has to be saved before it is overwritten. The returned pointer refers into
  // touches_ and is valid only until that slot is erased.
  touch.previousLocation = touch.location;
  touch.location = location;
  touch.phase = phase;
  return &touch;
}

void GLCanvas::touchBegan(int slot, float x, float y) {
  // A refused finger is not recorded, so follow() returns null for its later moves and its lift,
  // and they are dropped too.
  if (!userInteractionEnabled || (!multipleTouchEnabled && !touches_.empty())) {
    return;
  }
  const Vector p = toPoints(x, y);
  const Touch touch{slot, p, p, TOUCH_PHASE_BEGAN, 1};
  touches_[slot] = touch;
  touchesBeganWithEvent({touch}, currentEvent());
}

void GLCanvas::touchMoved(int slot, float x, float y) {
  if (const Touch* touch = follow(slot, toPoints(x, y), TOUCH_PHASE_MOVED)) {
    touchesMovedWithEvent({*touch}, currentEvent());
  }
}

void GLCanvas::touchEnded(int slot, float x, float y) {
  if (const Touch* touch = follow(slot, toPoints(x, y), TOUCH_PHASE_ENDED)) {
    // The touch is copied and the event built before the erase, so the event still lists the
    // lifted finger. The slot is freed before the handlers run, so a touch begun from inside them
    // finds it gone.
    const Touch ended = *touch;
    const TouchEvent event = currentEvent();
    touches_.erase(slot);
    touchesEndedWithEvent({ended}, event);
  }
}

void GLCanvas::touchCancelled(int slot, float x, float y) {
  if (const Touch* touch = follow(slot, toPoints(x, y), TOUCH_PHASE_CANCELLED)) {
    const Touch cancelled = *touch;
    const TouchEvent event = currentEvent();
    touches_.erase(slot);
    touchesCancelledWithEvent({cancelled}, event);
  }
}

void GLCanvas::touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) {
  // An overlay that takes the touches ends the delivery here, and the delegate hears nothing of
  // them.
  if (overlay_ != nullptr && overlay_->interceptTouches(touches)) {
    return;
  }
  if (touchDelegate_ != nullptr) {
    touchDelegate_->touchesBeganWithEvent(touches, event);
  }
}

void GLCanvas::touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& event) {
  if (overlay_ != nullptr && overlay_->interceptTouches(touches)) {
    return;
  }
  if (touchDelegate_ != nullptr) {
    touchDelegate_->touchesMovedWithEvent(touches, event);
  }
}

void GLCanvas::touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& event) {
  if (overlay_ != nullptr && overlay_->interceptTouches(touches)) {
    return;
  }
  if (touchDelegate_ != nullptr) {
    touchDelegate_->touchesEndedWithEvent(touches, event);
  }
}

void GLCanvas::touchesCancelledWithEvent(const TouchSet& touches, const TouchEvent& event) {
  if (overlay_ != nullptr && overlay_->interceptTouches(touches)) {
    return;
  }
  if (touchDelegate_ != nullptr) {
    touchDelegate_->touchesCancelledWithEvent(touches, event);
  }
}
