/*
 * Checks what the account store answers from accounts.json in the data folder: the accounts of a
 * type, and whether access to them is granted. Each test gets its own temporary folder, so no
 * accounts carry over.
 */
#include "platform/AccountStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

class AccountStoreTest : public ::testing::Test {
protected:
  void SetUp() override { Paths::setDataDir(data.path()); }
  void TearDown() override { Paths::setDataDir(""); }

  std::optional<bool> access() {
    // Stays empty if no answer comes, so a comparison with true or false fails then too. The
    // callback refers to this local, hence the draining before the return.
    std::optional<bool> granted;
    store.requestAccessToAccountsWithType(AccountStore::MICROBLOG,
                                          [&granted](bool answer) { granted = answer; });
    while (!MainThreadQueue::shared().empty()) MainThreadQueue::shared().drain();
    return granted;
  }
  size_t accounts() const { return store.accountsWithAccountType(AccountStore::MICROBLOG).size(); }

  TempDir data;
  AccountStore store;
};

// A file the store cannot read holds no accounts and denies nothing.
TEST_F(AccountStoreTest, AnUnreadableFileHoldsNoAccounts) {
  for (const char* text : {"", "not json", "[1, 2]", "{\"microblog\": 3}",
                           "{\"microblog\": {\"accounts\": {\"a\": 1}}}",
                           "{\"microblog\": {\"accounts\": [{\"username\": \"a\"}, 7]}}"}) {
    SCOPED_TRACE(text);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store reads it.
    std::ofstream(Paths::dataFile("accounts.json")) << text;
    EXPECT_EQ(accounts(), 0u);
    EXPECT_EQ(access(), true);
  }
}

TEST_F(AccountStoreTest, AccountsAndAccessAreKeptPerType) {
  ASSERT_TRUE(store.addAccount(AccountStore::MICROBLOG, {"first", "t1"}));
  ASSERT_TRUE(store.addAccount("other", {"second", "t2"}));
  ASSERT_TRUE(store.setAccessGranted("other", false));
  // The account and the refusal stored under "other" must not show up here.
  ASSERT_EQ(accounts(), 1u);
  EXPECT_EQ(store.accountsWithAccountType(AccountStore::MICROBLOG)[0].token, "t1");
  EXPECT_EQ(access(), true);
  ASSERT_TRUE(store.setAccessGranted(AccountStore::MICROBLOG, false));
  EXPECT_EQ(access(), false);
}

}  // namespace
