/*
 * Loads JSON files from a temporary resource folder and checks what the loader's delegate is told.
 * The checks follow each loadFromBundle directly, with no queue drained, so the delegate must be
 * called before the load returns.
 */
#include "tillerkit/net/JSONLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "support/TempDir.h"
#include "tillerkit/core/ResourceMgr.h"

namespace {

class RecordingDelegate : public JSONLoaderDelegate {
public:
  void jsonLoaderFinishedWithFromWithSuccess(const nlohmann::json* object, const std::string&,
                                             bool success) override {
    ++calls;
    // Copies the value during the callback, so the test does not depend on how long the loader
    // keeps it. A null object becomes an empty optional.
    lastObject = object ? std::optional<nlohmann::json>(*object) : std::nullopt;
    lastSuccess = success;
  }
  int calls = 0;
  std::optional<nlohmann::json> lastObject;
  bool lastSuccess = false;
};

TEST(JSONLoader, ParsesTheAnswerAndReportsTextThatIsNotJsonAsAFailure) {
  TempDir dir;
  ResourceMgr::setResourceFolder(dir.path());
  std::ofstream(dir.file("config.json")) << R"({"episodes": [1, 2], "name": "x"})";
  std::ofstream(dir.file("broken.json")) << R"({"episodes": [1, )";
  RecordingDelegate delegate;
  auto loader = create<JSONLoader>();
  loader->delegate = &delegate;

  loader->loadFromBundle("config.json");
  ASSERT_TRUE(delegate.lastObject);
  EXPECT_TRUE(delegate.lastSuccess);
  EXPECT_EQ((*delegate.lastObject)["episodes"][1], 2);
  EXPECT_EQ((*delegate.lastObject)["name"], "x");

  for (const char* name : {"broken.json", "missing.json"}) {
    SCOPED_TRACE(name);
    loader->loadFromBundle(name);
    EXPECT_FALSE(delegate.lastSuccess);
    EXPECT_FALSE(delegate.lastObject);
  }
  // One call for each load: a failure is reported once too, not passed over.
  EXPECT_EQ(delegate.calls, 3);
  // The folder is set through a static function and would otherwise stay in force for later tests.
  ResourceMgr::setResourceFolder("");
}

}  // namespace
