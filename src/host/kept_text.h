// Text a run writes as its flight goes (the recording, the trace), kept as the flight is kept:
// when the flight is rewound to the end of a frame, what was written after it is dropped; a save
// keeps a copy of the text so far, and a load puts that copy back. So the text always tells the
// flight as it was kept, and a recording of it replays to the kept flight.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

namespace zx::host {

class KeptText {
 public:
  // Cuts the output to its first n bytes; false when it can't (a pipe, a device).
  using Cut = std::function<bool(uint64_t)>;
  // The frames a rewind can go back (the practice keeps 60 s) and some to spare.
  static constexpr size_t kMarks = 4096;

  KeptText(std::ostream& out, Cut cut) : out_(out), cut_(std::move(cut)) {}

  void write(std::string_view text);
  // The end of frame `frame`: the flight may be taken back here.
  void frameEnds(uint32_t frame);
  // Back to the end of frame `frame` (its last mark): false when the output could not be cut.
  bool rewound(uint32_t frame);
  void saved(uint32_t slot);
  bool loaded(uint32_t slot);
  const std::string& text() const { return text_; }

 private:
  bool replaceWith(size_t bytes, const std::string* from);
  std::ostream& out_;
  Cut cut_;
  std::string text_;
  struct Mark {
    uint32_t frame;
    size_t bytes;
  };
  std::deque<Mark> marks_;
  struct Save {
    std::string text;
    std::deque<Mark> lastMark;  // the end of the frame saved at, when there was one
  };
  std::map<uint32_t, Save> saves_;
};

}  // namespace zx::host
