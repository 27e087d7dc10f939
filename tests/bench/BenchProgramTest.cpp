// The benchmark program as a developer runs it: a copy of it anywhere, with
// the options the benchmark library documents.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and error
};

// Runs the program from `folder` with the arguments.
ProgramRun runIn(const std::string& folder, const std::string& program, const std::string& args) {
  const std::string outputPath = folder + "/output.txt";
  const std::string command =
      "cd '" + folder + "' && '" + program + "' " + args + " >'" + outputPath + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream file(outputPath);
  std::stringstream output;
  output << file.rdbuf();
  return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output.str()};
}

// The level step (the generated resources) and the music stream (the
// generated samples), briefly.
const std::string kDataBenchmarks = "--benchmark_filter='BM_LevelStep$|BM_StreamMusic'";
const std::string kQuickBenchmark = "--benchmark_filter='BM_DynamicArrayWalk/16$'";

}  // namespace

TEST(BenchProgram, ACopyRunFromAnotherFolderFindsTheDataTheBuildGenerated) {
  TempDir folder;
  const std::string copy = folder.file("gulpo_bench");
  std::filesystem::copy_file(GULPO_BENCH_BINARY, copy);
  const ProgramRun run = runIn(folder.path(), copy, kDataBenchmarks + " --benchmark_min_time=0.01");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("BM_LevelStep"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("BM_StreamMusic"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
}

TEST(BenchProgram, TakesTheMinimumTimeAsDocumentedAndRefusesWhatItCannotRun) {
  const struct {
    std::string args;
    int exitCode;
    const char* said;
  } cases[] = {
      {"--benchmark_min_time=0.01s", 0, "BM_DynamicArrayWalk/16"},
      {"--benchmark_min_time=0.01", 0, "BM_DynamicArrayWalk/16"},
      {"--benchmark_min_time=10x", 1, "iterations"},
      {"--resources /nonexistent/gulpo", 1, "/nonexistent/gulpo does not exist (see --resources)"},
  };
  TempDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const ProgramRun run = runIn(folder.path(), GULPO_BENCH_BINARY, kQuickBenchmark + " " + c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
  }
}
