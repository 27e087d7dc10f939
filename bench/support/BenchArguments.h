#pragma once

#include <optional>
#include <string>

// The benchmark program's own reading of its arguments, before Google
// Benchmark reads the rest. "--resources DIR" (or "--resources=DIR") names
// the game's generated resources, as it does for the game, and is taken
// out. A minimum time written as the library's documentation writes it,
// seconds followed by "s" ("--benchmark_min_time=0.5s", or the same in the
// BENCHMARK_MIN_TIME variable that stands for the option), is passed on as
// the bare number of seconds that this build's library (1.7) reads.
class BenchArguments {
public:
  // Rewrites the arguments in place (`argc` shrinks by what is taken out);
  // the problem with them, or empty.
  static std::string take(int& argc, char** argv);

  // The bare seconds of a minimum time ("0.5s" and "0.5" give "0.5"); nullopt
  // for a count of iterations ("100x"), which this library cannot run; any
  // other text as it is, for the library to judge.
  static std::optional<std::string> minTime(const std::string& value);
};
