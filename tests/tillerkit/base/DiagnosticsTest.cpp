#include "tillerkit/base/Diagnostics.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

// Kept out of line, outside any unnamed namespace, and exported (tests link with -rdynamic) so that
// the backtrace can name them.
void reportFromNamedFunction(std::string& out);
__attribute__((noinline)) void reportFromNamedFunction(std::string& out) {
  out = reportAssertion("k = 3, size = 2", "/src/libs/Text.m", 12, "f");
  asm volatile("");  // keeps the call from becoming a tail call
}
void reportFromOtherFunction(std::string& out);
__attribute__((noinline)) void reportFromOtherFunction(std::string& out) {
  out = reportAssertion("k = 3, size = 2", "/src/libs/Text.m", 12, "f");
  asm volatile("");
}

namespace {

std::string backtraceOf(const std::string& report) {
  return report.substr(report.find("\r\n\r\n") + 4);
}

TEST(Diagnostics, ReportStartsWithMessageFileAndLine) {
  AssertionCapture reports;
  std::string r = reportAssertion("Assert", "/some/where/Text.m", 12, "-[Text draw]");
  EXPECT_EQ(r.rfind("Assert at Text.m, 12\r\n\r\n", 0), 0u) << r;
  EXPECT_EQ(reports.messages(), std::vector<std::string>{"Assert"});
  EXPECT_EQ(reports.reports().front(), r);
}

TEST(Diagnostics, BacktraceStartsAtTheReportingFunction) {
  std::string r;
  reportFromNamedFunction(r);
  std::string trace = backtraceOf(r);
  EXPECT_EQ(trace.rfind("reportFromNamedFunction()", 0), 0u) << trace;
}

// The names of frames are kept from one report to the next: a report from
// the same place names the same callers, one from elsewhere its own.
TEST(Diagnostics, EachReportNamesItsOwnCallers) {
  std::string first;
  std::string again;
  std::string other;
  reportFromNamedFunction(first);
  reportFromNamedFunction(again);
  reportFromOtherFunction(other);
  EXPECT_EQ(backtraceOf(again), backtraceOf(first));
  EXPECT_EQ(backtraceOf(other).rfind("reportFromOtherFunction()", 0), 0u) << other;
}

TEST(Diagnostics, SourceLocationFormUsesTheCallersFile) {
  std::string r = reportAssertion();
  EXPECT_EQ(r.rfind("Assert at DiagnosticsTest.cpp, ", 0), 0u) << r;
}

TEST(Diagnostics, RecordsFormatByKind) {
  std::vector<SymbolRecord> records(4);
  records[0].className = "Application";
  records[0].name = "sharedCanvas";
  records[0].isClassMethod = true;
  records[1].className = "Text";
  records[1].name = "draw";
  records[2].name = "main";
  // records[3] has no name at all.
  EXPECT_EQ(formatSymbolRecords(records.data(), 4),
            "+[Application sharedCanvas]\n-[Text draw]\nmain()\n?\?()");
  EXPECT_EQ(formatSymbolRecords(records.data(), 0), "");
}

TEST(Diagnostics, TooManySkippedFramesGiveAnEmptyTrace) {
  EXPECT_EQ(callStackDescription(100000), "");
  EXPECT_NE(callStackDescription(0), "");
}

TEST(Diagnostics, ExceptionDescriptionNamesTypeAndReason) {
  std::string d = exceptionDescription(std::runtime_error("bad level"));
  EXPECT_EQ(d.rfind("std::runtime_error: bad level\r\n\r\n", 0), 0u) << d;
  try {
    throw std::out_of_range("k");
  } catch (...) {
    EXPECT_EQ(currentExceptionDescription().rfind("std::out_of_range: k\r\n\r\n", 0), 0u);
  }
}

TEST(Diagnostics, ReportsFromOtherThreadsAreCapturedAndTheCallerGoesOn) {
  AssertionCapture reports;
  int after = 0;
  std::thread worker([&] {
    reportAssertion("Assert");
    after = 1;
  });
  worker.join();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(reports.count(), 1);
}

// Every application installs the handler; an uncaught exception is still
// described once and ends the program with an abort, not a stack overflow.
TEST(DiagnosticsDeathTest, TheUncaughtExceptionHandlerIsInstalledOnce) {
  EXPECT_EXIT(
      {
        installUncaughtExceptionHandler();
        installUncaughtExceptionHandler();
        // Thrown on a thread of its own, where nothing catches it.
        std::thread([] { throw std::runtime_error("lost"); }).join();
      },
      ::testing::KilledBySignal(SIGABRT), "uncaught exception: std::runtime_error: lost");
}

}  // namespace
