/*
 * Builds the framework's shared objects at launch, hands them out and takes them down again.
 * applicationDidFinishLaunching runs the steps in an order where each uses earlier results:
 * settings and preferences, locale, window, screen sizes, canvas, device flags, managers and at
 * last the frame loop. The static accessors read through one pointer to the application launched
 * last, so they give null before a launch and after that application is gone. Going inactive and
 * active again is paired through the root controller's suspended state.
 */
#include "tillerkit/app/Application.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/DeviceProfile.h"
#include "platform/PlistValue.h"
#include "platform/Window.h"
#include "tillerkit/app/AppUIViewController.h"
#include "tillerkit/app/ApplicationHost.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/app/RootController.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/Accelerometer.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/media/MovieMgr.h"
#include "tillerkit/media/OALSound.h"
#include "tillerkit/media/SoundMgr.h"
#include "tillerkit/visual/ElementFactory.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/font/FaceChainFont.h"
#include "tillerkit/visual/font/Font.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// Not owned. Set at the start of a launch, so the accessors can still return null for objects that
// launch has not made yet.
Application* launched = nullptr;

// The 4-inch phone's screen height with retina drawing.
constexpr float kTallScreenHeight = 1136;

// The character goes through unsigned char because std::tolower is undefined for negative values,
// which bytes above 127 can be.
std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The value of an environment variable, "" when unset.
std::string environment(const char* name) {
  // getenv returns null for an unset name, and a std::string cannot be made from null.
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Searching backwards from position 0 tests for a prefix, so "C.UTF-8" is refused while
// "de_DE.UTF-8" passes.
bool isLanguage(const std::string& value) {
  return !value.empty() && value != "C" && value != "POSIX" && value.rfind("C.", 0) != 0;
}

}  // namespace

Application::Application() = default;

// The shared objects go in the reverse order of their making: the window last,
// as everything drawn needs its context.
Application::~Application() {
  // Has to come first: it compares the installed pointers with the members, which are null once
  // reset.
  uninstallSharedObjects();
  if (canvas_) {
    // The touch delegate is the root controller, which is released below while the canvas still
    // exists.
    canvas_->setTouchDelegate(nullptr);
  }
  movieMgr_.reset();
  soundMgr_.reset();
  accelerometer_.reset();
  rootController_.reset();
  resourceMgr_.reset();
  if (uiViewController_) {
    // The view controller holds its own reference to the canvas; dropping it keeps the canvas from
    // outliving the reset below.
    uiViewController_->setView(nullptr);
  }
  canvas_.reset();
  uiViewController_.reset();
  preferences_.reset();
  appSettings_.reset();
  window_.reset();
  // Another application may have launched since, and its pointer has to stay.
  if (launched == this) {
    launched = nullptr;
  }
}

// --- Shared objects -------------------------------------------------------------------

Application* Application::sharedApplication() { return launched; }

// Like the other accessors, this hands out a plain pointer; the application keeps the ownership,
// so it is good only while the application lives.
ApplicationSettings* Application::sharedAppSettings() {
  return launched != nullptr ? launched->appSettings_.get() : nullptr;
}

Preferences* Application::sharedPreferences() {
  return launched != nullptr ? launched->preferences_.get() : nullptr;
}

AppUIViewController* Application::sharedUIViewController() {
  return launched != nullptr ? launched->uiViewController_.get() : nullptr;
}

GLCanvas* Application::sharedCanvas() {
  return launched != nullptr ? launched->canvas_.get() : nullptr;
}

ResourceMgr* Application::sharedResourceMgr() {
  return launched != nullptr ? launched->resourceMgr_.get() : nullptr;
}

RootController* Application::sharedRootController() {
  return launched != nullptr ? launched->rootController_.get() : nullptr;
}

Accelerometer* Application::sharedAccelerometer() {
  return launched != nullptr ? launched->accelerometer_.get() : nullptr;
}

SoundMgr* Application::sharedSoundMgr() {
  return launched != nullptr ? launched->soundMgr_.get() : nullptr;
}

MovieMgr* Application::sharedMovieMgr() {
  return launched != nullptr ? launched->movieMgr_.get() : nullptr;
}

// --- Factories --------------------------------------------------------------------------

Ref<RootController> Application::createRootController() {
  // The factory only returns the object and the launch stores it, so a filled member here means it
  // is being made a second time. The other factories check the same way.
  if (rootController_) {
    reportAssertion("Assert");
  }
  return create<RootController>(nullptr);
}

Ref<ApplicationSettings> Application::createAppSettings() {
  if (appSettings_) {
    reportAssertion("Assert");
  }
  Ref<ApplicationSettings> settings = create<ApplicationSettings>();
  settings->init();
  return settings;
}

Ref<ResourceMgr> Application::createResourceMgr() {
  if (resourceMgr_) {
    reportAssertion("Assert");
  }
  return create<ResourceMgr>();
}

Ref<SoundMgr> Application::createSoundMgr() {
  if (soundMgr_) {
    reportAssertion("Assert");
  }
  // Takes the resource manager as it is now, so that one has to be made first.
  return create<SoundMgr>(resourceMgr_.get(), soundOutput());
}

AudioOutput Application::soundOutput() {
  // Without a host, as before a launch, the output is empty.
  return host_ != nullptr ? host_->takeSoundOutput() : AudioOutput{};
}

Ref<MovieMgr> Application::createMovieMgr() {
  if (movieMgr_) {
    reportAssertion("Assert");
  }
  Ref<MovieMgr> movies = create<MovieMgr>();
  // A deterministic run shows, in every frame, the movie frame that is due.
  movies->setWaitsForFrames(host_ != nullptr && host_->options().fixedStep);
  return movies;
}

Ref<AppUIViewController> Application::createUIViewController() {
  if (uiViewController_) {
    reportAssertion("Assert");
  }
  return create<AppUIViewController>();
}

Ref<Preferences> Application::createPreferences() {
  if (preferences_) {
    reportAssertion("Assert");
  }
  return create<Preferences>();
}

Ref<Accelerometer> Application::createAccelerometer() {
  if (accelerometer_) {
    reportAssertion("Assert");
  }
  return create<Accelerometer>();
}

Ref<GLCanvas> Application::createCanvas() {
  if (canvas_) {
    reportAssertion("Assert");
  }
  // The canvas is made on window_ and sized from the host's screen; without a host the frame is
  // empty.
  const Rectangle frame = host_ != nullptr ? host_->mainScreenBounds() : Rectangle{};
  Ref<GLCanvas> canvas = create<GLCanvas>(window_.get(), frame);
  // A canvas without a context is dropped here. canvas_ then stays null, which the later launch
  // steps test for.
  return canvas->hasContext() ? canvas : nullptr;
}

// --- Launch -----------------------------------------------------------------------------

void Application::applicationDidFinishLaunching(ApplicationHost& application) {
  // Both are set before any object is made: several factories read host_, and the static accessors
  // go through launched.
  host_ = &application;
  launched = this;
  installUncaughtExceptionHandler();
  appSettings_ = createAppSettings();
  SharedObjects::installAppSettings(appSettings_.get());
  preferences_ = createPreferences();
  // Needs the settings and the preferences, and may write the locale back into the settings.
  chooseLaunchLocale();
  application.setStatusBarHidden(appSettings_->getBool(SETTING_STATUS_BAR_HIDDEN));
  // Without a window the launch ends here: no canvas or manager is made, and their accessors keep
  // returning null.
  if (!openWindow(application)) {
    return;
  }
  uiViewController_ = createUIViewController();
  // Writes the screen sizes in undoubled form, so it has to run before setDeviceFlags, which may
  // double them.
  updateOrientation();
  createCanvasForWindow();
  // Runs after the canvas is made, because retina drawing is set on the canvas and is left off
  // without one.
  setDeviceFlags(application);
  publishDeviceValues();
  createManagers();
  connectFramework();
  startFrameLoop();
}

// When the settings do not ask for the system locale, the locale they already hold is left alone.
void Application::chooseLaunchLocale() {
  if (appSettings_->getBool(SETTING_USE_SYSTEM_LOCALE)) {
    const std::string locale =
        chooseLocale(preferences_->getStringForKey("PREFS_LOCALE"), systemPreferredLanguage());
    appSettings_->setString(SETTING_LOCALE, locale);
  }
}

bool Application::openWindow(ApplicationHost& application) {
  std::string error;
  // The window is handed over with its ownership; on null the reason is in error and goes to the
  // host.
  std::unique_ptr<Window> window = application.takeWindow(error);
  if (!window) {
    application.failLaunch(error);
    return false;
  }
  setWindow(std::move(window));
  return true;
}

void Application::createCanvasForWindow() {
  canvas_ = createCanvas();
  if (canvas_) {
    canvas_->userInteractionEnabled = appSettings_->getBool(SETTING_INTERACTION_ENABLED);
    canvas_->multipleTouchEnabled = appSettings_->getBool(SETTING_MULTITOUCH_ENABLED);
  }
}

// A 2x screen draws at scale 2 when the settings ask for retina drawing (on a
// tablet only when they allow retina there); the screen sizes double with it.
void Application::setDeviceFlags(ApplicationHost& application) {
  // The flags are globals, so each is given a value before the early returns below.
  IS_IPAD = application.isTablet();
  IS_TALL_SCREEN = false;
  IS_RETINA = false;
  // On a tablet without this setting both retina and tall screen stay false, whatever the screen's
  // scale.
  if (IS_IPAD && !appSettings_->getBool(SETTING_RETINA_IPAD)) {
    return;
  }
  if (application.mainScreenScale() != 2.0f || !canvas_) {
    return;
  }
  // Says that the screen is a 2x one. It is true even when SETTING_RETINA is off, in which case
  // the sizes below are not doubled.
  IS_RETINA = true;
  if (appSettings_->getBool(SETTING_RETINA)) {
    canvas_->setContentScaleFactor(2.0f);
    SCREEN_WIDTH *= 2;
    SCREEN_HEIGHT *= 2;
    REAL_SCREEN_WIDTH *= 2;
    REAL_SCREEN_HEIGHT *= 2;
  }
  // Compared after the doubling: a height of 568 becomes 1136 and counts as tall, while an
  // undoubled 568 does not.
  IS_TALL_SCREEN = SCREEN_HEIGHT == kTallScreenHeight;
}

void Application::publishDeviceValues() {
  SCREEN_ORIENTATION = appSettings_->getInt(SETTING_ORIENTATION);
}

void Application::createManagers() {
  // Comes before the sound manager, whose factory passes resourceMgr_ on.
  resourceMgr_ = createResourceMgr();
  // A deterministic run loads a part of each batch every frame.
  if (resourceMgr_) resourceMgr_->setLoadingPaced(host_ != nullptr && host_->options().fixedStep);
  rootController_ = createRootController();
  accelerometer_ = createAccelerometer();
  soundMgr_ = createSoundMgr();
  movieMgr_ = createMovieMgr();
}

// The shared objects that the lower layers reach, and the resource kinds and
// layout tags of the framework's higher layers.
void Application::connectFramework() {
  // These pointers have to be withdrawn before the objects go, which the destructor does through
  // uninstallSharedObjects.
  SharedObjects::installResourceMgr(resourceMgr_.get());
  // The root controller serves as the suspend state that the lower layers see.
  SharedObjects::installSuspendState(rootController_.get());
  Font::registerResourceLoader();
  FaceChainFont::install();
  Text::registerLayoutTag();
  OALSound::registerResourceLoader();
  ElementFactory::registerElementResourceLoader();
}

// Only what this application installed: another may have replaced it.
void Application::uninstallSharedObjects() {
  if (SharedObjects::appSettings() == appSettings_.get()) {
    SharedObjects::installAppSettings(nullptr);
  }
  if (SharedObjects::resourceMgr() == resourceMgr_.get()) {
    SharedObjects::installResourceMgr(nullptr);
  }
  // Compares through the SuspendState base, the form in which it was installed; a base's address
  // can differ from that of the whole object.
  if (SharedObjects::suspendState() == static_cast<SuspendState*>(rootController_.get())) {
    SharedObjects::installSuspendState(nullptr);
  }
}

// Needs the managers, since the root controller takes the touches and the movie manager is the
// overlay. The canvas is shown before the root controller is activated.
void Application::startFrameLoop() {
  if (canvas_) {
    uiViewController_->setView(canvas_);
    canvas_->setTouchDelegate(rootController_.get());
    canvas_->setOverlay(movieMgr_.get());
    canvas_->multipleTouchEnabled = appSettings_->getBool(SETTING_MULTITOUCH_ENABLED);
    canvas_->show();
  }
  // Activated even when there is no canvas.
  rootController_->activate();
}

void Application::updateOrientation() {
  // The platform's interface orientations for ScreenOrientation 0 to 3.
  static constexpr int kStatusBarOrientations[] = {1, 2, 4, 3};
  // Without settings the orientation is 0. The range check also guards the table above, which has
  // four entries: orientation 2 gives 4 and orientation 3 gives 3.
  const int orientation = appSettings_ != nullptr ? appSettings_->getInt(SETTING_ORIENTATION) : 0;
  const bool known =
      orientation >= ORIENTATION_PORTRAIT && orientation <= ORIENTATION_LANDSCAPE_RIGHT;
  if (!known) {
    reportAssertion("Assert");
  } else if (host_ != nullptr) {
    host_->setStatusBarOrientation(kStatusBarOrientations[orientation]);
  }
  // The real sizes follow the screen even for an unknown orientation; SCREEN_WIDTH and
  // SCREEN_HEIGHT then keep their earlier values.
  const Rectangle bounds = host_ != nullptr ? host_->mainScreenBounds() : Rectangle{};
  REAL_SCREEN_WIDTH = bounds.w;
  REAL_SCREEN_HEIGHT = bounds.h;
  if (!known) {
    reportAssertion("Assert");
    return;
  }
  // The host's bounds are taken as upright, so landscape swaps them: a screen of 320 by 568 gives
  // 320 by 568 in portrait and 568 by 320 in landscape.
  const bool portrait = orientation <= ORIENTATION_PORTRAIT_UPSIDE_DOWN;
  SCREEN_WIDTH = portrait ? bounds.w : bounds.h;
  SCREEN_HEIGHT = portrait ? bounds.h : bounds.w;
}

void Application::setWindow(std::unique_ptr<Window> window) { window_ = std::move(window); }

// --- Life cycle -------------------------------------------------------------------------

void Application::applicationWillResignActive(ApplicationHost& /*application*/) {
  // The root controller's state is the guard: a repeated call finds it suspended and leaves sound
  // and movies alone.
  if (rootController_ && !rootController_->isSuspended()) {
    rootController_->suspend();
    if (soundMgr_) {
      soundMgr_->suspend();
    }
    if (movieMgr_) {
      movieMgr_->applicationWillResignActive();
    }
  }
}

void Application::applicationDidBecomeActive(ApplicationHost& /*application*/) {
  // The counterpart of resigning: an activation with no suspension before it, such as one right
  // after launch, does nothing.
  if (rootController_ && rootController_->isSuspended()) {
    rootController_->resume();
    if (soundMgr_) {
      soundMgr_->resume();
    }
    if (movieMgr_) {
      movieMgr_->continuePlayback();
    }
  }
}

void Application::applicationDidEnterBackground(ApplicationHost& /*application*/) {}
void Application::applicationWillEnterForeground(ApplicationHost& /*application*/) {}
void Application::applicationDidReceiveMemoryWarning(ApplicationHost& /*application*/) {}
void Application::applicationSignificantTimeChange(ApplicationHost& /*application*/) {}
void Application::applicationWillTerminate(ApplicationHost& /*application*/) {}

// --- Locale -----------------------------------------------------------------------------

std::string Application::chooseLocale(const PlistValue& storedLocale,
                                      const std::string& systemLanguage) {
  // A stored string is taken whole, without lower-casing or cutting. The system language is
  // reduced, so "pt_BR.UTF-8" becomes "pt" and then "br" below.
  std::string locale = storedLocale.type() == PlistValue::Type::String
                           ? storedLocale.asString()
                           : lowerCase(systemLanguage).substr(0, 2);
  // Only a stored string can match "zh-hans", as the system language has been cut to two letters
  // by now.
  if (locale == "pt") {
    locale = "br";
  } else if (lowerCase(locale) == "zh-hans") {
    locale = "zh";
  }
  return locale;
}

std::string Application::systemPreferredLanguage() {
  const std::string languages = environment("LANGUAGE");
  // LANGUAGE is a list parted by colons: "de:en" gives "de". Without a colon the whole value is
  // taken.
  const std::string first = languages.substr(0, languages.find(':'));
  // The first usable entry wins, so LC_ALL outranks LC_MESSAGES and that outranks LANG. The value
  // is returned as it stands, such as "de_DE.UTF-8"; chooseLocale shortens it.
  for (const std::string& candidate :
       {first, environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG")}) {
    if (isLanguage(candidate)) {
      return candidate;
    }
  }
  return "en";
}
