// What the window shows of the machine's screen. It keeps the screen as it was shown last, so that
// a present between frames that would show the same again is left out, and draws the window's own
// marks (the boxes the game tests, a note, the flight's progress, the rewind marker) over a copy
// of the picture, never into video memory. The progress goes in a bar of the window instead where
// there is room. No window system: the window host presents what it gives.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/window/progress_view.h"
#include "host/window/shown_text.h"
#include "host/window/view_geometry.h"
#include "platform/machine.h"
#include "platform/screen_render.h"

namespace zx::host {

// One picture of the screen: w x h pixels, either 32-bit (`rgb`) or palette indices with their
// 256 colours (`indices`, `colours`).
struct ScreenPicture {
  int w = 0;
  int h = 0;
  const uint32_t* rgb = nullptr;
  const uint8_t* indices = nullptr;
  const uint32_t* colours = nullptr;
};

class WindowPicture {
 public:
  // The window's own marks wanted now.
  struct Marks {
    bool hitBoxes = false;  // the boxes the game tests (when the game has drawn them)
    bool progress = false;  // the flight's progress (once a flight has begun)
    uint32_t fps = 30;      // the pace the time flown is counted at
    std::string_view note;  // a note over the picture ("" none)
    int windowW = 0;        // the window's size in pixels, for the progress's place
    int windowH = 0;
    ViewShape shape;
  };

  // The picture to show now: nullptr when `fresh` is false (a present between frames), the
  // window needs no new picture (`windowChanged` false) and the screen and its colours are the
  // ones shown last. A frame of the game loop is `fresh`: shown as it is, nothing compared.
  const ScreenPicture* compose(const platform::Machine& m, bool fresh, bool windowChanged,
                               const Marks& marks);
  // The progress's box in the window's bars for the picture composed last (none: no bar has
  // room, or it is not shown).
  const BarPicture* inBars() const { return barShown_ ? &bar_ : nullptr; }
  // The picture composed last was the graphics screen.
  bool graphics() const { return graphics_; }

 private:
  // Draws the marks wanted over a copy of picture_ (picture_ then shows the copy).
  void drawMarks(const platform::Machine& m, const Marks& marks);

  ScreenPicture picture_;
  bool graphics_ = false;
  BarPicture bar_;  // the progress's box in the bars, its room kept from frame to frame
  bool barShown_ = false;
  std::array<uint32_t, 256> colours_{};
  std::array<uint32_t, 256> shownColours_{};
  std::vector<uint8_t> shownVideo_ = std::vector<uint8_t>(platform::kVisibleBytes);
  enum class Shown { Unknown, Graphics, Text };
  Shown shown_ = Shown::Unknown;
  std::vector<uint32_t> text_ =
      std::vector<uint32_t>(platform::kTextPixelWidth * platform::kTextPixelHeight);
  ShownText shownText_;
  std::vector<uint32_t> marked_;  // the copy with the marks drawn over it
};

}  // namespace zx::host
