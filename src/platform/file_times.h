// A file's or directory's times as a check that it is unchanged. A change gets the time of the
// moment it is made, at the file system's own grain: two changes within one grain may leave the
// times as they were. So what is kept of a file is checked against its times only once its last
// change is more than a grain old.
#pragma once

#include <cstdint>
#include <ctime>

namespace zx::platform {

inline int64_t nanoseconds(const struct timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// How long after its last change (`mtimeNs`, `ctimeNs`) a file's times may still not show a
// further change: times in whole seconds come from a file system that keeps no finer ones (FAT
// keeps two seconds); elsewhere the kernel's clock tick, a few milliseconds, with room to spare.
inline int64_t changeGrainNs(int64_t mtimeNs, int64_t ctimeNs) {
  constexpr int64_t kSecond = 1000000000;
  return mtimeNs % kSecond == 0 && ctimeNs % kSecond == 0 ? 3 * kSecond : kSecond / 20;
}

// Whether times taken `nowNs` (the real-time clock) are old enough to show any later change.
inline bool settled(int64_t mtimeNs, int64_t ctimeNs, int64_t nowNs) {
  return ctimeNs < nowNs - changeGrainNs(mtimeNs, ctimeNs);
}

// The real-time clock, which a change's time comes from.
inline int64_t realTimeNs() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now);
}

}  // namespace zx::platform
