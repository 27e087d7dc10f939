#include "platform/Window.h"

#include <SDL.h>

#include <array>

#include "platform/DisplayCheck.h"
#include "platform/Log.h"
#include "platform/gl/ContextExtensions.h"
#include "platform/gl/DriverResidency.h"
#include "platform/gl/GLESBackend.h"
#include "platform/gl/GLStateGuard.h"

namespace {

// How much of the screen a window larger than the screen may take.
constexpr float kScreenFraction = 0.9f;

int nextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) {
    p *= 2;
  }
  return p;
}

// The texture coordinate of the picture's far edge. In a larger texture it
// stops half a texel short: linear filtering would otherwise blend in the
// texels beyond the picture, which nothing draws.
float layerEdge(int picture, int texture) {
  const float edge = static_cast<float>(picture) - (texture > picture ? 0.5f : 0.0f);
  return edge / static_cast<float>(texture);
}

std::string sdlError(const std::string& what) { return "gulpo: " + what + ": " + SDL_GetError(); }

}  // namespace

std::unique_ptr<Window> Window::open(const DeviceProfile& device, std::string& error) {
  std::unique_ptr<Window> window(new Window(device));
  if (!window->startVideo(error) || !window->create(error)) {
    return nullptr;
  }
  return window;
}

Window::Window(const DeviceProfile& device) : device_(device) {}

Window::~Window() {
  if (context_ != nullptr) {
    makeCurrent();
    if (layerTexture_ != 0) {
      gl().deleteTextures(1, &layerTexture_);
    }
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
  }
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // counted: video stops with the last window
  }
}

std::string Window::videoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "";
}

bool Window::startVideo(std::string& error) {
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  keepGraphicsDriversLoaded();
  videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  const char* chosen = videoStarted_ ? SDL_GetCurrentVideoDriver() : nullptr;
  error = checkDisplay(requested != nullptr ? requested : "", chosen != nullptr ? chosen : "",
                       videoStarted_ ? "" : SDL_GetError());
  return error.empty();
}

bool Window::create(std::string& error) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // nothing is drawn with depth

  const Letterbox::Size picture{device_.width, device_.height};
  SDL_Rect screen{0, 0, picture.width, picture.height};
  SDL_GetDisplayUsableBounds(0, &screen);
  // Off screen nothing is shown: the window is the picture's size, so the
  // picture is drawn straight into it.
  const Letterbox::Size size =
      videoDriver() == "offscreen"
          ? picture
          : Letterbox::windowSize(picture, {screen.w, screen.h}, kScreenFraction);
  window_ = SDL_CreateWindow("gulpo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = sdlError("cannot open a window");
    return false;
  }
  return createContext(error);
}

bool Window::createContext(std::string& error) {
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr || SDL_GL_MakeCurrent(window_, context_) != 0) {
    error = sdlError("cannot create an OpenGL ES 1.1 context");
    return false;
  }
  SDL_GL_SetSwapInterval(0);  // the frame clock paces frames, not the display
  GLESBackend::shared().loadExtensions();
  if (!GLESBackend::shared().hasFramebufferObjects()) {
    error = "gulpo: the OpenGL ES driver has no framebuffer objects (GL_OES_framebuffer_object)";
    return false;
  }
  const GLubyte* version = gl().getString(GL_VERSION);
  Log::debug(std::string("GL ") + (version ? reinterpret_cast<const char*>(version) : "?") +
             " on SDL video driver " + videoDriver());
  straight_ = showsPictureAsDrawn();
  return true;
}

void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void Window::keepLayer() {
  layerKept_ = true;
  straight_ = false;
}

// The window's pixels are the picture's, one for one.
bool Window::showsPictureAsDrawn() const {
  if (layerKept_) {
    return false;
  }
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return width == device_.width && height == device_.height;
}

void Window::attachLayer() {
  if (layerTexture_ == 0) {
    createLayerTexture();
  }
  gl().framebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                               layerTexture_, 0);
}

// The device's size where the context takes textures of any size, else the
// powers of two that hold it.
void Window::createLayerTexture() {
  GLStateGuard guard;
  const bool anySize = contextTakesTexturesOfAnySize();
  textureWidth_ = anySize ? device_.width : nextPowerOfTwo(device_.width);
  textureHeight_ = anySize ? device_.height : nextPowerOfTwo(device_.height);
  gl().genTextures(1, &layerTexture_);
  gl().bindTexture(GL_TEXTURE_2D, layerTexture_);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl().texImage2D(GL_TEXTURE_2D, 0, GL_RGB, textureWidth_, textureHeight_, 0, GL_RGB,
                  GL_UNSIGNED_SHORT_5_6_5, nullptr);
}

void Window::present() {
  makeCurrent();
  if (!straight_) {
    GLStateGuard guard;
    drawLayer();
  }
  // The frame is finished before it is shown, as a swap to a screen does:
  // the swap of an offscreen window waits for nothing, and frame after frame
  // would pile up in the software renderer's queue (a hundred megabytes on
  // the retina tablet) while the program runs ahead of it.
  gl().finish();
  SDL_GL_SwapWindow(window_);
  straight_ = showsPictureAsDrawn();
  if (straight_ && layerTexture_ != 0) {
    gl().deleteTextures(1, &layerTexture_);
    layerTexture_ = 0;
  }
}

// Clears the window to black and draws the texture as one quad filling the
// letterbox, with every matrix at identity so the quad spans the viewport.
void Window::drawLayer() {
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
  const Letterbox box({device_.width, device_.height}, {drawableWidth, drawableHeight});

  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
  for (GLenum cap : GLStateGuard::capabilities()) {
    gl().disable(cap);
  }
  gl().colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl().viewport(0, 0, drawableWidth, drawableHeight);
  gl().clearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl().clear(GL_COLOR_BUFFER_BIT);
  if (box.width() == 0) {
    return;  // minimised: nothing to draw into
  }
  gl().viewport(box.x(), box.bottom(), box.width(), box.height());
  for (GLenum mode : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
    gl().matrixMode(mode);
    gl().loadIdentity();
  }
  const float u = layerEdge(device_.width, textureWidth_);
  const float v = layerEdge(device_.height, textureHeight_);
  const std::array<GLfloat, 8> corners{-1, -1, 1, -1, -1, 1, 1, 1};
  const std::array<GLfloat, 8> texCoords{0, 0, u, 0, 0, v, u, v};
  gl().enable(GL_TEXTURE_2D);
  gl().bindTexture(GL_TEXTURE_2D, layerTexture_);
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  gl().bindBuffer(GL_ARRAY_BUFFER, 0);
  gl().enableClientState(GL_VERTEX_ARRAY);
  gl().enableClientState(GL_TEXTURE_COORD_ARRAY);
  gl().disableClientState(GL_COLOR_ARRAY);
  gl().vertexPointer(2, GL_FLOAT, 0, corners.data());
  gl().texCoordPointer(2, GL_FLOAT, 0, texCoords.data());
  gl().drawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

RgbaImage Window::readPixels(GLuint framebuffer) {
  makeCurrent();
  RgbaImage image(device_.width, device_.height);
  GLint previous = 0;
  GLint alignment = 4;
  gl().getIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
  gl().getIntegerv(GL_PACK_ALIGNMENT, &alignment);
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
  gl().pixelStorei(GL_PACK_ALIGNMENT, 1);
  gl().readPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  gl().pixelStorei(GL_PACK_ALIGNMENT, alignment);
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previous));
  image.flipRows();  // GL reads the bottom row first
  return image;
}

namespace {

// The keys that edit typed text.
void handleKey(const SDL_Event& event, WindowEvents& events) {
  switch (event.key.keysym.sym) {
    case SDLK_BACKSPACE: events.keyPressed(WindowKey::Backspace); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: events.keyPressed(WindowKey::Return); break;
    case SDLK_ESCAPE: events.keyPressed(WindowKey::Escape); break;
    default: break;
  }
}

}  // namespace

void Window::pollEvents(WindowEvents& events) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    handle(event, events);
  }
}

void Window::handle(const SDL_Event& event, WindowEvents& events) {
  switch (event.type) {
    case SDL_QUIT: events.quitRequested(); break;
    case SDL_WINDOWEVENT: handleWindowEvent(event, events); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: handleMouse(event, events); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: handleFinger(event, events); break;
    case SDL_TEXTINPUT: events.textTyped(event.text.text); break;
    case SDL_KEYDOWN: handleKey(event, events); break;
    default: break;
  }
}

void Window::handleWindowEvent(const SDL_Event& event, WindowEvents& events) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: setActive(false, events); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: setActive(true, events); break;
    default: break;
  }
}

// Losing focus and minimising both arrive; the application hears once. The
// touches in progress are cancelled first, as when a phone call comes in.
void Window::setActive(bool active, WindowEvents& events) {
  if (active == active_) {
    return;
  }
  active_ = active;
  if (!active) {
    for (const TouchSlots::Touch& t : touches_.cancelAll()) {
      events.touchCancelled(t.slot, t.x, t.y);
    }
  }
  events.activeChanged(active);
}

// The left button is the one finger of the mouse. SDL also turns touches
// into mouse events; those are skipped, the finger events carry them.
void Window::handleMouse(const SDL_Event& event, WindowEvents& events) {
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which != SDL_TOUCH_MOUSEID) {
      touch(Phase::Moved, TouchSlots::Key::ofMouse(),
            toDevice(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
            events);
    }
    return;
  }
  if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
    return;
  }
  touch(event.type == SDL_MOUSEBUTTONDOWN ? Phase::Began : Phase::Ended, TouchSlots::Key::ofMouse(),
        toDevice(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), events);
}

// Finger positions come normalised to the window (0..1 across).
void Window::handleFinger(const SDL_Event& event, WindowEvents& events) {
  const SDL_TouchFingerEvent& finger = event.tfinger;
  if (finger.touchId == SDL_MOUSE_TOUCHID) {
    return;  // SDL's copy of a mouse event; the mouse is handled as such
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const Phase phase = event.type == SDL_FINGERDOWN ? Phase::Began
                      : event.type == SDL_FINGERUP ? Phase::Ended
                                                   : Phase::Moved;
  touch(phase, TouchSlots::Key::ofFinger(finger.touchId, finger.fingerId),
        toDevice(finger.x * static_cast<float>(width), finger.y * static_cast<float>(height)),
        events);
}

void Window::touch(Phase phase, const TouchSlots::Key& key, Letterbox::Point p,
                   WindowEvents& events) {
  switch (phase) {
    case Phase::Began:
      if (const auto slot = touches_.begin(key, p.x, p.y)) events.touchBegan(*slot, p.x, p.y);
      break;
    case Phase::Moved:
      if (const auto slot = touches_.move(key, p.x, p.y)) events.touchMoved(*slot, p.x, p.y);
      break;
    case Phase::Ended:
      if (const auto slot = touches_.end(key, p.x, p.y)) events.touchEnded(*slot, p.x, p.y);
      break;
  }
}

Letterbox::Point Window::toDevice(float windowX, float windowY) const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const Letterbox box({device_.width, device_.height}, {width, height});
  return box.toPicture({windowX, windowY});
}
