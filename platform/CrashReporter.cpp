/*
 * Prepares what a crash handler needs while the program still runs normally, then writes a text
 * report when a fatal signal comes. start() makes the folder, copies its path into a static
 * buffer, warms up backtrace(), sets the alternate stack and installs the handler last. The
 * handler builds its text in fixed buffers on the stack, since the heap may be damaged or locked
 * at that moment.
 */
#include "platform/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <vector>

#include "platform/Paths.h"

namespace {

constexpr int kReportedSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;

// What the handler may touch: filled before any handler is installed.
char reportFolderPath[4096];

// Appends text to a fixed buffer without allocating (async-signal-safe).
struct SignalText {
  char text[512];
  size_t length = 0;

  void add(const char* s) {
    while (*s != '\0' && length + 1 < sizeof text) text[length++] = *s++;
    text[length] = '\0';
  }
  // Digits come out lowest first and are copied backwards: 305 is stored as 5, 0, 3 and added as
  // "305". The do loop gives 0 its one digit, and 24 places are enough for the 20 digits of the
  // largest 64-bit number.
  void addNumber(unsigned long long n) {
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    while (count > 0 && length + 1 < sizeof text) text[length++] = digits[--count];
    text[length] = '\0';
  }
};

const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

// write() may take only part of the text, so the loop goes on from where it stopped; an error or a
// zero count ends it.
void writeAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

void writeReport(int signal) {
  SignalText path;
  path.add(reportFolderPath);
  path.add("/crash-");
  path.addNumber(static_cast<unsigned long long>(::time(nullptr)));
  path.add("-");
  path.addNumber(static_cast<unsigned long long>(::getpid()));
  path.add(".txt");
  const int fd = ::open(path.text, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  SignalText head;
  head.add("The program stopped on signal ");
  head.addNumber(static_cast<unsigned long long>(signal));
  head.add(" (");
  head.add(signalName(signal));
  head.add(").\nBacktrace:\n");
  writeAll(fd, head.text, head.length);
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  ::backtrace_symbols_fd(frames, count, fd);
  ::close(fd);
}

void onFatalSignal(int signal) {
  writeReport(signal);
  // The handler was installed to run once: the default action is back, and
  // raising the signal again ends the program as it would have ended.
  ::raise(signal);
}

void installAlternateStack() {
  // Static, because the system goes on using this memory as the handler's stack after the function
  // returns.
  static std::vector<char> stack(static_cast<size_t>(SIGSTKSZ) * 4);
  stack_t alternate{};
  alternate.ss_sp = stack.data();
  alternate.ss_size = stack.size();
  ::sigaltstack(&alternate, nullptr);
}

}  // namespace

CrashReporter& CrashReporter::shared() {
  static CrashReporter reporter;
  return reporter;
}

void CrashReporter::configure(const std::string& betaIdentifier,
                              const std::string& liveIdentifier) {
  betaIdentifier_ = betaIdentifier;
  liveIdentifier_ = liveIdentifier;
}

void CrashReporter::start() {
  if (started_) return;
  started_ = true;
  reportFolder_ = Paths::dataFile("crash_reports");
  Paths::makeDirs(reportFolder_);
  // The buffer starts zeroed and its last byte is never written, so the path stays terminated even
  // when it is cut.
  std::strncpy(reportFolderPath, reportFolder_.c_str(), sizeof reportFolderPath - 1);
  // backtrace() loads its unwinder on first use, which allocates: do it now,
  // not inside the handler.
  void* frame[1];
  ::backtrace(frame, 1);
  installAlternateStack();
  struct sigaction action{};
  action.sa_handler = onFatalSignal;
  // SA_ONSTACK selects the alternate stack, SA_RESETHAND restores the default action on entry, and
  // SA_NODEFER leaves the signal unblocked so that raise() in the handler acts at once.
  action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int signal : kReportedSignals) ::sigaction(signal, &action, nullptr);
}
