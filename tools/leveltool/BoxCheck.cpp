#include "BoxCheck.h"

#include <filesystem>
#include <vector>

#include "BoxGenerator.h"
#include "FileText.h"
#include "KeepRules.h"
#include "SolutionFile.h"

BoxCheck::Outcome BoxCheck::check(int box, const std::string& folder, bool write) {
  const std::filesystem::path levels(folder);
  std::vector<std::string> errors;
  const auto solutions = SolutionFile::readSolutions(
      readFile(levels / "solutions" / SolutionFile::solutionsName(box)), errors);
  for (const std::string& error : errors) log_ << "unreadable solution " << error << "\n";
  KeepRules rules(player_);
  std::vector<SolutionFile::Entry> entries;
  int refused = static_cast<int>(errors.size());
  for (const auto& [level, actions] : solutions) {
    const std::string name = std::to_string(box) + "_" + std::to_string(level) + ".xml";
    const KeepRules::Verdict verdict =
        rules.judge(readFile(levels / name), actions, BoxGenerator::rulesFor(box, level, hardest_));
    const std::string outcome = verdict.kept ? "kept" : "refused: " + verdict.reason;
    log_ << name << " " << outcome << " " << verdict.metrics.text() << "\n";
    refused += verdict.kept ? 0 : 1;
    entries.push_back(
        {level, actions, verdict.metrics.text() + (verdict.kept ? "" : " " + outcome)});
  }
  if (write && !writeFile(levels / "solutions" / SolutionFile::metricsName(box),
                          SolutionFile::metricsText(box, entries))) {
    return Outcome::Unwritten;
  }
  return refused == 0 ? Outcome::Kept : Outcome::Refused;
}
