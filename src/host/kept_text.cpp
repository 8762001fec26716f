#include "host/kept_text.h"

#include <cstdio>

namespace zx::host {

void KeptText::write(std::string_view text) {
  size_ += text.size();
  out_ << text;
}

void KeptText::frameEnds(uint32_t frame) {
  if (!marks_.empty() && marks_.back().frame == frame) marks_.pop_back();
  marks_.push_back({frame, size_});
  if (marks_.size() > kMarks) marks_.pop_front();
}

bool KeptText::cutTo(uint64_t bytes) {
  out_.flush();
  bool cut = output_.cut && output_.read;
  for (auto& [slot, save] : saves_) {
    if (!cut || save.inFile <= bytes) continue;
    std::string lost;
    cut = output_.read(bytes, save.inFile, lost);
    if (!cut) break;
    save.tail.insert(0, lost);
    save.inFile = bytes;
  }
  cut = cut && output_.cut(bytes);
  if (!cut && !cutFailed_ && !cutNote_.empty()) std::fprintf(stderr, "%s\n", cutNote_.c_str());
  if (!cut) cutFailed_ = true;
  return cut;
}

bool KeptText::rewound(uint32_t frame) {
  while (!marks_.empty() && marks_.back().frame > frame) marks_.pop_back();
  if (marks_.empty() || marks_.back().frame != frame) return true;
  const uint64_t bytes = marks_.back().bytes;
  if (bytes >= size_) return true;
  // Without a cut the output keeps what was undone; the text as kept still ends here.
  size_ = bytes;
  return cutTo(bytes);
}

void KeptText::saved(uint32_t slot) {
  Save& s = saves_[slot];
  s.bytes = size_;
  s.inFile = size_;
  s.tail.clear();
  s.lastMark.clear();
  if (!marks_.empty()) s.lastMark.push_back(marks_.back());
}

bool KeptText::loaded(uint32_t slot) {
  const auto found = saves_.find(slot);
  if (found == saves_.end()) return true;
  Save& s = found->second;
  // The flight goes on from the frame saved: a rewind can come back to it, no further.
  marks_ = s.lastMark;
  size_ = s.bytes;
  if (!cutTo(s.inFile)) return false;
  out_ << s.tail;
  out_.flush();
  s.tail.clear();
  s.inFile = s.bytes;
  return true;
}

}  // namespace zx::host
