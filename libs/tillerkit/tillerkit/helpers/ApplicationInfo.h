#pragma once

#include <functional>
#include <optional>
#include <string>

// What the device helpers need to know about the application and the
// platform it stands in for. The application fills it at launch from its
// settings and configuration; until then it holds the defaults below.
// Main thread only.
struct ApplicationInfo {
  std::string bundleIdentifier;
  std::string shortVersion;   // "CFBundleShortVersionString"
  std::string bundleVersion;  // "CFBundleVersion"
  // The system version the helpers answer with. Version tests in the helpers
  // take the branch of a current system with it.
  std::string systemVersion = "9.0";
  // Bases of the store's web pages ("https://host"); store and review pages
  // open there. Empty: no page can be opened.
  std::string storeWebURL;
  std::string reviewWebURL;
  // The store page of an application: "{id}" stands for its store
  // identifier. Empty: storeWebURL + "/app/id{id}?mt=8".
  std::string storeURLTemplate;
  // The program that opens http and https URLs, given the URL as its only
  // argument.
  std::string urlOpener = "xdg-open";
  // The text of a localised string id; unset or none: no text.
  std::function<std::optional<std::string>(int stringId)> localizedString;
};

ApplicationInfo& applicationInfo();
