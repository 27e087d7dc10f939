/*
 * Checks how Application derives the locale, the device flags, the screen sizes and the shared
 * objects from settings, environment and device profile, and that the shared pointers go away with
 * the app. The locale tests call static functions directly. Most launch tests build a LaunchedApp
 * on the stack, assert ready() before relying on anything else, and then read the globals that the
 * launch has set. The app ends with its scope, so a test that launches twice or looks at the state
 * afterwards puts the first app in a block of its own.
 */
#include "tillerkit/app/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/PlistValue.h"
#include "support/ScopedEnv.h"
#include "tillerkit/app/AppUIViewController.h"
#include "tillerkit/app/LaunchedApp.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/media/SoundMgr.h"
#include "tillerkit/visual/Image.h"

namespace {

// A stored string wins over the system's language: "fr" with a "de" system gives "fr". Letter case
// matters differently by source: the system's "PT-br" still becomes "br", while a stored "PT"
// stays as it is.
TEST(ApplicationLocale, StoredOrSystemLanguageWithTheTwoRenamings) {
  const struct {
    PlistValue stored;
    const char* system;
    const char* locale;
  } cases[] = {
      {PlistValue(), "pt_BR.UTF-8", "br"},  // cut to "pt", read as "br"
      {PlistValue(), "PT-br", "br"},       {PlistValue(), "zh_CN.UTF-8", "zh"},
      {PlistValue(), "ru_RU.UTF-8", "ru"}, {PlistValue("zh-Hans"), "en", "zh"},  // any letter case
      {PlistValue("ZH-HANS"), "en", "zh"}, {PlistValue("fr"), "de", "fr"},
      {PlistValue("PT"), "en", "PT"},  // "pt" is matched case-sensitively
      {PlistValue(5), "de_DE", "de"},  // not a string: none stored
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Application::chooseLocale(c.stored, c.system), c.locale) << c.system;
  }
}

class EnvironmentTest : public ::testing::Test {
protected:
  // Clears the locale variables of the machine running the tests, which would otherwise decide the
  // results. The fixture's env remembers the value from before its first change to a variable, so
  // later set() calls in a test do not alter what is put back.
  void SetUp() override {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) env.unset(name);
  }
  ScopedEnv env;
};

// The variables pile up from step to step, so each new expectation also shows which one outranks
// those already set. LC_ALL holding "C.UTF-8" is passed over rather than ending the search: LANG
// still answers after it, and so does LC_MESSAGES later. Of LANGUAGE's colon-separated list only
// the first entry counts, "pt_BR" out of "pt_BR:en".
TEST_F(EnvironmentTest, SystemLanguageComesFromTheFirstLocaleVariableSet) {
  EXPECT_EQ(Application::systemPreferredLanguage(), "en");
  env.set("LANG", "de_DE.UTF-8");
  EXPECT_EQ(Application::systemPreferredLanguage(), "de_DE.UTF-8");
  env.set("LC_ALL", "C.UTF-8");  // not a language
  EXPECT_EQ(Application::systemPreferredLanguage(), "de_DE.UTF-8");
  env.set("LC_MESSAGES", "fr_FR");
  EXPECT_EQ(Application::systemPreferredLanguage(), "fr_FR");
  env.set("LANGUAGE", "pt_BR:en");
  EXPECT_EQ(Application::systemPreferredLanguage(), "pt_BR");
}

TEST_F(EnvironmentTest, LaunchSetsTheLocaleOnlyWhenTheSettingsAskForTheSystemOne) {
  env.set("LANG", "pt_PT.UTF-8");
  {
    // With the setting left at its default the Portuguese system language is ignored and the
    // locale stays "en". The block ends this app before the next launch, since both work on the
    // same shared objects and current locale.
    LaunchedApp launched("phone");
    ASSERT_TRUE(launched.ready()) << launched.error();
    EXPECT_EQ(Application::sharedAppSettings()->getString(SETTING_LOCALE), "en");
    EXPECT_EQ(currentLocale(), "en");
  }
  // Now "pt_PT.UTF-8" is cut to "pt" and read as "br", the same renaming as for Brazil.
  LaunchedApp launched("phone", create<TestApplication>(std::vector{
                                    SettingsDefault::ofBool(SETTING_USE_SYSTEM_LOCALE, true)}));
  ASSERT_TRUE(launched.ready()) << launched.error();
  EXPECT_EQ(Application::sharedAppSettings()->getString(SETTING_LOCALE), "br");
  EXPECT_EQ(currentLocale(), "br");
}

// What launch makes of each device, with retina drawing off (the base
// settings) and on (everywhere).
TEST(ApplicationLaunch, DeviceProfilesGiveFlagsAndScreenSizes) {
  // The screen size follows the settings, the backing width follows the device. A "retina" phone
  // with the settings off keeps a 320 x 480 screen over a backing 640 wide; with them on, both are
  // 640 wide. The tall flag needs the settings too: "tall" without them is 568 high, yet
  // IS_TALL_SCREEN stays false.
  const struct {
    const char* device;
    bool retinaSettings;
    bool ipad, retina, tall;
    float w, h;
    float backingW;
  } cases[] = {
      {"phone", false, false, false, false, 320, 480, 320},
      {"phone", true, false, false, false, 320, 480, 320},
      {"retina", false, false, true, false, 320, 480, 640},
      {"retina", true, false, true, false, 640, 960, 640},
      {"tall", false, false, true, false, 320, 568, 640},
      {"tall", true, false, true, true, 640, 1136, 640},
      {"tablet", true, true, false, false, 768, 1024, 768},
      {"retina-tablet", false, true, false, false, 768, 1024, 1536},
      {"retina-tablet", true, true, true, false, 1536, 2048, 1536},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + (c.retinaSettings ? " retina on" : " retina off"));
    std::vector<SettingsDefault> rows;
    if (c.retinaSettings) {
      // Phones and tablets have separate retina settings, so both are switched on and the same
      // rows serve any device of the table. A device without a retina screen, such as "phone",
      // must come out unchanged.
      rows = {SettingsDefault::ofBool(SETTING_RETINA, true),
              SettingsDefault::ofBool(SETTING_RETINA_IPAD, true)};
    }
    // A new app for each row, gone at the end of the iteration, so the next row starts from a
    // launch of its own.
    LaunchedApp launched(c.device, create<TestApplication>(rows));
    ASSERT_TRUE(launched.ready()) << launched.error();
    EXPECT_EQ(IS_IPAD, c.ipad);
    EXPECT_EQ(IS_RETINA, c.retina);
    EXPECT_EQ(IS_TALL_SCREEN, c.tall);
    EXPECT_EQ(SCREEN_WIDTH, c.w);
    EXPECT_EQ(SCREEN_HEIGHT, c.h);
    EXPECT_EQ(REAL_SCREEN_WIDTH, c.w);
    EXPECT_EQ(REAL_SCREEN_HEIGHT, c.h);
    EXPECT_EQ(SCREEN_WIDTH, c.w);
    EXPECT_EQ(launched.canvas().backingWidth(), static_cast<int>(c.backingW));
  }
}

// A setting of 2 has to arrive as ORIENTATION_LANDSCAPE_LEFT in the game and as 4 at the host's
// status bar. Only the game screen turns to 480 x 320; code that needs the device's own pixels
// still reads 320 x 480.
TEST(ApplicationLaunch, LandscapeSwapsTheGameScreenButNotTheRealOne) {
  LaunchedApp launched("phone", create<TestApplication>(
                                    std::vector{SettingsDefault::ofInt(SETTING_ORIENTATION, 2)}));
  ASSERT_TRUE(launched.ready()) << launched.error();
  EXPECT_EQ(SCREEN_WIDTH, 480);
  EXPECT_EQ(SCREEN_HEIGHT, 320);
  EXPECT_EQ(REAL_SCREEN_WIDTH, 320);
  EXPECT_EQ(REAL_SCREEN_HEIGHT, 480);
  EXPECT_EQ(SCREEN_ORIENTATION, ORIENTATION_LANDSCAPE_LEFT);
  EXPECT_EQ(launched.host().statusBarOrientation(), 4);
}

TEST(ApplicationLaunch, SharedObjectsExistAndTheRootIsTheCanvasDelegate) {
  {
    LaunchedApp launched("phone");
    ASSERT_TRUE(launched.ready()) << launched.error();
    EXPECT_EQ(Application::sharedApplication(), &launched.app());
    EXPECT_NE(Application::sharedPreferences(), nullptr);
    EXPECT_NE(Application::sharedResourceMgr(), nullptr);
    EXPECT_NE(Application::sharedAccelerometer(), nullptr);
    EXPECT_NE(Application::sharedSoundMgr(), nullptr);
    EXPECT_NE(Application::sharedMovieMgr(), nullptr);
    EXPECT_EQ(Application::sharedUIViewController()->view(), &launched.canvas());
    EXPECT_EQ(launched.canvas().touchDelegate(), &launched.root());
    EXPECT_EQ(SharedObjects::resourceMgr(), Application::sharedResourceMgr());
    EXPECT_EQ(SharedObjects::appSettings(), Application::sharedAppSettings());
    // The cast turns the root into its SuspendState base before the comparison, as that base may
    // lie at another address inside the object.
    EXPECT_EQ(SharedObjects::suspendState(), static_cast<SuspendState*>(&launched.root()));
    EXPECT_EQ(launched.root().controllerState(), CONTROLLER_ACTIVE);
    EXPECT_EQ(launched.root().getCurrentController(), &launched.root());

    // Created only now, so that the count covers the second createSoundMgr() call alone and
    // nothing from the launch.
    AssertionCapture capture;
    EXPECT_TRUE(launched.app().createSoundMgr());  // a second one: reported, made all the same
    EXPECT_EQ(capture.count(), 1);
  }
  // Once the app is gone these pointers must be null again; one left behind would dangle into the
  // tests that run later in the process.
  EXPECT_EQ(Application::sharedRootController(), nullptr);
  EXPECT_EQ(SharedObjects::resourceMgr(), nullptr);
  EXPECT_EQ(SharedObjects::appSettings(), nullptr);
  EXPECT_EQ(SharedObjects::suspendState(), nullptr);
}

// Every change is sent twice. The repeats must neither undo the state nor raise an assertion,
// which is what the count of 0 checks at the end.
TEST(ApplicationLaunch, ResigningSuspendsOnceAndBecomingActiveResumesOnce) {
  LaunchedApp launched("phone");
  ASSERT_TRUE(launched.ready()) << launched.error();
  AssertionCapture capture;
  launched.host().activeChanged(false);
  launched.host().activeChanged(false);
  EXPECT_TRUE(launched.root().isSuspended());
  launched.host().activeChanged(true);
  launched.host().activeChanged(true);
  EXPECT_FALSE(launched.root().isSuspended());
  EXPECT_EQ(capture.count(), 0);
}

// The host opens the default sound output ahead of the launch when asked
// and hands it over once; unasked, the sound manager opens it itself.
TEST(ApplicationLaunch, TheSoundOutputOpenedAheadIsHandedOverOnce) {
  LaunchOptions options;
  options.device = DeviceProfile::find("phone");
  // The host is made directly, without LaunchedApp, so no launch can take the output before the
  // test does. Taking it gives no device until openSoundOutput() has run, then the device once,
  // then none again.
  ApplicationHost host(options);
  EXPECT_EQ(host.takeSoundOutput().device, nullptr);
  host.openSoundOutput();
  AudioOutput output = host.takeSoundOutput();
  EXPECT_NE(output.device, nullptr);
  EXPECT_EQ(host.takeSoundOutput().device, nullptr);
  // Whoever takes the output also has to release it, so it is moved into a sound manager that
  // lives until the end of the test.
  Ref<SoundMgr> owner = create<SoundMgr>(nullptr, std::move(output));  // closes it
}

}  // namespace
