/*
 * Lets several stores exchange values through one file in a shared folder, each store object
 * playing one device. A value set on a store reaches the others once it synchronizes and they
 * check for an external change, by hand or from a timer queue; observers then hear which keys
 * changed. A damaged file must neither wipe a device's values nor be lost itself.
 */
#include "platform/CloudStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/PlistCodec.h"
#include "platform/TimerQueue.h"
#include "support/TempDir.h"

namespace {

// Keeps one entry per announcement, so a test can count the announcements and see the keys of
// each.
struct Recorder : CloudStoreObserver {
  void cloudStoreChangedExternally(const std::vector<std::string>& keys) override {
    calls.push_back(keys);
  }
  std::vector<std::vector<std::string>> calls;
};

// The contents of the files in the folder whose name starts with the prefix.
std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> contents;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (e.path().filename().string().rfind(prefix, 0) == 0) {
      contents.push_back(AtomicFile::read(e.path().string()).value_or(""));
    }
  }
  return contents;
}

TEST(CloudStore, TwoDevicesExchangeValuesAndEachHearsOnlyTheOther) {
  TempDir cloud;
  CloudStore a(cloud.path()), b(cloud.path());
  Recorder heardA, heardB;
  a.addObserver(&heardA);
  b.addObserver(&heardB);

  a.setObjectForKey(PlistValue(1), "FROM_A");
  a.setObjectForKey(PlistValue(1), "BOTH");
  ASSERT_TRUE(a.synchronize());
  b.setObjectForKey(PlistValue(2), "BOTH");  // changed here since the last exchange: wins
  b.setObjectForKey(PlistValue(2), "FROM_B");
  ASSERT_TRUE(b.synchronize());

  EXPECT_TRUE(b.checkForExternalChange());
  ASSERT_EQ(heardB.calls.size(), 1u);
  // BOTH is not announced: b kept its own 2, so nothing changed for it there.
  EXPECT_EQ(heardB.calls[0], std::vector<std::string>{"FROM_A"});
  EXPECT_EQ(b.objectForKey("FROM_A"), PlistValue(1));

  EXPECT_TRUE(a.checkForExternalChange());
  ASSERT_EQ(heardA.calls.size(), 1u);
  // For a the value of BOTH does change, from 1 to 2: it had not touched the key since its last
  // exchange, so the file's value is taken.
  EXPECT_EQ(heardA.calls[0], (std::vector<std::string>{"BOTH", "FROM_B"}));
  EXPECT_EQ(a.objectForKey("BOTH"), PlistValue(2));
  EXPECT_FALSE(a.checkForExternalChange()) << "nothing new, nothing announced";

  CloudStore relaunched(cloud.path());
  EXPECT_EQ(relaunched.dictionaryRepresentation(), a.dictionaryRepresentation());
}

TEST(CloudStore, TheFileIsWatchedOnceASecond) {
  TempDir cloud;
  ManualClock clock;
  TimerQueue queue(&clock);
  CloudStore a(cloud.path()), b(cloud.path());
  Recorder heard;
  b.addObserver(&heard);
  b.startWatching(queue);

  a.setObjectForKey(PlistValue("x"), "K");
  a.synchronize();
  // The manual clock has not moved, so the check is not due yet. It becomes due when the clock
  // reaches one second.
  queue.runDue();
  EXPECT_TRUE(heard.calls.empty());
  clock.advance(1.0);
  queue.runDue();
  EXPECT_EQ(heard.calls.size(), 1u);
  EXPECT_EQ(b.objectForKey("K"), PlistValue("x"));

  b.stopWatching();
  // Stopping takes the timer out of the queue, so nothing is left there that would call b.
  EXPECT_EQ(queue.pendingCount(), 0);
}

TEST(CloudStore, AnUnreadableFileIsKeptAsideAndTheDeviceKeepsItsValues) {
  TempDir cloud;
  CloudStore a(cloud.path());
  a.setObjectForKey(PlistValue(7), "KEEP");
  ASSERT_TRUE(a.synchronize());

  // Cut off inside the dictionary, so it cannot be parsed. The copy kept aside must hold exactly
  // these bytes.
  const std::string garbage = "<plist><dict><key>KEEP</key>";
  ASSERT_TRUE(AtomicFile::write(a.path(), garbage, 0600));
  EXPECT_FALSE(a.checkForExternalChange());
  EXPECT_EQ(a.objectForKey("KEEP"), PlistValue(7));
  EXPECT_EQ(filesStartingWith(cloud.path(), "cloud-store.plist.corrupt-"),
            std::vector<std::string>{garbage});

  // A program starting on the damaged file keeps it aside too.
  ASSERT_TRUE(AtomicFile::write(a.path(), "<integer>5</integer>", 0600));
  // A lone integer is not a dictionary of keys, so b starts empty. The second damaged file is kept
  // beside the first, not over it.
  CloudStore b(cloud.path());
  EXPECT_TRUE(b.dictionaryRepresentation().empty());
  EXPECT_EQ(filesStartingWith(cloud.path(), "cloud-store.plist.corrupt-").size(), 2u);

  // a still holds 7 in memory, although the file has been damaged twice since it was written.
  ASSERT_TRUE(a.synchronize());
  auto written = PlistCodec::parse(*AtomicFile::read(a.path()));
  ASSERT_TRUE(written);
  EXPECT_EQ((*written)["KEEP"], PlistValue(7)) << "the device's values go back up";
}

TEST(CloudStore, WithoutAFolderTheStoreIsNotAvailable) {
  CloudStore none("");
  EXPECT_FALSE(none.isAvailable());
  none.setObjectForKey(PlistValue(1), "K");
  EXPECT_FALSE(none.synchronize());
  EXPECT_FALSE(none.checkForExternalChange());
}

}  // namespace
