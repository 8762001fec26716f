/*
 * Wraps a note into a few lines and draws them centred on a darkened band along the bottom of a
 * pixel buffer. The drawing works out its scale from the width, then how many characters and lines
 * fit, and only then wraps the text, since the number of lines that result sets the band's height.
 */
#include "host/window/picture_note.h"

#include <algorithm>

#include "host/window/overlay_text.h"

namespace zx::host {

namespace {
constexpr int kGlyph = kOverlayGlyph;
constexpr int kLineHeight = 10;  // a line with a pixel above and below
constexpr int kPadding = 3;      // the band's margin above and below the lines
constexpr size_t kMaxLines = 3;  // a longer note is cut
constexpr uint32_t kText = 0xFFFFFF;

// Takes the next word off the front of `rest`, so repeated calls walk the text. An empty result
// means that only spaces, or nothing, were left.
std::string_view nextWord(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  const size_t end = std::min(rest.find(' '), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}
}  // namespace

std::vector<std::string> wrapNote(std::string_view text, size_t maxChars, size_t maxLines) {
  std::vector<std::string> lines;
  if (maxChars == 0 || maxLines == 0) return lines;
  std::string line;
  bool cut = false;
  std::string_view rest = text;
  for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
    std::string piece(word);
    // With maxChars 10, "screenshots" (11 characters) becomes "...enshots", which fills the line
    // exactly.
    if (piece.size() > maxChars) {
      // The end of a long word (a path) says the most.
      piece = maxChars > 3 ? "..." + piece.substr(piece.size() - (maxChars - 3))
                           : piece.substr(piece.size() - maxChars);
    }
    if (!line.empty() && line.size() + 1 + piece.size() <= maxChars) {
      line += ' ' + piece;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line = piece;
    // The push above used up the last line allowed, so the word now in `line` is dropped with the
    // rest of the text. This also means `lines` is not empty when `cut` is set.
    if (lines.size() == maxLines) {
      cut = true;
      break;
    }
  }
  if (!cut && !line.empty()) lines.push_back(line);
  if (cut) {
    std::string& last = lines.back();
    // With maxChars 10, a last line of 9 characters is shortened to 7 to make room for the dots.
    if (last.size() + 3 > maxChars) last.resize(maxChars > 3 ? maxChars - 3 : 0);
    last += "...";
  }
  return lines;
}

void drawNote(std::string_view text, uint32_t* pixels, int w, int h) {
  // One font pixel is two on the text screen, which is twice the graphics screen's size.
  const int k = std::max(1, w / 320);
  const int columns = w / (kGlyph * k);
  // One line with its padding takes 16 font pixels of height. Passing this check also means that
  // maxLines below is at least 1.
  if (columns < 1 || h < (kLineHeight + 2 * kPadding) * k) return;
  const size_t maxLines =
      std::min<size_t>(kMaxLines, static_cast<size_t>((h / k - 2 * kPadding) / kLineHeight));
  // One column is held back so that a full line does not touch the sides: 640 pixels give 40
  // columns and lines of up to 39.
  const std::vector<std::string> lines =
      wrapNote(text, static_cast<size_t>(std::max(1, columns - 1)), maxLines);
  if (lines.empty()) return;
  const int bandH = (static_cast<int>(lines.size()) * kLineHeight + 2 * kPadding) * k;
  const int top = h - bandH;
  darkenBox(pixels, w, 0, top, w, h);
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const int lineW = static_cast<int>(line.size()) * kGlyph * k;
    const int left = (w - lineW) / 2;
    const int lineTop = top + (kPadding + static_cast<int>(n) * kLineHeight + 1) * k;
    drawOverlayText(line, left, lineTop, k, kText, pixels, w, h, w);
  }
}

}  // namespace zx::host
