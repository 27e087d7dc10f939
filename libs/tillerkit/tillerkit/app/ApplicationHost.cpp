#include "tillerkit/app/ApplicationHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/DeviceProfile.h"
#include "platform/MainThreadQueue.h"
#include "platform/PngWriter.h"
#include "platform/TimerQueue.h"
#include "platform/Window.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/TextInputFocus.h"
#include "tillerkit/media/PendingAudioOutput.h"

namespace {

ApplicationHost* alive = nullptr;

// The pace of loading: at the fixed step the bytes of resources published
// and of textures uploaded each frame, in real time the time given to
// uploads each frame.
constexpr std::size_t kLoadingBytesPerFrame = 2 * 1024 * 1024;
constexpr std::chrono::milliseconds kUploadTimePerFrame{8};

}  // namespace

ApplicationHost::ApplicationHost(const LaunchOptions& options)
    : options_(options), frameClock_(options.fixedStep) {
  alive = this;
  TimerQueue::shared().setClock(&clock_);
}

ApplicationHost::~ApplicationHost() {
  TimerQueue::shared().setClock(nullptr);
  if (alive == this) {
    alive = nullptr;
  }
}

ApplicationHost* ApplicationHost::current() { return alive; }

// --- The device ---------------------------------------------------------------------

Rectangle ApplicationHost::mainScreenBounds() const {
  const float scale = mainScreenScale();
  return Rectangle{0, 0, static_cast<float>(device().width) / scale,
                   static_cast<float>(device().height) / scale};
}

float ApplicationHost::mainScreenScale() const { return device().scale; }

bool ApplicationHost::isTablet() const { return device().isIPad; }

// --- Running --------------------------------------------------------------------------

int ApplicationHost::run(Application& app) {
  if (!launch(app)) {
    std::fprintf(stderr, "%s\n", launchError_.c_str());
    return 1;
  }
  while (!shouldStop()) {
    runFrame();
  }
  const bool written = writeScreenshot();
  terminate();
  return written ? exitStatus_ : 1;
}

bool ApplicationHost::openWindow() {
  launchError_.clear();
  window_ = openWindowFor(launchError_);
  return window_ != nullptr;
}

std::unique_ptr<Window> ApplicationHost::takeWindow(std::string& error) {
  return window_ ? std::move(window_) : openWindowFor(error);
}

// A run that ends with a screenshot draws every frame into the layer, so
// that the picture it writes is the device's, pixel for pixel, whatever the
// window is.
std::unique_ptr<Window> ApplicationHost::openWindowFor(std::string& error) const {
  std::unique_ptr<Window> window = Window::open(device(), error);
  if (window && !options_.screenshot.empty()) window->keepLayer();
  return window;
}

void ApplicationHost::openSoundOutput() {
  if (!soundOutput_) soundOutput_ = std::make_unique<PendingAudioOutput>();
}

AudioOutput ApplicationHost::takeSoundOutput() {
  return soundOutput_ ? soundOutput_->take() : AudioOutput{};
}

bool ApplicationHost::launch(Application& app) {
  app_ = &app;
  launchError_.clear();
  app.applicationDidFinishLaunching(*this);
  return launchError_.empty();
}

void ApplicationHost::terminate() {
  if (app_ != nullptr) {
    app_->applicationWillTerminate(*this);
  }
}

bool ApplicationHost::shouldStop() const {
  return quit_ || (options_.frames > 0 && frames_ >= options_.frames);
}

void ApplicationHost::runFrame() {
  advanceClock();
  ++frames_;
  turnRunLoop();
}

bool ApplicationHost::runLoopTurn() {
  if (shouldStop()) {
    return false;
  }
  advanceClock();
  ++frames_;
  turnRunLoop();
  return true;
}

// The clock moves by whole refreshes so that timers set to a multiple of the
// refresh fire on time; after a stall it catches up at once.
void ApplicationHost::advanceClock() {
  elapsed_ += frameClock_.nextFrame();
  const long long due = std::max(refreshes_ + 1, std::llround(elapsed_ / kRefreshSeconds));
  for (; refreshes_ < due; ++refreshes_) {
    clock_.advance(kRefreshSeconds);
  }
}

// A loading batch goes on a part each frame, so that the loading screen
// keeps drawing: at the fixed step so many bytes a frame (what a frame sees
// depends only on its number), in real time so long a frame for uploads
// while the batch loads at its own speed.
void ApplicationHost::turnRunLoop() {
  ResourceMgr* resources = Application::sharedResourceMgr();
  if (resources != nullptr) {
    if (resources->loadingPaced()) {
      resources->paceBackgroundLoading(kLoadingBytesPerFrame);
    } else {
      resources->uploadLoadedTexturesFor(kUploadTimePerFrame);
    }
  }
  if (app_ != nullptr && app_->window() != nullptr) {
    app_->window()->pollEvents(*this);
  }
  playScriptedSwipe();
  MainThreadQueue::shared().drain();
  TimerQueue::shared().runDue();
}

// Pressed on the swipe's frame, moved a tenth of the way on each of the next
// ten frames, lifted on the frame after: the mouse's slot, as a hand would.
void ApplicationHost::playScriptedSwipe() {
  constexpr int kMoves = 10;
  const int step = frames_ - options_.swipeFrame;
  if (options_.swipeFrame <= 0 || step < 0 || step > kMoves + 1) {
    return;
  }
  const float t = static_cast<float>(std::min(step, kMoves)) / kMoves;
  const float x = static_cast<float>(options_.swipeFrom[0]) +
                  t * static_cast<float>(options_.swipeTo[0] - options_.swipeFrom[0]);
  const float y = static_cast<float>(options_.swipeFrom[1]) +
                  t * static_cast<float>(options_.swipeTo[1] - options_.swipeFrom[1]);
  if (step == 0) {
    touchBegan(0, x, y);
  } else if (step <= kMoves) {
    touchMoved(0, x, y);
  } else {
    touchEnded(0, x, y);
  }
}

bool ApplicationHost::writeScreenshot() {
  if (options_.screenshot.empty()) {
    return true;
  }
  GLCanvas* canvas = Application::sharedCanvas();
  Window* window = app_ != nullptr ? app_->window() : nullptr;
  if (canvas == nullptr || window == nullptr) {
    std::fprintf(stderr, "gulpo: no canvas to take a screenshot of\n");
    return false;
  }
  if (!writePng(options_.screenshot, window->readPixels(canvas->viewFramebuffer()))) {
    std::fprintf(stderr, "gulpo: cannot write the screenshot %s\n", options_.screenshot.c_str());
    return false;
  }
  return true;
}

// --- The window's events -------------------------------------------------------------

void ApplicationHost::touchBegan(int slot, float x, float y) {
  if (GLCanvas* canvas = Application::sharedCanvas()) {
    canvas->touchBegan(slot, x, y);
  }
}

void ApplicationHost::touchMoved(int slot, float x, float y) {
  if (GLCanvas* canvas = Application::sharedCanvas()) {
    canvas->touchMoved(slot, x, y);
  }
}

void ApplicationHost::touchEnded(int slot, float x, float y) {
  if (GLCanvas* canvas = Application::sharedCanvas()) {
    canvas->touchEnded(slot, x, y);
  }
}

void ApplicationHost::touchCancelled(int slot, float x, float y) {
  if (GLCanvas* canvas = Application::sharedCanvas()) {
    canvas->touchCancelled(slot, x, y);
  }
}

void ApplicationHost::textTyped(const std::string& utf8) {
  if (TextInputReceiver* field = TextInputFocus::current()) field->insertText(utf8);
}

void ApplicationHost::keyPressed(WindowKey key) {
  TextInputReceiver* field = TextInputFocus::current();
  if (field == nullptr) return;
  switch (key) {
    case WindowKey::Backspace: field->deleteBackward(); break;
    case WindowKey::Return: field->returnPressed(); break;
    case WindowKey::Escape: field->escapePressed(); break;
  }
}

void ApplicationHost::activeChanged(bool active) {
  if (app_ == nullptr) {
    return;
  }
  if (active) {
    app_->applicationDidBecomeActive(*this);
  } else {
    app_->applicationWillResignActive(*this);
  }
}
