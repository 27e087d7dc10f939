#pragma once

#include <GLES/gl.h>

#include <map>
#include <string>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/core/CanvasOverlay.h"
#include "tillerkit/core/TouchDelegate.h"

class FontGeneric;
class Text;
class Window;

// The one surface the program draws into: the window's own framebuffer, or
// its layer as the colour buffer of a framebuffer (as the window says), the
// top-down orthographic projection every
// drawing call assumes ((0, 0) at the top left, y growing downwards, one unit
// per drawing unit of the game screen), frame presentation, the optional
// frame-rate meter, and the hand-over of the window's touches to its touch
// delegate (the root controller).
//
// Either is always the device's size in pixels. With a content scale
// below the screen's (retina drawing off on a 2x screen), the projection
// spans the screen in points, so drawing is enlarged as the device would.
//
// Made once at launch with the window's context current; the window must
// outlive it. Main thread only.
class GLCanvas : public Object, public TouchDelegate {
public:
  // A canvas over the window, with its frame in points. Without a window it
  // is reported and has no context (hasContext() is false).
  GLCanvas(Window* window, Rectangle frame);
  ~GLCanvas() override;

  bool hasContext() const { return context_ != nullptr; }
  Window* context() const { return context_; }
  Rectangle frame() const { return frame_; }

  // --- Surface ---
  // Makes the context current and builds the framebuffer anew.
  void show();
  void hide();
  // False when the framebuffer is not complete (then no projection is set).
  bool createFramebuffer();
  void destroyFramebuffer();
  void setDefaultProjection();
  // Presents the frame drawn into the framebuffer; builds the framebuffer
  // anew when the window wants the next frame elsewhere.
  void swapBuffers();

  int backingWidth() const { return backingWidth_; }
  int backingHeight() const { return backingHeight_; }
  // 0, the window's own, when the frame is drawn straight into the window.
  GLuint viewFramebuffer() const { return viewFramebuffer_; }
  float contentScaleFactor() const { return contentScaleFactor_; }
  void setContentScaleFactor(float scale) { contentScaleFactor_ = scale; }

  // --- Frame-rate meter ---
  // Makes the meter's text in the font.
  void initFPSMeterWithFont(FontGeneric* font);
  // Draws the rate at (5, 60); nothing before the meter was made.
  void drawFPS(float fps);
  // The meter's text for a rate: one decimal ("59.9").
  static std::string formatFPS(float fps);

  // --- Touches ---
  bool userInteractionEnabled = true;
  bool multipleTouchEnabled = true;
  TouchDelegate* touchDelegate() const { return touchDelegate_; }
  // Not retained: its owner clears it before it goes away.
  void setTouchDelegate(TouchDelegate* delegate) { touchDelegate_ = delegate; }
  // Drawn over every frame and offered the touches first (a movie); not
  // retained: its owner clears it before it goes away.
  void setOverlay(CanvasOverlay* overlay) { overlay_ = overlay; }

  // A touch of the window (device pixels, a stable slot per finger) becomes
  // a touch call in points. Without multiple touch, a finger that comes down
  // while another is down is ignored until it lifts.
  void touchBegan(int slot, float x, float y);
  void touchMoved(int slot, float x, float y);
  void touchEnded(int slot, float x, float y);
  void touchCancelled(int slot, float x, float y);

  // Passed on unchanged to the touch delegate.
  void touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesCancelledWithEvent(const TouchSet& touches, const TouchEvent& event) override;

private:
  // A window position in points.
  Vector toPoints(float x, float y) const;
  // The touch of that slot moved to `location` in `phase`; null when the
  // slot is not followed.
  Touch* follow(int slot, Vector location, TouchPhase phase);
  TouchEvent currentEvent() const;

  Window* context_ = nullptr;  // not owned
  Rectangle frame_;
  int backingWidth_ = 0;
  int backingHeight_ = 0;
  GLuint viewFramebuffer_ = 0;
  bool intoWindow_ = false;  // the framebuffer is the window's own
  GLuint depthRenderbuffer_ = 0;
  Ref<FontGeneric> fpsFont_;
  Ref<Text> fpsText_;
  TouchDelegate* touchDelegate_ = nullptr;
  CanvasOverlay* overlay_ = nullptr;
  float contentScaleFactor_ = 1;
  std::map<int, Touch> touches_;  // the touches down, by slot
};
