/*
 * Checks that a fatal signal leaves a readable report in the data folder and still kills the
 * program. Each signal is raised in a child process, and the parent then reads the files the
 * children left behind.
 */
#include "platform/CrashReporter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> reports(const std::string& folder) {
  std::vector<std::string> texts;
  // No folder means no reports; the iterator below would throw on a missing one.
  if (!std::filesystem::exists(folder)) return texts;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    texts.push_back(AtomicFile::read(entry.path().string()).value_or(""));
  }
  return texts;
}

// The program still dies of the signal, after writing its report.
TEST(CrashReporterDeathTest, AFatalSignalLeavesAReportAndEndsTheProgramAsBefore) {
  TempDir data;
  const std::string folder = data.path() + "/crash_reports";
  for (int signal : {SIGSEGV, SIGABRT}) {
    // The block runs in a child process, so the data folder and the signal handling of the test
    // program stay as they are.
    EXPECT_EXIT(
        {
          Paths::setDataDir(data.path());
          CrashReporter& reporter = CrashReporter::shared();
          reporter.configure("beta-id", "live-id");
          reporter.start();
          std::raise(signal);
        },
        ::testing::KilledBySignal(signal), "");
  }
  const std::vector<std::string> texts = reports(folder);
  ASSERT_EQ(texts.size(), 2u);
  int segv = 0;
  // A folder lists its files in no fixed order, so the reports naming SIGSEGV are counted instead
  // of expected at a position.
  for (const std::string& text : texts) {
    EXPECT_NE(text.find("Backtrace:"), std::string::npos) << text;
    EXPECT_EQ(text.find("live-id"), std::string::npos);
    segv += text.find("(SIGSEGV)") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(segv, 1);
}

}  // namespace
