#include "host/kept_text.h"

namespace zx::host {

void KeptText::write(std::string_view text) {
  text_.append(text);
  out_ << text;
}

void KeptText::frameEnds(uint32_t frame) {
  if (!marks_.empty() && marks_.back().frame == frame) marks_.pop_back();
  marks_.push_back({frame, text_.size()});
  if (marks_.size() > kMarks) marks_.pop_front();
}

bool KeptText::replaceWith(size_t bytes, const std::string* from) {
  out_.flush();
  const bool cut = cut_ && cut_(from ? 0 : bytes);
  if (from) {
    text_ = *from;
    if (cut) out_ << text_;
  } else {
    text_.resize(bytes);
  }
  return cut;
}

bool KeptText::rewound(uint32_t frame) {
  while (!marks_.empty() && marks_.back().frame > frame) marks_.pop_back();
  if (marks_.empty() || marks_.back().frame != frame) return true;
  if (marks_.back().bytes >= text_.size()) return true;
  return replaceWith(marks_.back().bytes, nullptr);
}

void KeptText::saved(uint32_t slot) {
  Save& s = saves_[slot];
  s.text = text_;
  s.lastMark.clear();
  if (!marks_.empty()) s.lastMark.push_back(marks_.back());
}

bool KeptText::loaded(uint32_t slot) {
  const auto found = saves_.find(slot);
  if (found == saves_.end()) return true;
  // The flight goes on from the frame saved: a rewind can come back to it, no further.
  marks_ = found->second.lastMark;
  return replaceWith(0, &found->second.text);
}

}  // namespace zx::host
