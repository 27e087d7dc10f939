/*
 * Checks the counters of superpowers, hints and magnets, and the digests that reveal a superpower
 * or magnet count changed by hand. alterSuperpowersCount changes a count together with its digest,
 * while set writes the bare value, so a test can make a count that no longer fits. Reading such a
 * count through its getter resets it to zero. Bought superpowers and the upgrade gift are separate
 * counts that getSuperpowersCount adds up.
 */
#include <gtest/gtest.h>

#include <functional>

#include "classes/progress/KVBPreferences.h"
#include "classes/progress/SavedProgressFixture.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

using P = KVBPreferences;

class KVBPreferencesCountersTest : public SavedProgressTest {
protected:
  void SetUp() override {
    SavedProgressTest::SetUp();
    launch(deviceA);
  }

  // Bought superpowers with a valid digest, and the upgrade gift's three.
  void holdSuperpowers(int bought) {
    // trigger114Gift succeeds only while the gift is pending, so a test that calls this again on
    // the same data has to set the pending flag and its digest first.
    ASSERT_TRUE(P::alterSuperpowersCount(bought));
    ASSERT_TRUE(prefs->trigger114Gift());
  }
};

TEST_F(KVBPreferencesCountersTest, SpendsTakeBoughtSuperpowersFirstThenTheGift) {
  const struct {
    int bought, spend;
    bool accepted;
    int boughtAfter, giftAfter;
  } cases[] = {
      {0, 1, true, 0, 2}, {2, 1, true, 1, 3},  {1, 2, true, 0, 2},
      {1, 4, true, 0, 0}, {1, 5, false, 1, 3},  // more than the four held
  };
  for (const auto& c : cases) {
    launch(deviceA);
    P::resetSuperpowersCount();
    prefs->zero114SuperpowersCount();
    set("PREFS_FREE_SUPERPOWERS_1_14_PENDING", true);
    prefs->set114SuperpowerHash();
    holdSuperpowers(c.bought);
    set("PREFS_SUPERPOWERS_USED", false);

    AssertionCapture reports;
    EXPECT_EQ(P::alterSuperpowersCount(-c.spend), c.accepted);
    EXPECT_EQ(reports.count(), c.accepted ? 0 : 1);
    EXPECT_EQ(get("PREFS_SUPERPOWERS_COUNT"), PlistValue(c.boughtAfter))
        << c.bought << " - " << c.spend;
    EXPECT_EQ(get("PREFS_SUPERPOWERS_114_COUNT"), PlistValue(c.giftAfter));
    EXPECT_EQ(P::getSuperpowersCount(), c.boughtAfter + c.giftAfter) << "both digests still hold";
    EXPECT_EQ(get("PREFS_SUPERPOWERS_USED").asBoolean(), c.accepted);
  }
}

TEST_F(KVBPreferencesCountersTest, HandEditedCountersAreFoundAndZeroed) {
  const struct {
    const char* edited;
    std::function<int()> read;
    int expected;
  } cases[] = {
      {"PREFS_SUPERPOWERS_COUNT", [] { return P::getSuperpowersCount(); }, 3},  // the gift alone
      {"PREFS_SUPERPOWERS_114_COUNT", [] { return P::getSuperpowersCount(); }, 2},
      {"PREFS_CANDYMAGNET_COUNT", [] { return P::getMagnetsCount(); }, 0},
  };
  for (const auto& c : cases) {
    launch(deviceA);
    prefs->zero114SuperpowersCount();
    set("PREFS_FREE_SUPERPOWERS_1_14_PENDING", true);
    prefs->set114SuperpowerHash();
    // No reset of the bought count is needed: the first round ends with it at 0, so the second
    // holds 2 bought and 3 from the gift, and reads 2 once the edited gift is gone.
    holdSuperpowers(2);
    P::setMagnetsCount(2);
    set(c.edited, 50);
    EXPECT_EQ(c.read(), c.expected) << c.edited;
    EXPECT_EQ(get(c.edited), PlistValue(0)) << c.edited;
  }

  // Counters copied from another device fail there too.
  P::alterSuperpowersCount(4);
  // Only the identifier changes and the stored data stays, so both digests fail and the 3 from the
  // gift are lost with the bought ones.
  identity.device = "DEVICE-B";
  EXPECT_EQ(P::getSuperpowersCount(), 0);
}

TEST_F(KVBPreferencesCountersTest, AnEditedGiftStateIsResetAtTheNextStart) {
  set("PREFS_FREE_SUPERPOWERS_PENDING_AMOUNT", 5);
  set("PREFS_FREE_SUPERPOWERS_PENDING_HEADER", "Five free");
  prefs->storeFreeSuperpowersGiftHash(prefs->giftHash());
  EXPECT_TRUE(prefs->isGiftHashCorrect());
  launch(deviceA);
  EXPECT_EQ(get("PREFS_FREE_SUPERPOWERS_PENDING_AMOUNT"), PlistValue(5)) << "a correct gift stays";

  set("PREFS_FREE_SUPERPOWERS_PENDING_AMOUNT", 50);
  EXPECT_FALSE(prefs->isGiftHashCorrect());
  // The start clears the gift and also leaves a digest that fits the cleared state; otherwise the
  // next start would find it wrong again.
  launch(deviceA);
  EXPECT_EQ(get("PREFS_FREE_SUPERPOWERS_PENDING_AMOUNT"), PlistValue(0));
  EXPECT_TRUE(get("PREFS_FREE_SUPERPOWERS_PENDING_HEADER").isNone());
  EXPECT_TRUE(prefs->isGiftHashCorrect());
}

TEST_F(KVBPreferencesCountersTest, HintsAndMagnetsNeverGoBelowZero) {
  ASSERT_TRUE(P::alterHintsCount(2));
  EXPECT_TRUE(P::alterHintsCount(-1));
  EXPECT_EQ(P::getHintsCount(), 1);
  EXPECT_EQ(P::getUsedHints(), 1);
  EXPECT_TRUE(P::alterHintsCount(3));
  EXPECT_EQ(P::getUsedHints(), 1) << "adding hints uses none";

  P::setMagnetsCount(2);
  EXPECT_TRUE(P::alterCandyMagnetCount(-1));
  EXPECT_EQ(get("PREFS_CANDYMAGNET_USED"), PlistValue(1));

  AssertionCapture reports;
  // There are 4 hints and 1 magnet here; each refused call reports once and leaves its count
  // alone, without spending down to zero.
  EXPECT_FALSE(P::alterHintsCount(-5));
  EXPECT_FALSE(P::alterCandyMagnetCount(-2));
  P::setMagnetsCount(-1);
  EXPECT_EQ(reports.count(), 3);
  EXPECT_EQ(P::getHintsCount(), 4);
  EXPECT_EQ(P::getUsedHints(), 1);
  EXPECT_EQ(P::getMagnetsCount(), 1);
}

TEST_F(KVBPreferencesCountersTest, TheUpgradeGiftIsGivenOnce) {
  EXPECT_TRUE(prefs->trigger114Gift());
  EXPECT_FALSE(prefs->trigger114Gift());
  EXPECT_EQ(P::getSuperpowersCount(), 3);
  // The result is the state before the call, so the first call returns false while setting the
  // flag.
  EXPECT_FALSE(P::setTipShownFlagForPower(4));
  EXPECT_TRUE(P::setTipShownFlagForPower(4));
}

}  // namespace
