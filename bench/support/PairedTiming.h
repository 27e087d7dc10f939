#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

// Times a subject against its reference in the same run: each iteration runs
// both once, in turns (which goes first alternates), so that both meet the
// same machine load and the same caches. The iteration time is the subject's
// (register the benchmark with UseManualTime). Counters: "subject_us" and
// "reference_us", the median times of each, and "ratio", the median over the
// iterations of subject time over reference time.
template <typename Subject, typename Reference>
void timeAgainstReference(benchmark::State& state, Subject&& subject, Reference&& reference) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](auto&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  std::vector<double> ratios;
  std::vector<double> subjects;
  std::vector<double> references;
  bool subjectFirst = true;
  for (auto _ : state) {
    double subjectTime = 0;
    double referenceTime = 0;
    if (subjectFirst) {
      subjectTime = seconds(subject);
      referenceTime = seconds(reference);
    } else {
      referenceTime = seconds(reference);
      subjectTime = seconds(subject);
    }
    subjectFirst = !subjectFirst;
    state.SetIterationTime(subjectTime);
    if (referenceTime > 0) {
      ratios.push_back(subjectTime / referenceTime);
    }
    subjects.push_back(subjectTime);
    references.push_back(referenceTime);
  }
  auto median = [](std::vector<double>& values) {
    if (values.empty()) return 0.0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
  };
  state.counters["ratio"] = median(ratios);
  state.counters["subject_us"] = median(subjects) * 1e6;
  state.counters["reference_us"] = median(references) * 1e6;
}
