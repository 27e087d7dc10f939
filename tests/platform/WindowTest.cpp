/*
 * Checks the window against a real GL context: colours cleared into the layer come back through
 * readPixels() and show on screen after present(), present() leaves the caller's GL state as it
 * was, and SDL input arrives as touches in device pixels. The drawing tests open a window for a
 * device profile, bind a framebuffer, fill it with a known colour, present it and read pixels
 * back. They all draw through gl(), so the window must be open first and the right framebuffer
 * bound before each clear or read. The input test pushes made-up events onto SDL's queue and
 * compares what pollEvents() reports with an expected list.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/gl/GLBackend.h"

// These tests draw with a real OpenGL ES 1.1 context; ctest runs them with
// SDL_VIDEODRIVER=offscreen.

namespace {

// The three values lie far further apart than the tolerances in expectColour(), so a picture with
// swapped channels fails.
constexpr std::uint8_t kRed = 200;
constexpr std::uint8_t kGreen = 40;
constexpr std::uint8_t kBlue = 120;

// Returns null after recording a failure: gtest's ASSERT macros need a function returning void, so
// each test repeats the null check with ASSERT_NE before it uses the window.
std::unique_ptr<Window> openWindow(const DeviceProfile& device) {
  std::string error;
  std::unique_ptr<Window> window = Window::open(device, error);
  EXPECT_NE(window, nullptr) << error;
  return window;
}

// A window that draws every frame into its layer, as for a screenshot.
std::unique_ptr<Window> openLayeredWindow(const DeviceProfile& device) {
  std::unique_ptr<Window> window = openWindow(device);
  // Without this, a window of the device's size takes the frame directly and the layer would not
  // be tested.
  if (window) window->keepLayer();
  return window;
}

// A framebuffer with the window's layer as its colour buffer, as the canvas
// makes it; left bound.
GLuint createLayer(Window& window) {
  GLuint framebuffer = 0;
  gl().genFramebuffersOES(1, &framebuffer);
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
  // attachLayer() is given no framebuffer name, so the new one has to be bound before this call.
  window.attachLayer();
  EXPECT_EQ(gl().checkFramebufferStatusOES(GL_FRAMEBUFFER_OES),
            static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
  return framebuffer;
}

// RGB565 keeps 5 or 6 bits per channel.
void expectColour(const std::uint8_t* pixel, const char* where) {
  // Five bits give steps of about 8 (255 / 31) and six bits steps of about 4 (255 / 63). Red 200,
  // for instance, is stored as 24 of 31 and reads back as about 197.
  EXPECT_NEAR(pixel[0], kRed, 8) << where;
  EXPECT_NEAR(pixel[1], kGreen, 4) << where;
  EXPECT_NEAR(pixel[2], kBlue, 8) << where;
}

// Everything a caller of present() could notice, read with real queries.
std::map<std::string, std::vector<double>> observableState() {
  // Keyed by name so that a failed comparison prints which piece of state differs. Double holds
  // every GLint and GLfloat exactly, so one map serves both kinds of query.
  std::map<std::string, std::vector<double>> state;
  const auto integers = [&](const char* name, GLenum pname, int count) {
    // Sixteen values fit the largest answer asked for here, a 4 x 4 matrix; only the first count
    // values are kept.
    std::vector<GLint> v(16);
    gl().getIntegerv(pname, v.data());
    state[name].assign(v.begin(), v.begin() + count);
  };
  const auto floats = [&](const char* name, GLenum pname, int count) {
    std::vector<GLfloat> v(16);
    gl().getFloatv(pname, v.data());
    state[name].assign(v.begin(), v.begin() + count);
  };
  integers("framebuffer", GL_FRAMEBUFFER_BINDING_OES, 1);
  integers("renderbuffer", GL_RENDERBUFFER_BINDING_OES, 1);
  integers("texture", GL_TEXTURE_BINDING_2D, 1);
  integers("array buffer", GL_ARRAY_BUFFER_BINDING, 1);
  integers("matrix mode", GL_MATRIX_MODE, 1);
  integers("viewport", GL_VIEWPORT, 4);
  integers("scissor box", GL_SCISSOR_BOX, 4);
  integers("vertex array", GL_VERTEX_ARRAY_SIZE, 1);
  integers("vertex stride", GL_VERTEX_ARRAY_STRIDE, 1);
  integers("texcoord array", GL_TEXTURE_COORD_ARRAY_SIZE, 1);
  integers("blend", GL_BLEND_DST, 1);
  integers("modelview depth", GL_MODELVIEW_STACK_DEPTH, 1);
  floats("modelview", GL_MODELVIEW_MATRIX, 16);
  floats("projection", GL_PROJECTION_MATRIX, 16);
  floats("texture matrix", GL_TEXTURE_MATRIX, 16);
  floats("clear colour", GL_COLOR_CLEAR_VALUE, 4);
  floats("colour", GL_CURRENT_COLOR, 4);
  GLboolean mask[4] = {};
  gl().getBooleanv(GL_COLOR_WRITEMASK, mask);
  state["colour mask"].assign(mask, mask + 4);
  for (GLenum cap : {GL_TEXTURE_2D, GL_BLEND, GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_CULL_FACE,
                     GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY}) {
    // The flags share one entry, so a flag is known by its position in the list above: index 2 is
    // the scissor test.
    state["enabled"].push_back(gl().isEnabled(cap));
  }
  void* pointer = nullptr;
  gl().getPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
  // The address itself is compared, not the vertices behind it. A pointer cannot be cast straight
  // to a double, hence the step through an integer.
  state["vertex pointer"] = {static_cast<double>(reinterpret_cast<std::uintptr_t>(pointer))};
  GLint envMode = 0;
  gl().getTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
  state["texture env"] = {static_cast<double>(envMode)};
  return state;
}

// A canvas-like state, far from what present() sets up for itself.
void setCallerState(const DeviceProfile& device, GLuint& texture) {
  // Static because GL keeps the addresses of client arrays, not copies of them, and the vertex
  // pointer is queried after this function has returned.
  static const GLfloat vertices[9] = {};
  static const GLubyte colours[12] = {};
  gl().enable(GL_BLEND);
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl().enable(GL_SCISSOR_TEST);
  gl().scissor(1, 2, 30, 40);
  gl().viewport(0, 0, device.width, device.height);
  gl().matrixMode(GL_PROJECTION);
  // Bottom is the height and top is 0, so y grows downwards. orthof() multiplies the current
  // matrix, so this result relies on the projection still being the identity.
  gl().orthof(0, static_cast<GLfloat>(device.width), static_cast<GLfloat>(device.height), 0, -1, 1);
  gl().matrixMode(GL_MODELVIEW);
  // Moving before the push leaves two equal, non-identity matrices on the stack. Both the depth of
  // 2 and the matrix itself must then survive present().
  gl().translatef(5, 6, 0);
  gl().pushMatrix();
  gl().genTextures(1, &texture);
  gl().bindTexture(GL_TEXTURE_2D, texture);
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  gl().enableClientState(GL_VERTEX_ARRAY);
  gl().enableClientState(GL_COLOR_ARRAY);
  // The stride of 12 bytes is three floats. Spelling it out makes the stride query answer 12
  // instead of the default 0, so a reset would be noticed.
  gl().vertexPointer(3, GL_FLOAT, 12, vertices);
  gl().colorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
  gl().colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  gl().clearColor(0.25f, 0.5f, 0.75f, 1.0f);
  gl().color4f(0.5f, 0.25f, 1.0f, 0.5f);
}

// One process opens and closes a window for every device in turn, as the
// test suite and a relaunching demo would.
TEST(Window, EveryDeviceClearsItsCanvasAndPresentsItUnchanged) {
  for (const DeviceProfile& device : DeviceProfile::all()) {
    SCOPED_TRACE(std::string(device.name));
    std::unique_ptr<Window> window = openLayeredWindow(device);
    ASSERT_NE(window, nullptr);
    const GLuint layer = createLayer(*window);
    // Clear colours are fractions of one: 200 / 255 becomes 200 again when stored with 8 bits.
    gl().clearColor(kRed / 255.0f, kGreen / 255.0f, kBlue / 255.0f, 1.0f);
    gl().clear(GL_COLOR_BUFFER_BIT);

    const RgbaImage image = window->readPixels(layer);
    ASSERT_EQ(image.width, device.width);
    ASSERT_EQ(image.height, device.height);
    // Opposite corners show that the colour covers the whole canvas, not just a part that starts
    // at the origin.
    expectColour(image.at(0, 0), "top left");
    expectColour(image.at(device.width - 1, device.height - 1), "bottom right");
    expectColour(image.at(device.width / 2, device.height / 3), "middle");

    GLuint texture = 0;
    setCallerState(device, texture);
    const auto before = observableState();
    window->present();
    EXPECT_EQ(observableState(), before);
    // The state map leaves out GL's error flag, so it is checked separately.
    EXPECT_EQ(gl().getError(), static_cast<GLenum>(GL_NO_ERROR));

    // The window itself shows the picture.
    int width = 0;
    int height = 0;
    // The drawable may differ in size from the device, so the centre is worked out from the
    // drawable.
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
    std::uint8_t shown[4] = {};
    // Name 0 is the window's own framebuffer; until here the layer is still bound. The scissor box
    // left on by setCallerState() does not limit readPixels().
    gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    gl().readPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown);
    expectColour(shown, "window centre");
  }
}

// The layer is shown from edge to edge: the picture's last columns and top
// rows reach the letterbox's edges without darkening, on the smallest and
// the largest screen.
TEST(Window, ThePicturesEdgesReachTheLetterboxsEdges) {
  for (const char* name : {"phone", "retina-tablet"}) {
    SCOPED_TRACE(name);
    const DeviceProfile& device = *DeviceProfile::find(name);
    std::unique_ptr<Window> window = openLayeredWindow(device);
    ASSERT_NE(window, nullptr);
    createLayer(*window);
    // Black underneath makes any blending with the background at the picture's edge visible as a
    // darker colour.
    gl().clearColor(0, 0, 0, 1);
    gl().clear(GL_COLOR_BUFFER_BIT);
    // A band of eight device pixels along the right edge and along the top.
    const int band = 8;
    // Clearing inside a scissor box paints a plain rectangle without needing vertices, textures or
    // matrices.
    gl().enable(GL_SCISSOR_TEST);
    gl().clearColor(kRed / 255.0f, kGreen / 255.0f, kBlue / 255.0f, 1.0f);
    gl().scissor(device.width - band, 0, band, device.height);
    gl().clear(GL_COLOR_BUFFER_BIT);
    // GL counts rows from the bottom, so the top band starts at height - band.
    gl().scissor(0, device.height - band, device.width, band);
    gl().clear(GL_COLOR_BUFFER_BIT);
    gl().disable(GL_SCISSOR_TEST);
    window->present();

    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
    // Gives the picture's place inside the window, so the samples hit the picture's edge rather
    // than the bars around it.
    const Letterbox box({device.width, device.height}, {width, height});
    gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    std::uint8_t right[4] = {};
    std::uint8_t top[4] = {};
    // The last column inside the box is x + width - 1. Sampling halfway up keeps clear of the top
    // band, so only the right band can supply the colour; the next read does the same for the top.
    gl().readPixels(box.x() + box.width() - 1, box.bottom() + box.height() / 2, 1, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, right);
    gl().readPixels(box.x() + box.width() / 2, box.bottom() + box.height() - 1, 1, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, top);
    expectColour(right, "right edge");
    expectColour(top, "top edge");
  }
}

TEST(Window, ReadPixelsAnswersTheTopRowFirst) {
  // The numbers below are written out for this profile and hold only while it is 320 x 480.
  std::unique_ptr<Window> window = openLayeredWindow(*DeviceProfile::find("phone"));
  ASSERT_NE(window, nullptr);
  const GLuint layer = createLayer(*window);
  gl().clearColor(0, 0, 0, 1);
  gl().clear(GL_COLOR_BUFFER_BIT);
  gl().enable(GL_SCISSOR_TEST);
  gl().scissor(0, 480 - 10, 320, 10);  // GL counts rows up: the top ten rows
  gl().clearColor(kRed / 255.0f, kGreen / 255.0f, kBlue / 255.0f, 1.0f);
  gl().clear(GL_COLOR_BUFFER_BIT);
  gl().disable(GL_SCISSOR_TEST);

  // The band fills GL rows 470 to 479, which must come back as image rows 0 to 9.
  const RgbaImage image = window->readPixels(layer);
  expectColour(image.at(5, 0), "top row");
  EXPECT_EQ(image.at(5, 479)[0], 0) << "bottom row";
}

// Off screen the window is the device's size, so the frame is drawn
// straight into it: no layer in between, every colour kept at 8 bits, the GL
// state left as it was. Keeping the layer, or a window that no longer shows
// the picture pixel for pixel, sends the next frames to the layer.
TEST(Window, AWindowOfTheDevicesSizeShowsTheFrameAsDrawn) {
  const DeviceProfile& device = *DeviceProfile::find("retina");
  std::unique_ptr<Window> window = openWindow(device);
  ASSERT_NE(window, nullptr);
  // Everything up to the resize depends on this, so the test stops here if it does not hold.
  ASSERT_TRUE(window->drawsIntoWindow());
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
  gl().clearColor(kRed / 255.0f, kGreen / 255.0f, kBlue / 255.0f, 1.0f);
  gl().clear(GL_COLOR_BUFFER_BIT);
  GLuint texture = 0;
  setCallerState(device, texture);
  const auto before = observableState();
  window->present();
  EXPECT_EQ(observableState(), before);
  EXPECT_TRUE(window->drawsIntoWindow());

  const RgbaImage image = window->readPixels(0);
  ASSERT_EQ(image.width, device.width);
  ASSERT_EQ(image.height, device.height);
  for (const std::uint8_t* pixel :
       {image.at(0, 0), image.at(device.width - 1, device.height - 1)}) {
    // Compared exactly, unlike in expectColour(): with no RGB565 layer in between, nothing may be
    // rounded.
    EXPECT_EQ(pixel[0], kRed);
    EXPECT_EQ(pixel[1], kGreen);
    EXPECT_EQ(pixel[2], kBlue);
  }

  // A frame is presented after each resize before the answer is checked.
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), device.width / 2, device.height / 2);
  window->present();
  EXPECT_FALSE(window->drawsIntoWindow()) << "a smaller window shows the layer, scaled";
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), device.width, device.height);
  window->present();
  EXPECT_TRUE(window->drawsIntoWindow());
  // No present() follows here: keepLayer() must change the answer at once.
  window->keepLayer();
  EXPECT_FALSE(window->drawsIntoWindow());
}

// Records what the window reports: one line per event, and the position of
// each touch event.
struct EventLog final : WindowEvents {
  std::vector<std::string> lines;
  // Filled by touch events only, so it is shorter than lines whenever activity or quit events are
  // logged.
  std::vector<Letterbox::Point> points;
  void touchBegan(int slot, float x, float y) override { add("began", slot, x, y); }
  void touchMoved(int slot, float x, float y) override { add("moved", slot, x, y); }
  void touchEnded(int slot, float x, float y) override { add("ended", slot, x, y); }
  void touchCancelled(int slot, float x, float y) override { add("cancelled", slot, x, y); }
  void activeChanged(bool active) override { lines.push_back(active ? "active" : "inactive"); }
  void quitRequested() override { lines.push_back("quit"); }
  void add(const char* what, int slot, float x, float y) {
    lines.push_back(std::string(what) + " " + std::to_string(slot));
    points.push_back({x, y});
  }
};

// Positions are in window coordinates. SDL_Event is a union, so motion and button events must each
// fill their own member.
void pushMouse(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
  }
  SDL_PushEvent(&event);
}

// SDL gives finger positions as fractions of the window, 0 to 1. The touch device is the same for
// all, so fingers differ only by their id.
void pushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = 7;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  SDL_PushEvent(&event);
}

void pushWindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  SDL_PushEvent(&event);
}

TEST(Window, MouseAndFingersBecomeTouchesInDevicePixels) {
  const DeviceProfile& device = *DeviceProfile::find("tall");
  std::unique_ptr<Window> window = openWindow(device);
  ASSERT_NE(window, nullptr);
  EventLog log;
  window->pollEvents(log);  // whatever opening the window queued
  log.lines.clear();

  int width = 0;
  int height = 0;
  // Mouse events use window coordinates, hence the window size here and not the drawable size.
  SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
  pushMouse(SDL_MOUSEBUTTONDOWN, width / 2, height / 2);
  pushFinger(SDL_FINGERDOWN, 3, 0.0f, 0.0f);
  pushMouse(SDL_MOUSEMOTION, width, height);
  // Lifting finger 3 frees slot 1, which finger 4 then takes; the mouse holds slot 0 throughout.
  pushFinger(SDL_FINGERUP, 3, 0.0f, 1.0f);
  pushFinger(SDL_FINGERDOWN, 4, 1.0f, 0.0f);
  // Both open touches must be cancelled before the window reports inactive. Losing focus and being
  // minimized together give a single "inactive".
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window->pollEvents(log);

  const std::vector<std::string> expected{
      "began 0",     "began 1",     "moved 0",  "ended 1", "began 1",
      "cancelled 0", "cancelled 1", "inactive", "active",  "quit",
  };
  EXPECT_EQ(log.lines, expected);
  // Window pixels are coarser than device pixels: allow one window pixel.
  const float w = static_cast<float>(device.width);
  const float h = static_cast<float>(device.height);
  // One point for each of the seven touch lines. The two cancellations repeat the last known
  // positions: (w, h) for the mouse and (w, 0) for finger 4.
  const std::vector<Letterbox::Point> where{{w / 2, h / 2}, {0, 0}, {w, h}, {0, h},
                                            {w, 0},         {w, h}, {w, 0}};
  // Stops the test on a mismatch, so the loop below cannot index past the end of log.points.
  ASSERT_EQ(log.points.size(), where.size());
  for (size_t i = 0; i < where.size(); ++i) {
    EXPECT_NEAR(log.points[i].x, where[i].x, 2.0f) << "touch event " << i;
    EXPECT_NEAR(log.points[i].y, where[i].y, 2.0f) << "touch event " << i;
  }
}

}  // namespace
