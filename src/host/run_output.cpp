/*
 * Collects what a stream writes in memory and passes it to the output file when the stream is
 * flushed, or before the file is finished, cut or read back. A failure is reported on stderr once
 * per object, however many calls run into it.
 */
#include "host/run_output.h"

#include <cstdio>

namespace zx::host {

bool RunOutput::open(const std::string& path) {
  held_.clear();
  if (file_.open(path)) {
    file_.writeThrough();
    return true;
  }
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

// With nothing held, the result still reflects an earlier failure of the file. Held bytes are
// dropped even when the write fails, so they are not tried again.
bool RunOutput::writeHeld() {
  if (held_.empty()) return !file_.failed();
  const bool ok = file_.write(held_);
  held_.clear();
  return ok;
}

bool RunOutput::finish() {
  if (!file_.isOpen()) {
    check();
    return !file_.failed();
  }
  writeHeld();
  if (file_.commit()) return true;
  say();
  return false;
}

bool RunOutput::truncateTo(uint64_t offset) {
  // Bytes still held count towards offsets, so they must reach the file before it is cut.
  if (!writeHeld()) return false;
  return file_.truncateTo(offset);
}

bool RunOutput::readBack(uint64_t from, uint64_t to, std::string& out) {
  if (!writeHeld()) return false;
  return file_.readBack(from, to, out);
}

RunOutput::Held::int_type RunOutput::Held::overflow(int_type c) {
  // An eof argument carries no character to store; not_eof reports success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (!out_.file_.isOpen() || out_.file_.failed()) return traits_type::eof();
  out_.held_.push_back(traits_type::to_char_type(c));
  return c;
}

std::streamsize RunOutput::Held::xsputn(const char* s, std::streamsize n) {
  if (!out_.file_.isOpen() || out_.file_.failed()) return 0;
  out_.held_.append(s, static_cast<size_t>(n));
  return n;
}

int RunOutput::Held::sync() {
  return out_.writeHeld() ? 0 : -1;
}

}  // namespace zx::host
