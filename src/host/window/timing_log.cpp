/*
 * Collects timed events in memory and turns them into text in one go when write() is called, so
 * recording itself does no file work. A non-empty path is the switch for the whole class: the
 * recording methods test it first and otherwise return without reading the clock.
 */
#include "host/window/timing_log.h"

#include <cstdio>
#include <ctime>

#include "platform/output_file.h"

namespace zx::host {

void TimingLog::start(const std::string& path) {
  path_ = path;
  // Room for 65,536 entries up front, so recording does not reallocate until that many are held.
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
  // Indexed by the value of Kind, so the words must stay in the order of its enumerators.
  static constexpr const char* kWords[] = {"present", "frame", "key", "sleep", "pace"};
  std::string text;
  char line[96];
  for (const Entry& e : entries_) {
    // The short format does not use lateNs; printf functions ignore surplus arguments.
    const bool late = e.kind == Kind::Sleep || e.kind == Kind::Pace;
    const int n = std::snprintf(
        line, sizeof line, late ? "%s %llu %llu\n" : "%s %llu\n", kWords[static_cast<int>(e.kind)],
        static_cast<unsigned long long>(e.ns), static_cast<unsigned long long>(e.lateNs));
    if (n > 0) text.append(line, static_cast<size_t>(n));
  }
  std::string error;
  if (!platform::writeWholeFile(path_, text, error))
    std::fprintf(stderr, "zephraxon: the timing log: %s\n", error.c_str());
}

}  // namespace zx::host
