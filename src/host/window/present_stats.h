// What the window's presents cost, for measuring the two ways of showing the screen: with
// ZEPHRAXON_PRESENT_STATS set in the environment, the program says on standard error at its end
// how many presents of the 320 x 200 screen it made and their median and 90th-percentile cost in
// CPU time of the program's thread and in wall time. Without it nothing is measured.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zx::host {

class PresentStats {
 public:
  PresentStats();
  void setPath(std::string name) { path_ = std::move(name); }

  struct Sample {
    uint64_t cpuNs = 0;
    uint64_t wallNs = 0;
  };
  Sample begin() const;
  // Records the present begun with `s` (only the graphics screen's are kept).
  void end(const Sample& s, bool graphics);
  void report();

 private:
  bool enabled_ = false;
  std::string path_;
  std::vector<uint64_t> cpu_, wall_;
};

}  // namespace zx::host
