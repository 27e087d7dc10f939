#pragma once

#include <string>
#include <vector>

#include "platform/JsonLinesFile.h"

// The achievements service: the player signs in once per run, and every
// achievement reported while signed in is recorded as one JSON line,
// {"identifier": ..., "percent": ...}, in "achievements.jsonl" in the data
// folder. Main thread only.
class AchievementsService {
 public:
  struct Report {
    std::string identifier;
    float percentComplete = 0;
  };

  AchievementsService();

  static AchievementsService& shared();

  void signIn() { signedIn_ = true; }
  bool isSignedIn() const { return signedIn_; }
  // Signs out (tests).
  void reset() { signedIn_ = false; }

  // Recorded only while signed in; false otherwise.
  bool reportAchievement(const std::string& identifier, float percentComplete);
  // What the file holds, oldest first.
  std::vector<Report> reports() const;

 private:
  JsonLinesFile file_;
  bool signedIn_ = false;
};
