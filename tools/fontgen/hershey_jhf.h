// Reader for the Hershey fonts in James Hurt's .jhf format.
//
// A glyph record is a 5-column glyph number, a 3-column count of coordinate pairs and then the
// pairs, two characters each, every coordinate being a letter's distance from 'R'. The first pair
// is the glyph's left and right bound; in the rest " R" lifts the pen. Long records may continue
// on the next line.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace zx::fontgen {

struct HersheyPoint {
  int x;
  int y;       // grows downwards
  bool penUp;  // this point starts a new stroke
};

struct HersheyGlyph {
  int number;
  int left;
  int right;
  std::vector<HersheyPoint> points;
};

// Reads every record of the stream in order. Returns false with a message when a record is cut
// short or malformed.
bool readHersheyJhf(std::istream& in, std::vector<HersheyGlyph>& glyphs, std::string& error);

}  // namespace zx::fontgen
