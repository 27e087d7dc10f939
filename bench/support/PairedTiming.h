#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

// The value below which `share` of the values lie (the nearest one above);
// 0 for none.
inline double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  const auto at =
      std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
  auto nth = values.begin() + static_cast<std::ptrdiff_t>(at);
  std::nth_element(values.begin(), nth, values.end());
  return *nth;
}

// The middle value (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values) { return percentile(std::move(values), 0.5); }

// Measures a subject against its reference in the same run: each iteration
// runs both once, in turns (which goes first alternates), so that both meet
// the same machine load and the same caches. Each returns the seconds it
// measured, or a negative value when it failed (the benchmark then stops
// with an error). The iteration time is the subject's (register the
// benchmark with UseManualTime). Counters: "subject_s" and "reference_s", the
// median times, "subject_p95_s" the subject's 95th percentile, and "ratio",
// the median over the iterations of subject time over reference time.
template <typename Subject, typename Reference>
void compareWithReference(benchmark::State& state, Subject&& subject, Reference&& reference) {
  std::vector<double> ratios;
  std::vector<double> subjects;
  std::vector<double> references;
  bool subjectFirst = true;
  for (auto _ : state) {
    double subjectTime = 0;
    double referenceTime = 0;
    if (subjectFirst) {
      subjectTime = subject();
      referenceTime = reference();
    } else {
      referenceTime = reference();
      subjectTime = subject();
    }
    subjectFirst = !subjectFirst;
    if (subjectTime < 0 || referenceTime < 0) {
      state.SkipWithError("a measured run failed");
      break;
    }
    state.SetIterationTime(subjectTime);
    if (referenceTime > 0) ratios.push_back(subjectTime / referenceTime);
    subjects.push_back(subjectTime);
    references.push_back(referenceTime);
  }
  state.counters["subject_s"] = median(subjects);
  state.counters["subject_p95_s"] = percentile(subjects, 0.95);
  state.counters["reference_s"] = median(references);
  state.counters["ratio"] = median(ratios);
}

// compareWithReference for work that is timed here, by the wall clock.
template <typename Subject, typename Reference>
void timeAgainstReference(benchmark::State& state, Subject&& subject, Reference&& reference) {
  auto timed = [](auto& work) {
    return [&work] {
      const auto start = std::chrono::steady_clock::now();
      work();
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
  };
  compareWithReference(state, timed(subject), timed(reference));
}
