#include "tillerkit/base/Diagnostics.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

#include "platform/Log.h"

namespace {

constexpr int kMaxFrames = 128;

std::mutex& captureMutex() {
  static std::mutex m;
  return m;
}

std::vector<AssertionCapture*>& activeCaptures() {
  static std::vector<AssertionCapture*> list;
  return list;
}

std::string demangle(const char* symbol) {
  int status = 0;
  char* plain = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
  if (status != 0 || plain == nullptr) {
    return symbol;
  }
  std::string out(plain);
  std::free(plain);
  return out;
}

// "ns::Class::method(int, float) const" -> "ns::Class::method": the report
// prints its own pair of parentheses after a plain function's name.
std::string withoutParameters(const std::string& name) {
  size_t close = name.rfind(')');
  if (close == std::string::npos) {
    return name;
  }
  int depth = 0;
  for (size_t i = close + 1; i-- > 0;) {
    if (name[i] == ')') {
      ++depth;
    } else if (name[i] == '(' && --depth == 0) {
      return name.substr(0, i);
    }
  }
  return name;
}

std::string fileName(const char* path) {
  if (path == nullptr) {
    return "";
  }
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

std::string describeStack(void* const* frames, int count, int skip) {
  if (count < skip + 1) {
    return "";
  }
  std::vector<SymbolRecord> records(static_cast<size_t>(count - skip));
  symbolizeAddresses(frames + skip, records.data(), count - skip);
  return formatSymbolRecords(records.data(), count - skip);
}

// The index of the frame of backtrace()'s caller: the frame before the one
// that returns to `callerReturn`. It is 0 unless a wrapper of backtrace()
// added frames of its own (AddressSanitizer intercepts it).
int ownFrame(void* const* frames, int count, void* callerReturn) {
  for (int i = 1; i < count; ++i) {
    if (frames[i] == callerReturn) {
      return i - 1;
    }
  }
  return 0;
}

}  // namespace

void recordAssertion(const std::string& message, const std::string& report) {
  Log::debug("assertion: " + report.substr(0, report.find('\r')));
  std::lock_guard<std::mutex> lock(captureMutex());
  for (AssertionCapture* c : activeCaptures()) {
    c->entries_.push_back({message, report});
  }
}

namespace {

// The backtrace starts at the reporting caller: the three innermost frames are
// callStackDescription, buildReport and the public reportAssertion.
std::string buildReport(const std::string& message, const char* file, int line) {
  char position[64];
  std::snprintf(position, sizeof position, ", %d\r\n\r\n", line);
  std::string report = message + " at " + fileName(file) + position + callStackDescription(3);
  recordAssertion(message, report);
  return report;
}

}  // namespace

std::string reportAssertion(const std::string& message, const char* file, int line,
                            const char* /*function*/) {
  return buildReport(message, file, line);
}

std::string reportAssertion(const std::string& message, const std::source_location& where) {
  return buildReport(message, where.file_name(), static_cast<int>(where.line()));
}

std::string exceptionDescription(const std::exception& e) {
  return demangle(typeid(e).name()) + ": " + e.what() + "\r\n\r\n" + callStackDescription(4);
}

std::string currentExceptionDescription() {
  std::exception_ptr current = std::current_exception();
  if (!current) {
    return "";
  }
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    return exceptionDescription(e);
  } catch (...) {
    return "unknown exception: \r\n\r\n" + callStackDescription(4);
  }
}

void installUncaughtExceptionHandler() {
  // Installed once per process: a second install would chain the handler to
  // itself, and an uncaught exception would then recurse until the stack ran out.
  static std::once_flag installed;
  std::call_once(installed, [] {
    static std::terminate_handler previous = nullptr;
    previous = std::set_terminate([] {
      // Uncaught exceptions reach here before the stack unwinds, so the
      // backtrace still shows where the exception was thrown.
      std::string text = currentExceptionDescription();
      if (!text.empty()) {
        Log::error("uncaught exception: " + text);
      }
      if (previous) {
        previous();
      }
      std::abort();
    });
  });
}

// Kept out of line so that its return address is its caller's frame.
__attribute__((noinline)) std::string callStackDescription(int skip) {
  void* frames[kMaxFrames];
  int count = backtrace(frames, kMaxFrames);
  const int own = ownFrame(frames, count, __builtin_return_address(0));
  return describeStack(frames + own, count - own, skip);
}

namespace {

// Naming a frame (dladdr) goes through the symbols of its file one by one,
// and the programs export all of theirs: a report made on every frame of the
// game spent milliseconds of the frame naming the same callers again. The
// names of frames in this program's own file, which stays loaded, are kept
// for later reports; a library's may be unloaded and its addresses reused.
class FrameNames {
public:
  SymbolRecord name(void* address) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto found = known_.find(address);
      if (found != known_.end()) return found->second;
    }
    SymbolRecord r;
    r.address = reinterpret_cast<uintptr_t>(address);
    Dl_info info{};
    if (dladdr(address, &info) == 0) return r;
    if (info.dli_fname) r.imagePath = info.dli_fname;
    if (info.dli_sname) r.name = withoutParameters(demangle(info.dli_sname));
    std::lock_guard<std::mutex> lock(mutex_);
    if (info.dli_fbase == ownFile() && known_.size() < kMostKept) known_.emplace(address, r);
    return r;
  }

private:
  // Enough for the call sites of every report a program makes.
  static constexpr size_t kMostKept = 4096;

  static const void* ownFile() {
    static const void* base = [] {
      static const char marker = 0;
      Dl_info info{};
      return dladdr(&marker, &info) != 0 ? info.dli_fbase : nullptr;
    }();
    return base;
  }

  std::mutex mutex_;
  std::unordered_map<const void*, SymbolRecord> known_;
};

}  // namespace

int symbolizeAddresses(void* const* addresses, SymbolRecord* records, int count) {
  // Never destroyed: a thread may report while the program exits.
  static FrameNames& names = *new FrameNames;
  for (int i = 0; i < count; ++i) records[i] = names.name(addresses[i]);
  return count;
}

std::string formatSymbolRecords(const SymbolRecord* records, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const SymbolRecord& r = records[i];
    const std::string name = r.name.empty() ? "??" : r.name;
    if (i > 0) {
      out += "\n";
    }
    if (!r.className.empty()) {
      out += std::string(r.isClassMethod ? "+" : "-") + "[" + r.className + " " + name + "]";
    } else {
      out += name + "()";
    }
  }
  return out;
}

AssertionCapture::AssertionCapture() {
  std::lock_guard<std::mutex> lock(captureMutex());
  activeCaptures().push_back(this);
}

AssertionCapture::~AssertionCapture() {
  std::lock_guard<std::mutex> lock(captureMutex());
  auto& list = activeCaptures();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == this) {
      list.erase(list.begin() + static_cast<long>(i));
      break;
    }
  }
}

int AssertionCapture::count() const {
  std::lock_guard<std::mutex> lock(captureMutex());
  return static_cast<int>(entries_.size());
}

std::vector<std::string> AssertionCapture::messages() const {
  std::lock_guard<std::mutex> lock(captureMutex());
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.message);
  return out;
}

std::vector<std::string> AssertionCapture::reports() const {
  std::lock_guard<std::mutex> lock(captureMutex());
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.report);
  return out;
}

void AssertionCapture::clear() {
  std::lock_guard<std::mutex> lock(captureMutex());
  entries_.clear();
}
