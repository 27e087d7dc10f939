#include "tillerkit/net/URLUtils.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(URLUtils, QueryValuesArePercentEncodedInOrder) {
  EXPECT_EQ(percentEncode("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(percentEncode("a b&c=d/e?f+\xC3\xA9%"), "a%20b%26c%3Dd%2Fe%3Ff%2B%C3%A9%25");
  EXPECT_EQ(buildQueryString({{"b", "1&x=2"}, {"a", ""}, {"k y", "v"}}), "b=1%26x%3D2&a=&k%20y=v");
}

TEST(URLUtils, LogsSeeNeitherCredentialsNorQueries) {
  EXPECT_EQ(urlForLog("https://user:pw@host.example/feed.json?key=secret#top"),
            "https://host.example/feed.json");
  EXPECT_EQ(urlForLog("level.xml?x"), "level.xml");
}

TEST(URLUtils, OnlyNumericLoopbackAddressesAndLocalhostAreLoopback) {
  for (const char* host : {"127.0.0.1", "127.1.2.3", "::1", "localhost"}) {
    EXPECT_TRUE(isLoopbackHost(host)) << host;
  }
  for (const char* host : {"127.example.net", "10.0.0.1", "", "localhost.example"}) {
    EXPECT_FALSE(isLoopbackHost(host)) << host;
  }
}

TEST(URLUtils, WebURLsAreHttpOrHttpsWithAHost) {
  EXPECT_TRUE(isWebURL("https://host.example/a"));
  EXPECT_TRUE(isWebURL("HTTP://HOST/"));
  for (const char* url : {"file:///etc/hostname", "javascript:alert(1)", "lk:level", "http://",
                          "https://a b/", "ftp://host/", ""}) {
    EXPECT_FALSE(isWebURL(url)) << url;
  }
}

TEST(URLUtils, SecureWebURLsAreHttpsOrHttpToThisMachine) {
  for (const char* url :
       {"https://api.example/1.1", "http://127.0.0.1:8080/x", "http://localhost/"}) {
    EXPECT_TRUE(isSecureWebURL(url)) << url;
  }
  for (const char* url :
       {"http://api.example/", "http://127.example.net/", "https://", "ftp://127.0.0.1/", ""}) {
    EXPECT_FALSE(isSecureWebURL(url)) << url;
  }
}

// libcurl and the libraries it brings are not loaded at start-up, only when
// the network layer first needs them. (ctest runs each test in a process of
// its own; after other tests in the same process it may be loaded already.)
TEST(URLUtils, LibcurlIsLoadedOnlyWhenFirstNeeded) {
  if (dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr) {
    GTEST_SKIP() << "an earlier test in this process used the network";
  }
  EXPECT_EQ(percentEncode("a b"), "a%20b");  // needs no libcurl
  EXPECT_EQ(dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_EQ(urlForLog("https://user:pw@host.example/a?key=secret"), "https://host.example/a");
  void* loaded = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(loaded, nullptr);
  if (loaded != nullptr) dlclose(loaded);  // the count NOLOAD added
}

}  // namespace
