/*
 * Plays the cloud synchronisation of saved progress through on simulated devices that share one
 * cloud directory. A test launches one device, changes its preferences, calls CloudSupport::update
 * to send them up, then launches another device and lets it merge. The devices keep their own data
 * between launches while the cloud carries values from one to the next, so the order of launches
 * and updates is part of what each test states. The tests cover the merge rules, the score digest,
 * the question shown before a device joins, counters tied to one device, and damaged cloud files.
 */
#include "classes/progress/CloudSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "SavedProgressFixture.h"
#include "classes/popups/Popup.h"
#include "classes/widgets/ElementTree.h"
#include "platform/AtomicFile.h"
#include "platform/PlistCodec.h"

namespace {

using P = KVBPreferences;

class CloudSupportTest : public SavedProgressTest {
protected:
  // What the application does when it becomes active: looks for changes.
  static void becomeActive() { CloudStore::shared().checkForExternalChange(); }

  // The player answers the question shown on the active screen, which
  // closes it.
  void answer(int buttonID) {
    // The Ref keeps the question alive through the press and the hide that follows. A failed
    // ASSERT returns from this helper only, so the calling test goes on.
    Ref<BaseElement> question = screen.activeViewChildNamed("popup");
    ASSERT_TRUE(question);
    GenericButton* button = findButton(question.get(), buttonID);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->delegate, nullptr);
    button->delegate->onButtonPressed(buttonID);
    EXPECT_EQ(question->getCurrentTimelineIndex(), Popup::HIDE_TIMELINE);
    screen.activeView()->update(1);
    EXPECT_FALSE(screen.activeViewChildNamed("popup"));
  }

  static void writeCloudFile(const std::string& path, const PlistValue& contents) {
    ASSERT_TRUE(AtomicFile::write(path, PlistCodec::toXml(contents), 0600));
  }
  std::string cloudFile() const { return cloud.path() + "/cloud-store.plist"; }
};

// One key on two devices: device A's value reaches the cloud first, device B
// merges with it, and both end with the merged value.
struct MergeRow {
  const char* key;
  PlistValue onA, onB, merged;
};

TEST_F(CloudSupportTest, TwoDevicesMergeTheirProgressByTheRules) {
  // UNLOCKED is not merged as a plain maximum: 0 against 2 gives 2, but 1 against 2 gives 1. The
  // flags end true when either device has them true.
  const MergeRow rows[] = {
      {"SCORE_0_0", 500, 500, 500},
      {"STARS_0_0", 3, 2, 3},  // equal scores: more stars
      {"SCORE_0_1", 500, 600, 600},
      {"STARS_0_1", 3, 1, 1},  // higher score with its stars
      {"UNLOCKED_1_1", 0, 2, 2},
      {"UNLOCKED_1_2", 1, 2, 1},
      {"UNLOCKED_1_3", 3, 0, 3},
      {"BLUE_STAR_2_0", true, false, true},
      {"PREFS_HINT_USED_2_1", false, true, true},
      {"DRAWINGS_4", 1, 0, 1},
      {"DRAWINGS_5", 0, 1, 1},
      {"PREFS_SUPERPOWERS_TUTORIAL_SHOWN", true, false, true},
      {"PREFS_MAGNET_TUTORIAL_SHOWED", false, true, true},
  };
  launch(deviceA);
  for (const MergeRow& r : rows) set(r.key, r.onA);
  prefs->setScoreHash();  // as the wins that made these scores did
  set("CLOUD_ON", true);
  CloudSupport::update();  // no cloud save yet: A's goes up unchanged
  EXPECT_EQ(get("SCORE_0_1"), PlistValue(500));

  launch(deviceB);
  for (const MergeRow& r : rows) set(r.key, r.onB);
  // Applying a save renews only a digest that held before, so B's must fit its own 1100 points
  // before the merge starts.
  prefs->setScoreHash();
  P::setAttemptsForPackLevel(7, 0, 0);
  becomeActive();  // A's save arrived: the question becomes due
  CloudSupport::update();
  answer(CloudSupport::BUTTON_YES);
  for (const MergeRow& r : rows) EXPECT_EQ(get(r.key), r.merged) << "device B, " << r.key;
  EXPECT_TRUE(prefs->isScoreHashValid()) << "a cloud save renews the score digest";
  EXPECT_EQ(P::getAttemptsForPackLevel(0, 0), 7) << "attempts stay on the device";

  launch(deviceA);
  CloudSupport::update();
  for (const MergeRow& r : rows) EXPECT_EQ(get(r.key), r.merged) << "device A, " << r.key;
  // A's total rose from 500 + 500 to 500 + 600 in the merge, so the digest taken at 1000 would
  // fail here if it had not been renewed.
  EXPECT_TRUE(prefs->isScoreHashValid());
  EXPECT_EQ(P::getAttemptsForPackLevel(0, 0), 0);
}

// A cloud save brings a new score: genuine progress gets a new digest, a
// score edited by hand stays marked as forged.
TEST_F(CloudSupportTest, ASavedScoreRenewsTheDigestOnlyWhenItHeldBefore) {
  launch(deviceA);
  set("CLOUD_ON", true);
  // In the genuine round the digest is taken at 100 points and the save raises the total to 400,
  // which needs a new digest. The edited round starts with those 300 points still stored: the
  // digest is taken at 400, then 5000 more are written behind it.
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited" : "genuine");
    P::setScoreForPackLevel(100, 0, 0);
    prefs->setScoreHash();
    if (edited) P::setScoreForPackLevel(5000, 0, 1);
    const Ref<CloudProgressSave> save = create<CloudProgressSave>(
        PlistValue::Dictionary{{"SCORE_0_2", PlistValue(300)}, {"STARS_0_2", PlistValue(2)}});
    ASSERT_TRUE(CloudSupport::applySave(*save));
    EXPECT_EQ(P::getScoreForPackLevel(0, 2), 300);
    EXPECT_EQ(prefs->isScoreHashValid(), !edited);
  }
}

TEST_F(CloudSupportTest, ChoosingNoKeepsProgressLocalAndTheQuestionNeverReturns) {
  launch(deviceA);
  set("SCORE_0_0", 900);
  set("CLOUD_ON", true);
  CloudSupport::update();

  launch(deviceB);
  screen.menuActive = true;
  screen.menuBusy = true;
  becomeActive();  // the menu is active: the change runs update, which waits for the menu
  EXPECT_FALSE(screen.activeViewChildNamed("popup"));
  screen.menuBusy = false;
  CloudSupport::update();
  answer(CloudSupport::BUTTON_NO);
  EXPECT_EQ(get("SCORE_0_0"), PlistValue(0));

  launch(deviceA);
  set("SCORE_0_1", 800);
  // A's new score makes the cloud differ from what B refused, so B would have a fresh reason to
  // ask.
  CloudSupport::updateInBackground();
  launch(deviceB);
  becomeActive();
  CloudSupport::update();
  EXPECT_FALSE(screen.activeViewChildNamed("popup"));
  EXPECT_EQ(get("SCORE_0_0"), PlistValue(0));
  EXPECT_FALSE(CloudSupport::turnedOn());
}

TEST_F(CloudSupportTest, CountersComeBackOnlyToTheSameDeviceAndOnlyOnce) {
  launch(deviceA);
  set("CLOUD_ON", true);
  P::alterSuperpowersCount(5);
  P::alterHintsCount(4);
  CloudSupport::updateSuperpowersCount();
  CloudSupport::updateHintsCount();

  launch(deviceB);
  set("CLOUD_ON", true);
  CloudSupport::update();
  EXPECT_EQ(get("PREFS_SUPERPOWERS_COUNT"), PlistValue());
  EXPECT_EQ(P::getHintsCount(), 0);

  // The same identifier with a new, empty data directory: the counters can only have come from the
  // cloud.
  Device reinstalledA("DEVICE-A");
  launch(reinstalledA);
  set("CLOUD_ON", true);
  CloudSupport::update();
  EXPECT_EQ(get("PREFS_SUPERPOWERS_COUNT"), PlistValue(5));
  EXPECT_TRUE(P::isSuperpowerHashValid());
  EXPECT_EQ(P::getHintsCount(), 4);

  // Spending all five leaves 0, which is also what a fresh install can spend. The next update must
  // tell the two apart, or the superpowers could be restored and spent without end.
  ASSERT_TRUE(P::alterSuperpowersCount(-5));
  CloudSupport::update();
  EXPECT_EQ(get("PREFS_SUPERPOWERS_COUNT"), PlistValue(0)) << "restored at most once";
  leave();
}

// A damaged cloud: the local progress and counters stay as they are, and
// nothing of the damaged file is thrown away unseen.
TEST_F(CloudSupportTest, ADamagedCloudChangesNothingAndLosesNothing) {
  // Each score, star and unlock key gets a value that breaks its rule, in one way on odd levels
  // and another on even ones: a string or one point above the maximum for the score, 4 or a real
  // number for the stars, -1 or a boolean for the unlock state.
  PlistValue::Dictionary wrongLevels;
  for (int pack = 0; pack < P::PACKS_COUNT; ++pack) {
    for (int level = 0; level < P::LEVELS_PER_PACK; ++level) {
      const std::string at = std::to_string(pack) + "_" + std::to_string(level);
      wrongLevels["SCORE_" + at] =
          level % 2 ? PlistValue("900") : PlistValue(P::MAX_LEVEL_SCORE + 1);
      wrongLevels["STARS_" + at] = level % 2 ? PlistValue(4) : PlistValue(2.0);
      wrongLevels["UNLOCKED_" + at] = level % 2 ? PlistValue(-1) : PlistValue(true);
      wrongLevels["BLUE_STAR_" + at] = PlistValue(1);
      wrongLevels["PREFS_HINT_USED_" + at] = PlistValue("YES");
    }
  }
  for (int d = 0; d < P::DRAWINGS_COUNT; ++d) wrongLevels["DRAWINGS_" + std::to_string(d)] = 2;
  wrongLevels["PREFS_SUPERPOWERS_TUTORIAL_SHOWN"] = 1;
  const std::string uid = "DEVICE-A" + identity.bundleIdentifier();
  // The counter sits under this device's own key and would be taken as its own; only the digest,
  // which does not fit 50, keeps it out.
  const PlistValue::Dictionary forgedSuperpowers{{"PREFS_SUPERPOWERS_COUNT", 50},
                                                 {"PREFS_SUPERPOWERS_COUNT_HASH", "0f"}};
  const PlistValue wrongTypes(PlistValue::Dictionary{
      {"GAME_PROGRESS", wrongLevels},
      {"SUPERPOWER_PREFS", PlistValue::Dictionary{{uid, forgedSuperpowers}}},
      {"HINT_PREFS", PlistValue::Dictionary{{uid, "lots"}}},
      {"MAGNETS_PREFS", PlistValue::Array{PlistValue(3)}},
  });
  // Unlike wrongTypes, which is a readable property list with bad contents, this text breaks off
  // inside an element and cannot be parsed.
  const std::string garbage = "<?xml version=\"1.0\"?><plist><dict><key>GAME_PROGRESS";

  Device first("DEVICE-A"), second("DEVICE-A");
  Device* devices[] = {&first, &second};
  // The index is also the number of files expected to be kept aside: 0 for the readable list, 1
  // for the broken text.
  for (int damaged = 0; damaged < 2; ++damaged) {
    std::filesystem::remove_all(cloud.path());
    std::filesystem::create_directory(cloud.path());
    Device& device = *devices[damaged];
    launch(device);
    set("CLOUD_ON", true);
    set("SCORE_3_3", 1500);
    prefs->setScoreHash();
    set("STARS_3_3", 2);
    set("UNLOCKED_4_0", 2);
    set("DRAWINGS_7", 1);
    const PlistValue::Dictionary before = CloudSupport::getLocalSave()->dictionary();
    if (damaged == 0) {
      writeCloudFile(cloudFile(), wrongTypes);
    } else {
      ASSERT_TRUE(AtomicFile::write(cloudFile(), garbage, 0600));
    }

    // The file was written past CloudStore, so the game starts again to read it from disk.
    launch(device);
    CloudSupport::update();
    EXPECT_EQ(CloudSupport::getLocalSave()->dictionary(), before) << "case " << damaged;
    EXPECT_EQ(P::getSuperpowersCount(), 0) << "case " << damaged;
    EXPECT_EQ(P::getHintsCount(), 0);
    EXPECT_TRUE(prefs->isScoreHashValid());

    // The cloud now holds the player's progress; a damaged file was kept aside.
    const PlistValue uploaded = CloudStore::shared().objectForKey("GAME_PROGRESS");
    EXPECT_EQ(uploaded["SCORE_3_3"], PlistValue(1500));
    EXPECT_EQ(uploaded["UNLOCKED_4_0"], PlistValue(2));
    int keptAside = 0;
    for (const auto& e : std::filesystem::directory_iterator(cloud.path())) {
      if (e.path().filename().string().find(".corrupt-") == std::string::npos) continue;
      EXPECT_EQ(AtomicFile::read(e.path().string()).value_or(""), garbage);
      ++keptAside;
    }
    EXPECT_EQ(keptAside, damaged);
  }
  leave();
}

}  // namespace
