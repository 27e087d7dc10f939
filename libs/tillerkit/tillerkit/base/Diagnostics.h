#pragma once

#include <cstdint>
#include <exception>
#include <source_location>
#include <string>
#include <vector>

// Failure reporting. A broken precondition is reported with its message and
// source position; the report text (message, position, backtrace) is built and
// handed back, nothing is shown to the player, and the caller always goes on
// with a safe default. Reports also go to the debug log (GULPO_LOG=debug) and
// to every active AssertionCapture.

// One frame of a backtrace.
struct SymbolRecord {
  uintptr_t address = 0;
  std::string name;       // function name without its parameter list; empty when unknown
  std::string className;  // filled only by callers that know the frame's class
  bool isClassMethod = false;
  std::string imagePath;  // the loaded file holding the address (not printed)
};

// "<message> at <file name>, <line>\r\n\r\n<backtrace>".
std::string reportAssertion(const std::string& message, const char* file, int line,
                            const char* function);
std::string reportAssertion(const std::string& message = "Assert",
                            const std::source_location& where = std::source_location::current());

// "<exception type>: <what>\r\n\r\n<backtrace>".
std::string exceptionDescription(const std::exception& e);
// Describes the exception being handled (for catch (...) blocks).
std::string currentExceptionDescription();
// Installs the terminate handler that describes an uncaught exception in the
// debug log before the process ends as it would have. Later calls do nothing.
void installUncaughtExceptionHandler();

// The current thread's backtrace without its `skip` innermost frames (this
// function's own frame counts as the first); "" when
// fewer than skip + 1 frames exist.
std::string callStackDescription(int skip);
// Fills `records` for `count` return addresses; returns count.
int symbolizeAddresses(void* const* addresses, SymbolRecord* records, int count);
// One line per record, joined by "\n": "+[Class name]" / "-[Class name]" for
// records with a class, "name()" otherwise, "??" for a missing name.
std::string formatSymbolRecords(const SymbolRecord* records, int count);

// Collects the reports made while it lives (on any thread), for tests.
class AssertionCapture {
public:
  AssertionCapture();
  ~AssertionCapture();
  AssertionCapture(const AssertionCapture&) = delete;
  AssertionCapture& operator=(const AssertionCapture&) = delete;

  int count() const;
  // The messages reported, in order (without position and backtrace).
  std::vector<std::string> messages() const;
  // The full report texts, in order.
  std::vector<std::string> reports() const;
  void clear();

private:
  friend void recordAssertion(const std::string&, const std::string&);
  struct Entry {
    std::string message;
    std::string report;
  };
  std::vector<Entry> entries_;
};
