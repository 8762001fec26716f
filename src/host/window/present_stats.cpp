/*
 * Measures what presents cost in thread CPU time and in wall time, and prints medians and 90th
 * percentiles. A reading of both clocks is taken before the present and again after it, and the
 * differences are kept until the report. Unless the environment variable exists at construction,
 * all of this is skipped.
 */
#include "host/window/present_stats.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zx::host {

namespace {
uint64_t nanoseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

// Takes a copy because nth_element reorders it. With 10 samples, p 0.5 picks index 5, the sixth
// smallest; the clamp keeps p 1.0 inside the vector.
double percentileMs(std::vector<uint64_t> v, double p) {
  if (v.empty()) return 0.0;
  const size_t at = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<ptrdiff_t>(at), v.end());
  return static_cast<double>(v[at]) / 1e6;
}
}  // namespace

PresentStats::PresentStats() : enabled_(std::getenv("ZEPHRAXON_PRESENT_STATS") != nullptr) {}

PresentStats::Sample PresentStats::begin() const {
  if (!enabled_) return {};
  return {nanoseconds(CLOCK_THREAD_CPUTIME_ID), nanoseconds(CLOCK_MONOTONIC)};
}

void PresentStats::end(const Sample& s, bool graphics) {
  if (!enabled_ || !graphics) return;
  // This clock counts the calling thread only, so begin and end must run on the same thread.
  cpu_.push_back(nanoseconds(CLOCK_THREAD_CPUTIME_ID) - s.cpuNs);
  wall_.push_back(nanoseconds(CLOCK_MONOTONIC) - s.wallNs);
}

void PresentStats::report() {
  if (!enabled_) return;
  std::fprintf(stderr,
               "zephraxon: %zu presents of the screen by the %s: CPU median %.3f ms, 90%% %.3f ms; "
               "wall median %.3f ms, 90%% %.3f ms\n",
               cpu_.size(), path_.c_str(), percentileMs(cpu_, 0.5), percentileMs(cpu_, 0.9),
               percentileMs(wall_, 0.5), percentileMs(wall_, 0.9));
}

}  // namespace zx::host
