#include "host/run_output.h"

#include <cstdio>

namespace zx::host {

bool RunOutput::open(const std::string& path) {
  if (file_.open(path)) return true;
  say();
  return false;
}

void RunOutput::say() {
  if (said_) return;
  said_ = true;
  std::fprintf(stderr, "zephraxon: cannot write %s %s: %s\n", what_.c_str(), file_.path().c_str(),
               file_.error().c_str());
}

void RunOutput::check() {
  if (file_.failed()) say();
}

bool RunOutput::finish() {
  if (!file_.isOpen()) {
    check();
    return !file_.failed();
  }
  stream_.flush();
  if (file_.commit()) return true;
  say();
  return false;
}

}  // namespace zx::host
