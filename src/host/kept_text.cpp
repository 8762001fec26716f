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
  saves_[slot] = text_;
}

bool KeptText::loaded(uint32_t slot) {
  const auto found = saves_.find(slot);
  if (found == saves_.end()) return true;
  marks_.clear();
  return replaceWith(0, &found->second);
}

}  // namespace zx::host
