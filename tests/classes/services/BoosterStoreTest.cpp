#include "classes/services/BoosterStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Without a store installed, every purchase is answered at once, grants
// nothing and tells why; an installed store gets the request instead.
TEST(BoosterStoreTest, TheStandInGrantsNothingAndSaysSo) {
  std::vector<BoosterStore::Answer> answers;
  for (const char* product : {"superpowers_5", "hints_10", ""}) {
    BoosterStore::current().purchase(
        product, [&](const BoosterStore::Answer& answer) { answers.push_back(answer); });
  }
  ASSERT_EQ(answers.size(), 3u);
  for (const BoosterStore::Answer& answer : answers) {
    EXPECT_FALSE(answer.granted);
    EXPECT_NE(answer.message.find("no store"), std::string::npos);
  }
  BoosterStore::current().purchase("superpowers_5", nullptr);  // no one to tell: no crash

  struct Recording : BoosterStore {
    void purchase(const std::string& productID, const Completion&) override {
      asked.push_back(productID);
    }
    std::vector<std::string> asked;
  } store;
  BoosterStore::install(&store);
  BoosterStore::current().purchase("hints_10", nullptr);
  BoosterStore::install(nullptr);
  EXPECT_EQ(store.asked, std::vector<std::string>{"hints_10"});
}

}  // namespace
