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
// The picture is drawn into a framebuffer object of the caller's (the
// "layer"): allocateLayerStorage() sizes its colour renderbuffer, present()
// shows it. With SDL_VIDEODRIVER=offscreen everything works without a
// display, pixels included.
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

  // Gives the bound renderbuffer (GL_RENDERBUFFER_OES) its storage: 16-bit
  // RGB565 at the device's pixel size. Reading it back quantises colours to
  // 5 bits of red and blue and 6 of green.
  void allocateLayerStorage();

  // Shows the picture of `framebuffer` in the window, letterboxed, and swaps.
  // Leaves the GL state as it found it (bindings, matrices, arrays, enabled
  // capabilities, viewport).
  void present(GLuint framebuffer);

  // The device-sized picture in `framebuffer`, top row first.
  RgbaImage readPixels(GLuint framebuffer);

  // Hands every pending SDL event to `events`; returns without waiting.
  void pollEvents(WindowEvents& events);

 private:
  explicit Window(const DeviceProfile& device);

  bool startVideo(std::string& error);
  bool create(std::string& error);
  bool createContext(std::string& error);
  void createPresentTexture();
  void copyToPresentTexture(GLuint framebuffer);
  void drawPresentTexture();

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
  // The texture present() copies the layer into, a power of two in each
  // direction (OpenGL ES 1.1 does not promise other sizes).
  GLuint presentTexture_ = 0;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  TouchSlots touches_;
  bool active_ = true;
};
