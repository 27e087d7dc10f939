#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes/app/KVBAppIdentity.h"
#include "classes/app/PushFormTransport.h"
#include "classes/root/AnalyticsFunnel.h"
#include "classes/root/RootActiveScreen.h"
#include "classes/services/NotificationRegistration.h"
#include "platform/OperationQueue.h"
#include "platform/PlistValue.h"
#include "tillerkit/app/Application.h"

struct LocalNotification;

// The game's application: it supplies the game's shared objects through the
// framework's factories and adds the game's launch steps (crash reporting,
// the integrity of the saved booster counters, the launch analytics event,
// the push-messaging session, notification registration), the life-cycle
// handlers (saving, the daily-gift reminder, suspending and resuming) and the
// hand-over of notifications to the push-messaging client. Devices register
// for push messages only through that client: the game itself sends nothing.
//
// It installs the game's answers for the classes that ask through
// AppIdentity, AnalyticsEvents, ActiveScreen and NotificationRegistration
// while it lives.
// Main thread only.
class KVBApp : public Application {
public:
  // The key of the launch options under which a tapped push message arrives.
  static constexpr const char* kRemoteNotificationLaunchKey =
      "UIApplicationLaunchOptionsRemoteNotificationKey";
  static constexpr int DAILY_GIFT_NOTIFICATION_ID = 1;
  // Badge, sound and alert.
  static constexpr int kNotificationTypes = 7;
  static constexpr const char* kDisplayName = "Marrowbell";

  KVBApp();
  ~KVBApp() override;

  // The options the next launch is given (empty by default).
  void setLaunchOptions(PlistValue::Dictionary options) { launchOptions_ = std::move(options); }

  // --- Factories (the game's own classes) ---
  Ref<RootController> createRootController() override;
  Ref<ApplicationSettings> createAppSettings() override;
  Ref<ResourceMgr> createResourceMgr() override;
  Ref<Preferences> createPreferences() override;
  Ref<SoundMgr> createSoundMgr() override;
  Ref<AppUIViewController> createUIViewController() override;

  // --- Life cycle ---
  // The framework launch, then the game's launch steps; true.
  bool applicationDidFinishLaunchingWithOptions(ApplicationHost& application,
                                                const PlistValue::Dictionary& launchOptions);
  // Launches with the options set before.
  void applicationDidFinishLaunching(ApplicationHost& application) override;
  // Saves, re-arms the daily-gift reminder, suspends the root controller and
  // then the sound.
  void applicationWillResignActive(ApplicationHost& application) override;
  // Resumes the root controller and then the sound, clears the badge and
  // shows the notifications that came due.
  void applicationDidBecomeActive(ApplicationHost& application) override;
  void applicationWillTerminate(ApplicationHost& application) override;

  // --- Notifications ---
  void applicationDidRegisterUserNotificationSettings(int types);
  void applicationDidRegisterForRemoteNotificationsWithDeviceToken(
      const std::vector<uint8_t>& deviceToken);
  void applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string& error);
  void applicationDidReceiveRemoteNotification(const PlistValue::Dictionary& payload);
  void applicationDidReceiveLocalNotification(const LocalNotification& notification);
  // No URL is handled.
  bool applicationOpenURLSourceApplicationAnnotation(const std::string& /*url*/,
                                                     const std::string& /*source*/) {
    return false;
  }
  // Shows each scheduled notification that came due as the game's message.
  void deliverDueNotifications();

  static void registerForNotification();
  static void scheduleLocalNotificationAfterWithMessageAndId(int seconds,
                                                             const std::string& message, int id);
  // Cancels the first scheduled notification with that id.
  static void cancelLocalNotification(int id);

  // Two lower-case hex digits per byte.
  static std::string deviceTokenHex(const std::vector<uint8_t>& deviceToken);
  // The device's tags for the push service, in their fixed order.
  static PlistValue::Array deviceTags();

private:
  void logLaunchEvent(const PlistValue::Dictionary& launchOptions);
  void rearmDailyGiftReminder();
  void checkNotificationsEverySecond();
  void fillApplicationInfo();

  PlistValue::Dictionary launchOptions_;
  KVBAppIdentity identity_;
  AnalyticsFunnel funnel_;
  RootActiveScreen activeScreen_;
  // Registration as the game's lower code asks for it.
  struct Registration : NotificationRegistration {
    void registerForNotification() override { KVBApp::registerForNotification(); }
    void cancelLocalNotification(int id) override { KVBApp::cancelLocalNotification(id); }
  };
  Registration notificationRegistration_;
  PushFormTransport pushTransport_;
  // Sets up the run-time fonts' faces from the launch on.
  std::unique_ptr<OperationQueue> fontSetUp_;
};
