// Text a run writes as its flight goes (the recording, the trace), kept as the flight is kept:
// when the flight is rewound to the end of a frame, what was written after it is dropped; a save
// marks how far the text had come, and a load puts the text back as it was then. So the text always
// tells the flight as it was kept, and a recording of it replays to the kept flight.
//
// The text itself lives in the output, not here: a run's memory does not grow with its trace. A
// save holds only what a cut took away from its text (read back from the output before the cut),
// so saves cost nothing until the flight is taken back past them.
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
  // What the text is written to, beside the stream: a way to cut it to its first n bytes, and
  // to read bytes [from, to) of it back. Either is false when it can't (a pipe, a device).
  struct Output {
    std::function<bool(uint64_t bytes)> cut;
    std::function<bool(uint64_t from, uint64_t to, std::string& out)> read;
  };
  // The frames a rewind can go back (the practice keeps 60 s) and some to spare.
  static constexpr size_t kMarks = 4096;

  // `cutNote`: the line standard error gets, once, the first time the output cannot be cut
  // ("": none).
  KeptText(std::ostream& out, Output output, std::string cutNote = {})
      : out_(out), output_(std::move(output)), cutNote_(std::move(cutNote)) {}

  void write(std::string_view text);
  // The end of frame `frame`: the flight may be taken back here.
  void frameEnds(uint32_t frame);
  // Back to the end of frame `frame` (its last mark): false when the output could not be cut.
  bool rewound(uint32_t frame);
  void saved(uint32_t slot);
  // Back to the text of the save in `slot`: false when the output could not be cut.
  bool loaded(uint32_t slot);
  // The length of the text as kept.
  uint64_t size() const { return size_; }

 private:
  struct Mark {
    uint32_t frame;
    uint64_t bytes;
  };
  struct Save {
    uint64_t bytes = 0;         // the length of the text saved
    uint64_t inFile = 0;        // how much of it the output still holds as it was
    std::string tail;           // the rest, bytes [inFile, bytes), read back before a cut took it
    std::deque<Mark> lastMark;  // the end of the frame saved at, when there was one
  };
  // Cuts the output to `bytes`, first giving each save what the cut takes from it; says the cut
  // note the first time it can't.
  bool cutTo(uint64_t bytes);
  std::ostream& out_;
  Output output_;
  std::string cutNote_;
  bool cutFailed_ = false;
  uint64_t size_ = 0;
  std::deque<Mark> marks_;
  std::map<uint32_t, Save> saves_;
};

}  // namespace zx::host
