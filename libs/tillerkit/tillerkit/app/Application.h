#pragma once

#include <memory>
#include <string>

#include "tillerkit/base/Object.h"

class Accelerometer;
struct AudioOutput;
class AppUIViewController;
class ApplicationHost;
class ApplicationSettings;
class GLCanvas;
class MovieMgr;
class SoundMgr;
class PlistValue;
class Preferences;
class ResourceMgr;
class RootController;
class Window;

// The application delegate: at launch it makes every shared object of the
// framework, in a fixed order, through overridable factory operations, sets
// the device flags and screen dimensions (DeviceFlags.h), and starts the
// frame loop; afterwards it follows the application's life cycle. A game
// derives its own application from this class and overrides the factories.
//
// The shared objects are handed out by class operations (sharedRootController
// and its kin): those of the application launched last, while it lives; null
// before a launch made them. The host (ApplicationHost) delivers launch,
// resign-active, become-active and terminate in the platform's order.
class Application : public Object {
public:
  Application();
  ~Application() override;

  // --- Shared objects ---
  static Application* sharedApplication();
  static ApplicationSettings* sharedAppSettings();
  static Preferences* sharedPreferences();
  static AppUIViewController* sharedUIViewController();
  static GLCanvas* sharedCanvas();
  static ResourceMgr* sharedResourceMgr();
  static RootController* sharedRootController();
  static Accelerometer* sharedAccelerometer();
  static SoundMgr* sharedSoundMgr();
  static MovieMgr* sharedMovieMgr();

  // --- Factories (each reports when its shared object already exists) ---
  virtual Ref<RootController> createRootController();
  // Settings made by a factory are initialised (ApplicationSettings::init).
  virtual Ref<ApplicationSettings> createAppSettings();
  virtual Ref<ResourceMgr> createResourceMgr();
  virtual Ref<SoundMgr> createSoundMgr();
  virtual Ref<MovieMgr> createMovieMgr();
  virtual Ref<AppUIViewController> createUIViewController();
  virtual Ref<Preferences> createPreferences();
  virtual Ref<Accelerometer> createAccelerometer();
  // Null when the window has no usable context.
  virtual Ref<GLCanvas> createCanvas();
  // For a sound manager on the default output: the output the host opened
  // ahead of the launch, else an empty one (the manager opens it).
  AudioOutput soundOutput();

  // --- Life cycle ---
  // Makes the shared objects and starts the frame loop. When no window can
  // be opened, tells the host why and stops there.
  virtual void applicationDidFinishLaunching(ApplicationHost& application);
  virtual void applicationDidEnterBackground(ApplicationHost& application);
  virtual void applicationWillEnterForeground(ApplicationHost& application);
  // Suspends the root controller, then the sound manager (once).
  virtual void applicationWillResignActive(ApplicationHost& application);
  // Resumes the root controller, then the sound manager (once).
  virtual void applicationDidBecomeActive(ApplicationHost& application);
  virtual void applicationDidReceiveMemoryWarning(ApplicationHost& application);
  virtual void applicationSignificantTimeChange(ApplicationHost& application);
  virtual void applicationWillTerminate(ApplicationHost& application);

  // Sets the screen dimensions for SETTING_ORIENTATION (and tells the host
  // the status bar's orientation).
  void updateOrientation();

  Window* window() const { return window_.get(); }
  void setWindow(std::unique_ptr<Window> window);

  // --- The launch's locale rule ---
  // The locale for SETTING_LOCALE: the stored "PREFS_LOCALE" when it is a
  // string, else the system language lower-cased and cut to 2 letters; then
  // "pt" becomes "br" and any case of "zh-hans" becomes "zh".
  static std::string chooseLocale(const PlistValue& storedLocale,
                                  const std::string& systemLanguage);
  // The system's first preferred language, from LANGUAGE (its first entry),
  // LC_ALL, LC_MESSAGES or LANG, skipping the "C" and "POSIX" locales; "en"
  // when none is set.
  static std::string systemPreferredLanguage();

private:
  void chooseLaunchLocale();
  bool openWindow(ApplicationHost& application);
  void createCanvasForWindow();
  void setDeviceFlags(ApplicationHost& application);
  void createManagers();
  void connectFramework();
  void uninstallSharedObjects();
  void startFrameLoop();
  // Hands the device flags and screen to the parts of the framework that
  // keep their own copy.
  void publishDeviceValues();

  ApplicationHost* host_ = nullptr;  // not owned; the host of the launch
  std::unique_ptr<Window> window_;
  Ref<ApplicationSettings> appSettings_;
  Ref<Preferences> preferences_;
  Ref<AppUIViewController> uiViewController_;
  Ref<GLCanvas> canvas_;
  Ref<ResourceMgr> resourceMgr_;
  Ref<RootController> rootController_;
  Ref<Accelerometer> accelerometer_;
  Ref<SoundMgr> soundMgr_;
  Ref<MovieMgr> movieMgr_;
};
