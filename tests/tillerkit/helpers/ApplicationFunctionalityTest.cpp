/*
 * Checks how the game opens web pages, opens store pages from an identifier, and shares a picture
 * and text as exported files. The fixture points the data directory at a temporary folder,
 * collects alerts in a vector and replaces the string lookup, so results can be read back instead
 * of shown. All of that is process-wide state, which TearDown puts back. Tests that install an
 * opener or a suspend state remove it themselves.
 */
#include "tillerkit/helpers/ApplicationFunctionality.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/PngWriter.h"
#include "platform/URLOpener.h"
#include "support/RecordingOpener.h"
#include "support/TempDir.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/core/SuspendState.h"
#include "tillerkit/helpers/ApplicationInfo.h"

namespace {

class ApplicationFunctionalityTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved = applicationInfo();
    Paths::setDataDir(dir.path());
    setAlertPresenter([this](const AlertRequest& request) { alerts.push_back(request); });
    applicationInfo().localizedString = [](int id) {
      return std::optional<std::string>("cannot open (" + std::to_string(id) + ")");
    };
  }
  void TearDown() override {
    // Back to -1, or a later test that expects no alert would get the message chosen by an earlier
    // one.
    OPEN_URL_FAILURE_STRING_ID = -1;
    setAlertPresenter(nullptr);
    Paths::setDataDir("");
    applicationInfo() = saved;
  }

  TempDir dir;
  ApplicationInfo saved;
  std::vector<AlertRequest> alerts;
};

TEST_F(ApplicationFunctionalityTest, OnlyWebPagesAreOpened) {
  // The standard program that does nothing and reports success, so an accepted page counts as
  // opened without starting a browser.
  applicationInfo().urlOpener = "true";
  EXPECT_TRUE(ApplicationFunctionality::openURL("https://example.com/page?x=1"));
  // The opener program would succeed for these as well, so a false result shows the address itself
  // was refused.
  for (const char* url : {"file:///etc/passwd", "lk:map", "javascript:alert(1)", "--help"}) {
    EXPECT_FALSE(ApplicationFunctionality::openURL(url)) << url;
  }
  EXPECT_TRUE(alerts.empty()) << "no failure message while none is set";
}

// Only plain store identifiers go into the store-URL template.
TEST_F(ApplicationFunctionalityTest, StorePagesOpenOnlyForPlainStoreIdentifiers) {
  RecordingOpener opener;
  URLOpener::install(&opener);
  applicationInfo().storeURLTemplate = "https://store.example.org/app/{id}?from={id}";
  const struct {
    std::string appId;
    bool opened;
  } cases[] = {{"1000000001", true},
               {"org.example-app_2", true},
               {std::string(64, 'a'), true},
               {std::string(65, 'a'), false},
               {"", false},
               {"1;rm -rf /", false},
               {"../../x", false},
               {"id\nHost: x", false},
               {"caf\xc3\xa9", false}};
  // The length limit lies between 64 and 65 characters. Dots, hyphens and underscores pass beside
  // letters and digits.
  for (const auto& c : cases) {
    opener.opened.clear();
    EXPECT_EQ(ApplicationFunctionality::openAppWithDelegateAndAppID(nullptr, c.appId), c.opened)
        << c.appId;
    // Both {id} marks are filled in, so "1000000001" gives "/app/1000000001?from=1000000001". A
    // refused identifier must leave the list empty, not merely return false.
    const std::vector<std::string> expected =
        c.opened ? std::vector<std::string>{"https://store.example.org/app/" + c.appId +
                                            "?from=" + c.appId}
                 : std::vector<std::string>{};
    EXPECT_EQ(opener.opened, expected) << c.appId;
  }
  EXPECT_TRUE(ApplicationFunctionality::openURL("https://example.com/"));
  EXPECT_EQ(opener.programs.back(), applicationInfo().urlOpener);
  // The opener is a local object, so it has to be uninstalled before it goes out of scope.
  URLOpener::install(nullptr);
}

TEST_F(ApplicationFunctionalityTest, AFailedOpenShowsTheFailureMessageWhenSet) {
  applicationInfo().urlOpener = "no-such-url-opener-program";
  // This is 53 * 65536 + 265 = 3473673. The replaced lookup prints the number it gets, which shows
  // that the whole value arrives and not just the low 16 bits.
  OPEN_URL_FAILURE_STRING_ID = (53 << 16) | 265;
  EXPECT_FALSE(ApplicationFunctionality::openURL("https://example.com/"));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].title, "");
  EXPECT_EQ(alerts[0].message, "cannot open (" + std::to_string((53 << 16) | 265) + ")");
  EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
}

TEST_F(ApplicationFunctionalityTest, SharingWritesThePictureAndTextIntoTheExportFolder) {
  RgbaImage picture(2, 1);
  // One marked pixel in the second column tells a correct picture from a blank or mirrored one
  // when it is read back.
  picture.at(1, 0)[0] = 255;
  std::string activity;
  bool completed = false;
  // The handler writes to locals that are checked straight after the call, so it must have run by
  // the time the call returns.
  ApplicationFunctionality::showActivityViewExcludedActivityTypesOffsetSizeHandler(
      {std::string("I found a drawing!"), picture}, {}, Vector{0, 0}, Vector{0, 0},
      [&](const std::string& type, bool done) {
        activity = type;
        completed = done;
      });
  EXPECT_EQ(activity, "export");
  EXPECT_TRUE(completed);

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(ApplicationFunctionality::exportFolder())) {
    files.push_back(entry.path());
  }
  ASSERT_EQ(files.size(), 2u);
  // Directory order is unspecified, so the extension decides which file is the text and which the
  // picture.
  for (const auto& file : files) {
    if (file.extension() == ".txt") {
      EXPECT_EQ(AtomicFile::read(file.string()), "I found a drawing!");
    } else {
      auto read = readPng(file.string());
      ASSERT_TRUE(read);
      EXPECT_EQ(read->at(1, 0)[0], 255);
    }
  }

  struct Suspended : SuspendState {
    bool isSuspended() const override { return true; }
  } suspended;
  SharedObjects::installSuspendState(&suspended);
  completed = false;
  ApplicationFunctionality::showActivityViewExcludedActivityTypesOffsetSizeHandler(
      {std::string("again")}, {}, Vector{0, 0}, Vector{0, 0},
      [&](const std::string&, bool) { completed = true; });
  SharedObjects::installSuspendState(nullptr);
  EXPECT_FALSE(completed) << "nothing while the root controller is suspended";
}

}  // namespace
