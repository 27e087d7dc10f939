#include "platform/AchievementsService.h"

#include <nlohmann/json.hpp>

AchievementsService::AchievementsService() : file_("achievements.jsonl") {}

AchievementsService& AchievementsService::shared() {
  static AchievementsService service;
  return service;
}

bool AchievementsService::reportAchievement(const std::string& identifier,
                                            float percentComplete) {
  if (!signedIn_) return false;
  return file_.append({{"identifier", identifier}, {"percent", percentComplete}});
}

std::vector<AchievementsService::Report> AchievementsService::reports() const {
  std::vector<Report> list;
  for (const nlohmann::json& line : file_.readAll()) {
    if (!line.is_object() || !line.contains("identifier") || !line["identifier"].is_string()) {
      continue;
    }
    list.push_back({line["identifier"].get<std::string>(), line.value("percent", 0.0f)});
  }
  return list;
}
