#pragma once

#include <string>

// The crash-report client: once started, a program that dies of a signal
// (segmentation fault, bus error, illegal instruction, arithmetic error,
// abort) first writes a report file "crash_reports/crash-<time>-<pid>.txt" in
// the data folder with the signal and the backtrace, then dies of that
// signal as it would have. The application's identifiers are kept in memory
// only; they are never written or logged.
//
// The handler runs on a stack of its own (so a stack overflow is reported
// too) and only writes into a path prepared when the client starts.
class CrashReporter {
 public:
  static CrashReporter& shared();

  // The beta and live identifiers of the application; there is no delegate.
  void configure(const std::string& betaIdentifier, const std::string& liveIdentifier);
  bool isConfigured() const { return !liveIdentifier_.empty(); }

  // Installs the handlers; later calls do nothing. The report folder is the
  // data folder's at this moment.
  void start();
  bool isStarted() const { return started_; }

  // The folder the reports go to (once started).
  const std::string& reportFolder() const { return reportFolder_; }

 private:
  std::string betaIdentifier_;
  std::string liveIdentifier_;
  std::string reportFolder_;
  bool started_ = false;
};
