/*
 * Judges each recorded solution of a box against its level file, logs one line for each and can
 * rewrite the metrics record. The walk follows the solutions, so a level file without one is not
 * visited. Unreadable solutions and refused levels share one count, which decides the result.
 */
#include "BoxCheck.h"

#include <filesystem>
#include <vector>

#include "BoxGenerator.h"
#include "BoxRules.h"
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
  // A box is judged by the rules it was made by.
  const std::optional<BoxGenerator::Options> recipe = BoxGenerator::recipe(box, folder);
  // A box without a readable recipe passes 0 as its rules.
  const int version = BoxRules::madeBy(recipe ? recipe->rules : 0);
  // Read before the record is rewritten below, since the seeds come from that same file.
  const std::map<int, std::string> seeds =
      SolutionFile::readSeeds(readFile(levels / "solutions" / SolutionFile::metricsName(box)));
  std::vector<SolutionFile::Entry> entries;
  int refused = static_cast<int>(errors.size());
  for (const auto& [level, actions] : solutions) {
    const std::string name = std::to_string(box) + "_" + std::to_string(level) + ".xml";
    const KeepRules::Verdict verdict =
        rules.judge(readFile(levels / name), actions, BoxRules::forLevel(box, level, version));
    const std::string outcome = verdict.kept ? "kept" : "refused: " + verdict.reason;
    log_ << name << " " << outcome << " " << verdict.metrics.text() << "\n";
    refused += verdict.kept ? 0 : 1;
    const auto seed = seeds.find(level);
    entries.push_back({level, actions,
                       verdict.metrics.text() + (seed == seeds.end() ? "" : " " + seed->second) +
                           (verdict.kept ? "" : " " + outcome)});
  }
  // Refused levels are recorded too, with their reason. A failed write returns first, so it hides
  // any refusals from the caller.
  if (write && !writeFile(levels / "solutions" / SolutionFile::metricsName(box),
                          SolutionFile::metricsText(box, entries))) {
    return Outcome::Unwritten;
  }
  return refused == 0 ? Outcome::Kept : Outcome::Refused;
}
