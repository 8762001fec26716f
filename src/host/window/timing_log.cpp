#include "host/window/timing_log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zx::host {

TimingLog::TimingLog() {
  if (const char* path = std::getenv("ZEPHRAXON_TIMING_LOG")) path_ = path;
  if (enabled()) entries_.reserve(1 << 16);
}

uint64_t TimingLog::monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

void TimingLog::present(bool frame) {
  if (enabled()) entries_.push_back({frame ? Kind::Frame : Kind::Present, monotonicNs(), 0});
}

void TimingLog::key() {
  if (enabled()) entries_.push_back({Kind::Key, monotonicNs(), 0});
}

void TimingLog::sleepEnded(uint64_t lateNs, bool pace) {
  if (enabled()) entries_.push_back({pace ? Kind::Pace : Kind::Sleep, monotonicNs(), lateNs});
}

void TimingLog::write() const {
  if (!enabled()) return;
  std::FILE* f = std::fopen(path_.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "zephraxon: cannot write the timing log %s\n", path_.c_str());
    return;
  }
  static constexpr const char* kWords[] = {"present", "frame", "key", "sleep", "pace"};
  for (const Entry& e : entries_) {
    if (e.kind == Kind::Sleep || e.kind == Kind::Pace) {
      std::fprintf(f, "%s %llu %llu\n", kWords[static_cast<int>(e.kind)],
                   static_cast<unsigned long long>(e.ns),
                   static_cast<unsigned long long>(e.lateNs));
    } else {
      std::fprintf(f, "%s %llu\n", kWords[static_cast<int>(e.kind)],
                   static_cast<unsigned long long>(e.ns));
    }
  }
  if (std::fclose(f) != 0)
    std::fprintf(stderr, "zephraxon: cannot write the timing log %s\n", path_.c_str());
}

}  // namespace zx::host
