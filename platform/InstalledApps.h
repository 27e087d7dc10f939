#pragma once

#include <optional>
#include <string>

// What the device tells about other applications: named shared pasteboards,
// which sister applications publish with their version, and whether a URL
// scheme has an application to open it. This platform has neither: no
// pasteboard exists and no scheme can be opened. Tests install their own
// answers.
class InstalledApps {
 public:
  struct Pasteboard {
    std::optional<std::string> string;  // the pasteboard's text, if it holds one
  };

  virtual ~InstalledApps() = default;

  // The pasteboard of that name when it exists; it is never created.
  virtual std::optional<Pasteboard> namedPasteboard(const std::string& name);
  virtual bool canOpenURL(const std::string& url);

  static InstalledApps& current();
  // Not owned; null goes back to the platform's answers.
  static void install(InstalledApps* apps);
};
