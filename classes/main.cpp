// The game's entry point: reads the options and runs the application on the
// chosen device until the window is closed or the frame count is reached.
//
// Until the game's own screens exist, the root controller shows a plain start
// screen: a dark teal view with a warm yellow square in its middle.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "classes/RetinaScreen.h"
#include "platform/LaunchOptions.h"
#include "platform/Paths.h"
#include "tillerkit/core/Application.h"
#include "tillerkit/core/ApplicationHost.h"
#include "tillerkit/core/DeviceFlags.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/RootController.h"
#include "tillerkit/core/ViewController.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/View.h"

namespace {

// Both colours are exact in the canvas's RGB565, so a screenshot holds these
// bytes: 0x10, 0x59, 0x5a and 0xe7, 0xa2, 0x42.
constexpr RGBAColor kBackground{16.0f / 255.0f, 89.0f / 255.0f, 90.0f / 255.0f, 1.0f};
constexpr RGBAColor kMark{231.0f / 255.0f, 162.0f / 255.0f, 66.0f / 255.0f, 1.0f};

constexpr int kStartViewID = 0;
constexpr int kStartControllerID = 0;

Ref<RectangleElement> rectangle(float w, float h, RGBAColor color) {
  Ref<RectangleElement> r = create<RectangleElement>();
  r->width = w;
  r->height = h;
  r->color = color;
  return r;
}

// The start screen: the background over the whole screen, the mark a quarter
// of the screen's width wide in its centre.
class StartController : public ViewController {
public:
  explicit StartController(ViewController* parent) : ViewController(parent) {
    Ref<View> view = create<View>();
    view->addChild(rectangle(SCREEN_WIDTH, SCREEN_HEIGHT, kBackground));
    Ref<RectangleElement> mark = rectangle(SCREEN_WIDTH / 4, SCREEN_WIDTH / 4, kMark);
    mark->setAnchorParentAnchor(CENTER, CENTER);
    view->addChild(mark);
    addViewWithID(view, kStartViewID);
  }

  void activate() override {
    ViewController::activate();
    showView(kStartViewID);
  }
};

class GulpoApp : public Application {
public:
  void applicationDidFinishLaunching(ApplicationHost& application) override {
    Application::applicationDidFinishLaunching(application);
    RootController* root = sharedRootController();
    if (root == nullptr) {
      return;  // the launch stopped: no window
    }
    setRetinaScreen(IS_RETINA);
    root->addChildWithID(create<StartController>(root), kStartControllerID);
    root->activateChild(kStartControllerID);
  }
};

int run(const LaunchOptions& options) {
  if (!options.dataDir.empty()) {
    Paths::setDataDir(options.dataDir);
  }
  if (!options.resources.empty()) {
    ResourceMgr::setResourceFolder(options.resources);
  }
  ApplicationHost host(options);
  Ref<GulpoApp> app = create<GulpoApp>();
  return host.run(*app);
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
  // An error nothing else caught ends the run as a failure.
  try {
    return run(parsed.options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gulpo: stopped by an unexpected error: %s\n", e.what());
    return 1;
  }
}
