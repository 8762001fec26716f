#include "hershey_jhf.h"

#include <cctype>
#include <iterator>

namespace zx::fontgen {

namespace {

// Parses a fixed-width, space-padded decimal field; -1 when it holds anything else.
int parseField(const std::string& text) {
  int value = 0;
  bool any = false;
  for (char c : text) {
    if (c == ' ' && !any) continue;
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    value = value * 10 + (c - '0');
    any = true;
  }
  return any ? value : -1;
}

}  // namespace

bool readHersheyJhf(std::istream& in, std::vector<HersheyGlyph>& glyphs, std::string& error) {
  // Line ends carry no meaning inside a record, so read the text with them removed and remember
  // where each record started only for the messages.
  std::string text;
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
    if (*it != '\n' && *it != '\r') text.push_back(*it);
  }
  size_t pos = 0;
  while (pos < text.size()) {
    if (text.find_first_not_of(' ', pos) == std::string::npos) break;  // trailing blanks
    if (pos + 8 > text.size()) {
      error = "record " + std::to_string(glyphs.size() + 1) + " is cut short";
      return false;
    }
    HersheyGlyph glyph;
    glyph.number = parseField(text.substr(pos, 5));
    const int pairs = parseField(text.substr(pos + 5, 3));
    if (glyph.number < 0 || pairs < 1) {
      error = "record " + std::to_string(glyphs.size() + 1) + " has a bad header";
      return false;
    }
    pos += 8;
    if (pos + 2 * static_cast<size_t>(pairs) > text.size()) {
      error = "glyph " + std::to_string(glyph.number) + " is cut short";
      return false;
    }
    glyph.left = text[pos] - 'R';
    glyph.right = text[pos + 1] - 'R';
    bool penUp = true;
    for (int i = 1; i < pairs; ++i) {
      const char cx = text[pos + 2 * i];
      const char cy = text[pos + 2 * i + 1];
      if (cx == ' ' && cy == 'R') {
        penUp = true;
        continue;
      }
      glyph.points.push_back({cx - 'R', cy - 'R', penUp});
      penUp = false;
    }
    pos += 2 * static_cast<size_t>(pairs);
    glyphs.push_back(std::move(glyph));
  }
  return true;
}

}  // namespace zx::fontgen
