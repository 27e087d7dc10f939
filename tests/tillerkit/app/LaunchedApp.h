#pragma once

// Helpers for tests that need a launched application: the shared root
// controller, the canvas and a real OpenGL ES 1.1 context (SDL's offscreen
// driver under ctest).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/DeviceProfile.h"
#include "platform/LaunchOptions.h"
#include "platform/Paths.h"
#include "platform/RgbaImage.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/TempDir.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/ApplicationHost.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/app/RootController.h"
#include "tillerkit/app/ViewController.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/View.h"

// Settings whose rows can be changed before the application reads them.
class TestSettings : public ApplicationSettings {
public:
  explicit TestSettings(std::vector<SettingsDefault> changes) {
    std::span<const SettingsDefault> base = ApplicationSettings::getSettingsDefaults();
    rows_.assign(base.begin(), base.end());
    for (const SettingsDefault& change : changes) {
      rows_[static_cast<std::size_t>(change.key)] = change;
    }
  }
  std::span<const SettingsDefault> getSettingsDefaults() override { return rows_; }

private:
  std::vector<SettingsDefault> rows_;
};

// An application with changed settings rows.
class TestApplication : public Application {
public:
  explicit TestApplication(std::vector<SettingsDefault> changes = {})
      : changes_(std::move(changes)) {}
  Ref<ApplicationSettings> createAppSettings() override {
    Ref<ApplicationSettings> settings = create<TestSettings>(changes_);
    settings->init();
    return settings;
  }

private:
  std::vector<SettingsDefault> changes_;
};

// An application launched on a device with a fixed step, in a data folder of
// its own; the host stops after `frames` refreshes (0: never). The
// process-wide device values are put back when it goes.
class LaunchedApp {
public:
  explicit LaunchedApp(const char* device = "phone", Ref<Application> app = nullptr, int frames = 0)
      : app_(app ? app : Ref<Application>(create<TestApplication>())), locale_(currentLocale()) {
    Paths::setDataDir(data_.path());
    UserDefaults::resetStandardUserDefaults();
    LaunchOptions options;
    options.device = DeviceProfile::find(device);
    options.fixedStep = true;
    options.frames = frames;
    host_ = std::make_unique<ApplicationHost>(options);
    launched_ = host_->launch(*app_);
  }

  ~LaunchedApp() {
    app_.reset();
    host_.reset();
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
    setCurrentLocale(locale_);
    IS_IPAD = IS_RETINA = IS_TALL_SCREEN = false;
    REAL_SCREEN_WIDTH = REAL_SCREEN_HEIGHT = SCREEN_WIDTH = SCREEN_HEIGHT = 0;
    SCREEN_ORIENTATION = ORIENTATION_PORTRAIT;
  }

  LaunchedApp(const LaunchedApp&) = delete;
  LaunchedApp& operator=(const LaunchedApp&) = delete;

  bool ready() const { return launched_ && Application::sharedCanvas() != nullptr; }
  std::string error() const { return host_->launchError(); }
  ApplicationHost& host() { return *host_; }
  Application& app() { return *app_; }
  RootController& root() { return *Application::sharedRootController(); }
  GLCanvas& canvas() { return *Application::sharedCanvas(); }

  // Display refreshes: the clock moves 1/60 s and the frame timer fires.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      host_->runFrame();
    }
  }
  // Moves the clock without running a frame.
  void wait(double seconds) { host_->clock().advance(seconds); }

  // What the canvas holds now, top row first (RGB565 precision).
  RgbaImage pixels() { return app_->window()->readPixels(canvas().viewFramebuffer()); }

private:
  TempDir data_;
  Ref<Application> app_;
  std::string locale_;
  std::unique_ptr<ApplicationHost> host_;
  bool launched_ = false;
};

// A view that records what the controller sends it; optionally filled with
// one colour over the whole screen.
class ProbeView : public View {
public:
  struct TouchRecord {
    char kind;  // 'd' down, 'm' move, 'u' up
    float x;
    float y;
  };

  explicit ProbeView(RGBAColor fill = RGBAColor{0, 0, 0, 0}) {
    if (fill.a > 0) {
      Ref<RectangleElement> r = create<RectangleElement>();
      r->width = width;
      r->height = height;
      r->color = fill;
      addChild(r);
    }
  }

  void update(float dt) override {
    View::update(dt);
    deltas.push_back(dt);
    if (throwInUpdate) {
      throw std::runtime_error("update failed");
    }
  }
  void draw() override {
    ++draws;
    View::draw();
  }
  bool onTouchDownXY(float x, float y) override { return record('d', x, y); }
  bool onTouchMoveXY(float x, float y) override { return record('m', x, y); }
  bool onTouchUpXY(float x, float y) override { return record('u', x, y); }

  std::vector<float> deltas;
  int draws = 0;
  std::vector<TouchRecord> touches;
  bool throwInUpdate = false;

private:
  bool record(char kind, float x, float y) {
    touches.push_back({kind, x, y});
    return true;
  }
};

// A controller with views under ids 0, 1, ... that shows view 0 when it
// activates.
class ProbeController : public ViewController {
public:
  explicit ProbeController(ViewController* parent) : ViewController(parent) {}

  ProbeView* addProbeView(int viewID, RGBAColor fill = RGBAColor{0, 0, 0, 0}) {
    Ref<ProbeView> view = create<ProbeView>(fill);
    addViewWithID(view, viewID);
    return view.get();
  }
  ProbeView* probe(int viewID) { return dynamic_cast<ProbeView*>(getView(viewID)); }

  void activate() override {
    ViewController::activate();
    if (getView(0) != nullptr) {
      showView(0);
    }
  }
};

// Adds a probe controller to `parent` under `childID` and activates it.
inline ProbeController* activateProbe(ViewController& parent, int childID,
                                      RGBAColor fill = RGBAColor{0, 0, 0, 0}) {
  Ref<ProbeController> controller = create<ProbeController>(&parent);
  controller->addProbeView(0, fill);
  parent.addChildWithID(controller, childID);
  parent.activateChild(childID);
  return controller.get();
}
