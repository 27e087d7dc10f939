#pragma once

#include <GLES/gl.h>

#include <memory>
#include <string>

#include "platform/DeviceProfile.h"
#include "platform/Letterbox.h"
#include "platform/RgbaImage.h"
#include "platform/TouchSlots.h"
#include "platform/WindowEvents.h"

struct SDL_Window;
union SDL_Event;

// The program's one window, standing in for the device's screen: an SDL2
// window with an OpenGL ES 1.1 context, showing a picture of the device's
// size (portrait) scaled to fit and letterboxed.
//
// Where the window's pixels are the picture's one for one (its drawable is
// the device's size), the picture is drawn straight into the window's own
// framebuffer (framebuffer 0): drawsIntoWindow(). Otherwise (a window scaled
// to fit the screen, or one whose picture must be read back exactly as the
// device shows it, keepLayer()) it is drawn into a framebuffer object of the
// caller's whose colour buffer is the window's "layer", a texture of the
// device's size that attachLayer() attaches, and present() draws that into
// the window, letterboxed. Which of the two applies is settled again at each
// present() (the user may resize the window); the caller builds its
// framebuffer anew when it changes. With SDL_VIDEODRIVER=offscreen
// everything works without a display, pixels included; the window is then
// the device's size.
//
// Video is started with the first window and stopped with the last, so
// windows can be opened and closed one after another in one process.
class Window {
 public:
  // Opens a window for the device. On failure answers nullptr and sets
  // `error` to one line saying why (no display, no ES 1.1 context, ...).
  static std::unique_ptr<Window> open(const DeviceProfile& device, std::string& error);
  ~Window();

  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const DeviceProfile& device() const { return device_; }
  // The name of the SDL video driver in use ("x11", "offscreen", ...).
  std::string videoDriver() const;

  // Makes this window's GL context current (before drawing or presenting).
  void makeCurrent();

  // Whether the next frame is drawn into framebuffer 0, the window's own,
  // rather than into the layer.
  bool drawsIntoWindow() const { return straight_; }
  // Every frame from now on is drawn into the layer: what a screenshot reads
  // is then the device's picture, 16 bits a pixel, whatever the window.
  void keepLayer();

  // Attaches the layer as the colour buffer of the bound framebuffer: 16-bit
  // RGB565, the device's pixel size at its lower left. Reading it back
  // quantises colours to 5 bits of red and blue and 6 of green. The layer
  // is made at the first call.
  void attachLayer();

  // Shows the frame and swaps: the layer's picture is drawn into the window,
  // letterboxed, first, unless the frame was drawn straight into the window.
  // Leaves the GL state as it found it (bindings, matrices, arrays, enabled
  // capabilities, viewport).
  void present();

  // The device-sized picture in `framebuffer`, top row first.
  RgbaImage readPixels(GLuint framebuffer);

  // Hands every pending SDL event to `events`; returns without waiting.
  void pollEvents(WindowEvents& events);

 private:
  explicit Window(const DeviceProfile& device);

  bool startVideo(std::string& error);
  bool create(std::string& error);
  bool createContext(std::string& error);
  bool showsPictureAsDrawn() const;
  void createLayerTexture();
  void drawLayer();

  void handle(const SDL_Event& event, WindowEvents& events);
  void handleWindowEvent(const SDL_Event& event, WindowEvents& events);
  void handleMouse(const SDL_Event& event, WindowEvents& events);
  void handleFinger(const SDL_Event& event, WindowEvents& events);
  void setActive(bool active, WindowEvents& events);
  // The touch phases SDL reports; cancelling comes from losing focus instead.
  enum class Phase { Began, Moved, Ended };
  void touch(Phase phase, const TouchSlots::Key& key, Letterbox::Point p, WindowEvents& events);
  Letterbox::Point toDevice(float windowX, float windowY) const;

  DeviceProfile device_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  // The layer, made when first attached: the device's size, or powers of
  // two where the context takes no other sizes.
  GLuint layerTexture_ = 0;
  bool layerKept_ = false;
  bool straight_ = false;  // frames go into framebuffer 0
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  TouchSlots touches_;
  bool active_ = true;
};
