/*
 * Chooses between the graphics and the text screen, decides whether it needs showing again, and
 * lays the marks over it. compose() points picture_ at the source pixels, and drawMarks()
 * redirects it to a marked copy if there is something to draw. The result therefore borrows video
 * memory or this object's buffers and is good only until the next compose().
 */
#include "host/window/window_picture.h"

#include <algorithm>
#include <span>
#include <string>

#include "host/hit_box_view.h"
#include "host/rewind_marker.h"
#include "host/window/picture_note.h"

namespace zx::host {

const ScreenPicture* WindowPicture::compose(const platform::Machine& m, bool fresh,
                                            bool windowChanged, const Marks& marks) {
  graphics_ = m.graph().inGraphicsMode();
  if (graphics_) {
    // Straight from video memory through the DAC's colours.
    for (size_t n = 0; n < colours_.size(); ++n)
      colours_[n] = m.dac().rgb888(static_cast<uint8_t>(n));
    const uint8_t* bytes = m.video().bytes.data();
    picture_ = {platform::kScreenWidth, platform::kScreenHeight, nullptr, bytes, colours_.data()};
    if (fresh) {
      // A fresh frame is not copied for comparison, so what was remembered no longer matches the
      // window. Unknown makes the next present between frames count as different, and that one
      // takes the copy.
      shown_ = Shown::Unknown;
    } else {
      // The colours are compared too, because a palette change alters the picture without touching
      // a byte of video memory.
      const bool same = shown_ == Shown::Graphics && colours_ == shownColours_ &&
                        std::equal(bytes, bytes + platform::kVisibleBytes, shownVideo_.begin());
      // The marks are not part of the comparison: between frames, a changed note on an unchanged
      // screen appears only if the caller sets windowChanged.
      if (same && !windowChanged) return nullptr;
      if (!same) {
        std::copy(bytes, bytes + platform::kVisibleBytes, shownVideo_.begin());
        shownColours_ = colours_;
        shown_ = Shown::Graphics;
      }
    }
  } else {
    // Text remembered from before a graphics screen is no longer what the window shows, so it must
    // not count as unchanged.
    if (shown_ != Shown::Text) shownText_.forget();
    const bool same = !shownText_.changed(m.text());
    picture_ = {platform::kTextPixelWidth, platform::kTextPixelHeight, text_.data(), nullptr,
                nullptr};
    if (!fresh && same && !windowChanged) return nullptr;
    // text_ keeps its pixels between calls, so unchanged text can be shown again without
    // rendering.
    if (!same) {
      platform::renderText(
          m.text(), std::span<uint32_t, platform::kTextPixelWidth * platform::kTextPixelHeight>(
                        text_.data(), text_.size()));
      shown_ = Shown::Text;
    }
  }
  drawMarks(m, marks);
  return &picture_;
}

void WindowPicture::drawMarks(const platform::Machine& m, const Marks& marks) {
  barShown_ = false;
  const bool boxes = graphics_ && marks.hitBoxes && m.hitBoxes().valid;
  const bool note = !marks.note.empty();
  const bool rewinding = graphics_ && m.rewinding();
  bool progress = graphics_ && marks.progress && m.flightProgress().valid;
  std::vector<std::string> lines;
  if (progress) {
    // Beside the picture where a bar has room for it, else over the picture's corner.
    lines = platform::progressLines(m.flightProgress(), marks.fps);
    barShown_ = progressInBars(
        lines, placeScreen(picture_.w, picture_.h, marks.windowW, marks.windowH, marks.shape),
        marks.windowW, marks.windowH, bar_);
    // From here on progress means drawing over the picture, which is needed only when no bar took
    // the lines.
    progress = !barShown_;
  }
  // With nothing to draw, picture_ keeps pointing at its source and the copy is saved.
  if (!boxes && !note && !progress && !rewinding) return;
  marked_.resize(static_cast<size_t>(picture_.w) * static_cast<size_t>(picture_.h));
  if (picture_.indices) {
    // The marks are drawn in 32-bit colour, so palette indices are looked up first.
    for (size_t n = 0; n < marked_.size(); ++n) marked_[n] = picture_.colours[picture_.indices[n]];
  } else {
    std::copy(picture_.rgb, picture_.rgb + marked_.size(), marked_.begin());
  }
  // Later marks cover earlier ones where they overlap, so the rewind marker ends on top.
  if (boxes) drawHitBoxes(m.hitBoxes(), marked_.data(), picture_.w, picture_.h);
  if (progress) drawProgress(lines, marked_.data(), picture_.w, picture_.h);
  if (note) drawNote(marks.note, marked_.data(), picture_.w, picture_.h);
  if (rewinding) drawRewindMarker(marked_.data(), picture_.w, picture_.h);
  picture_ = {picture_.w, picture_.h, marked_.data(), nullptr, nullptr};
}

}  // namespace zx::host
