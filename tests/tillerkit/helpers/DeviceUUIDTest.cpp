/*
 * Checks that the device identifier is a random UUID, created once and then kept in a file.
 * Forgetting the cached value makes the next getUUID go back to the file, which stands in for a
 * new run of the game.
 */
#include "tillerkit/helpers/DeviceUUID.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

// Upper-case "8-4-4-4-12" hex digits with version 4 and the RFC 4122 variant.
bool isVersion4UUID(const std::string& text) {
  // The length is tested first because positions 14 and 19 exist only in a long enough text. The
  // digits 8, 9, A and B are those whose top two bits are 10.
  if (text.size() != 36 || text[14] != '4' || std::string("89AB").find(text[19]) == std::string::npos) {
    return false;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const bool ok = dash ? text[i] == '-' : std::string("0123456789ABCDEF").find(text[i]) != std::string::npos;
    if (!ok) return false;
  }
  return true;
}

class DeviceUUIDTest : public ::testing::Test {
protected:
  void SetUp() override {
    Paths::setDataDir(dir.path());
    DeviceUUID::forgetCachedUUID();
  }
  void TearDown() override {
    DeviceUUID::forgetCachedUUID();
    Paths::setDataDir("");
  }
  TempDir dir;
};

TEST_F(DeviceUUIDTest, NewIdentifiersAreRandomVersion4UUIDs) {
  const std::string a = DeviceUUID::createNewUUID();
  EXPECT_TRUE(isVersion4UUID(a)) << a;
  EXPECT_NE(a, DeviceUUID::createNewUUID());
}

TEST_F(DeviceUUIDTest, TheIdentifierIsKeptInAPrivateFileAcrossRuns) {
  const std::string id = DeviceUUID::getUUID();
  struct stat st {};
  ASSERT_EQ(stat(DeviceUUID::storePath().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner
  // alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  DeviceUUID::forgetCachedUUID();
  EXPECT_EQ(DeviceUUID::getUUID(), id) << "read back as a new process would";

  // Text that is no identifier must not be returned; a new one is made and written over it.
  ASSERT_TRUE(AtomicFile::write(DeviceUUID::storePath(), "garbage", 0600));
  DeviceUUID::forgetCachedUUID();
  const std::string replaced = DeviceUUID::getUUID();
  EXPECT_NE(replaced, id);
  EXPECT_EQ(AtomicFile::read(DeviceUUID::storePath()), replaced + "\n");
}

}  // namespace
