// The game's entry point: reads the options, opens the window for the chosen
// device and runs the frame loop.
//
// Until the application code lands, each frame clears the canvas's
// framebuffer to one fixed colour and presents it, through the same path the
// canvas will use: a framebuffer with a colour renderbuffer whose storage
// comes from the window's layer.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameClock.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PngWriter.h"
#include "platform/Window.h"
#include "platform/gl/GLBackend.h"

namespace {

// Dark teal; each channel is exact in RGB565, so a screenshot holds exactly
// these bytes: 0x10, 0x59, 0x5a.
constexpr GLfloat kRed = 16.0f / 255.0f;
constexpr GLfloat kGreen = 89.0f / 255.0f;
constexpr GLfloat kBlue = 90.0f / 255.0f;

struct QuitWatcher final : WindowEvents {
  void quitRequested() override { quit = true; }
  bool quit = false;
};

// The canvas's drawing target: a framebuffer with one colour renderbuffer.
struct Layer {
  GLuint framebuffer = 0;
  GLuint renderbuffer = 0;
};

bool createLayer(Window& window, Layer& layer) {
  gl().genFramebuffersOES(1, &layer.framebuffer);
  gl().genRenderbuffersOES(1, &layer.renderbuffer);
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, layer.framebuffer);
  gl().bindRenderbufferOES(GL_RENDERBUFFER_OES, layer.renderbuffer);
  window.allocateLayerStorage();
  gl().framebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                  layer.renderbuffer);
  return gl().checkFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
}

void drawFrame(Window& window, const Layer& layer) {
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, layer.framebuffer);
  gl().clearColor(kRed, kGreen, kBlue, 1.0f);
  gl().clear(GL_COLOR_BUFFER_BIT);
  window.present(layer.framebuffer);
}

int run(const LaunchOptions& options) {
  if (!options.dataDir.empty()) {
    Paths::setDataDir(options.dataDir);
  }
  std::string error;
  std::unique_ptr<Window> window = Window::open(*options.device, error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Layer layer;
  if (!createLayer(*window, layer)) {
    Log::error("the canvas framebuffer is not complete");
    return 1;
  }
  FrameClock clock(options.fixedStep);
  QuitWatcher events;
  for (int frame = 0; !events.quit && (options.frames == 0 || frame < options.frames); ++frame) {
    window->pollEvents(events);
    clock.nextFrame();
    drawFrame(*window, layer);
  }
  if (!options.screenshot.empty() &&
      !writePng(options.screenshot, window->readPixels(layer.framebuffer))) {
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedLaunchOptions parsed =
      parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "gulpo: %s (see gulpo --help)\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(launchUsage().c_str(), stdout);
    return 0;
  }
  return run(parsed.options);
}
