// The graphics library: mode start-up with user-installed drivers, screen fill, outlines and text
// for the menu. Everything is drawn into the video memory of the 320 x 200 x 256-colour mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video_memory.h"

namespace zx::platform {

// Graphics library result codes (the values the library's callers may see).
constexpr int16_t grOk = 0;
constexpr int16_t grNotDetected = -2;
constexpr int16_t grFileNotFound = -3;
constexpr int16_t grInvalidDriver = -4;
constexpr int16_t grFontNotFound = -8;
constexpr int16_t grInvalidMode = -10;
constexpr int16_t grError = -11;

// Adapter numbers reported by DetectGraph.
constexpr int16_t kDetectMcga = 2;
constexpr int16_t kDetectVga = 9;
// The VGA's high-resolution mode, the mode DetectGraph recommends.
constexpr int16_t kVgaHi = 2;
// Driver number of the first user-installed driver, and how many can be installed.
constexpr int16_t kFirstUserDriver = 10;
constexpr size_t kMaxUserDrivers = 10;

// Which user driver files exist on this platform: only the 256-colour VGA driver is real.
bool userDriverFileExists(std::string_view name);

class Graph {
 public:
  using DetectFunction = std::function<int16_t()>;

  explicit Graph(VideoMemory& video) : video_(video) {}

  // --- mode control ---
  void setGraphBufSize(uint16_t bytes) { bufSize_ = bytes; }
  uint16_t graphBufSize() const { return bufSize_; }
  // Registers a user driver; returns its driver number (10 upwards), or grError when the table
  // is full.
  int16_t installUserDriver(std::string_view name, DetectFunction detect);
  // driver 0 asks the library to detect the adapter itself. On success the screen is the
  // 320 x 200 x 256 mode (cleared to 0); on failure GraphResult tells why.
  void initGraph(int16_t& driver, int16_t& mode, std::string_view path);
  // Reading the result clears it.
  int16_t graphResult();
  // The adapter of this platform is a VGA in its mode 2 (VGAHi).
  void detectGraph(int16_t& driver, int16_t& mode);
  void closeGraph();
  bool inGraphicsMode() const { return graphicsMode_; }
  int initGraphCalls() const { return initGraphCalls_; }

  // --- drawing ---
  int16_t getMaxX() const { return kScreenWidth - 1; }
  int16_t getMaxY() const { return kScreenHeight - 1; }
  // Pattern 0 fills with the background (0), 1 solidly, 2 to 11 with 8 x 8 hatchings; a larger
  // pattern number is an error (grError) and keeps the style.
  void setFillStyle(uint16_t pattern, uint16_t colour);
  // Fills the rectangle, both corners included, in either order, clipped to the screen.
  void bar(int16_t left, int16_t top, int16_t right, int16_t bottom);
  void setColor(uint16_t colour) { colour_ = colour; }
  uint16_t getColor() const { return colour_; }
  // One-pixel outline in the current colour, corners included, in either order, clipped.
  void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom);
  // Font 0 is the 8 x 8 bitmap font (size 0 or 1 is 8 x 8, n is n times that), font 2 the small
  // stroked font (size 0 is its normal size 4); sizes stop at 10. Direction 0 is horizontal, 1
  // reads upwards. Other fonts are not shipped: grFontNotFound, and the style stays.
  void setTextStyle(uint16_t font, uint16_t direction, uint16_t size);
  // Draws the text with the top-left corner of its box at (x, y) (for the stroked font the cap
  // line is at y), clipped to the screen.
  void outTextXY(int16_t x, int16_t y, std::string_view text);
  // Width in pixels that outTextXY would use for the text in the current text style.
  int textWidth(std::string_view text) const;
  // Height in pixels of the capitals in the current text style (the whole cell for font 0).
  int textHeight() const;
  uint16_t textFont() const { return font_; }
  uint16_t textDirection() const { return direction_; }
  uint16_t textSize() const { return charSize_; }
  uint16_t fillPattern() const { return fillPattern_; }
  uint16_t fillColour() const { return fillColour_; }

  // The library's state besides its drivers: the mode, the last result and the drawing styles.
  struct DrawingState {
    uint16_t bufSize = 0;
    int16_t result = 0;
    bool graphicsMode = false;
    int initGraphCalls = 0;
    uint16_t fillPattern = 0;
    uint16_t fillColour = 0;
    uint16_t colour = 0;
    uint16_t font = 0;
    uint16_t direction = 0;
    uint16_t charSize = 0;
  };
  DrawingState drawingState() const {
    return {bufSize_, result_, graphicsMode_, initGraphCalls_, fillPattern_,
            fillColour_, colour_, font_, direction_, charSize_};
  }
  void restoreDrawingState(const DrawingState& s) {
    bufSize_ = s.bufSize;
    result_ = s.result;
    graphicsMode_ = s.graphicsMode;
    initGraphCalls_ = s.initGraphCalls;
    fillPattern_ = s.fillPattern;
    fillColour_ = s.fillColour;
    colour_ = s.colour;
    font_ = s.font;
    direction_ = s.direction;
    charSize_ = s.charSize;
  }

  // The pixel byte a library colour number draws with. Colours above 255 wrap to their low
  // eight bits (256 draws with index 0, 257 with 1, 258 with 2), as a byte-per-pixel driver does.
  static uint8_t pixelFor(uint16_t colour) { return static_cast<uint8_t>(colour & 0xFFu); }

 private:
  void putPixel(int x, int y, uint8_t value);
  void line(int x0, int y0, int x1, int y1, uint8_t value);
  void resetDrawingState();
  // Pixel offset of a stroked-font coordinate (in font units) at the current size.
  int strokeScaled(int units) const;

  struct UserDriver {
    std::string name;
    DetectFunction detect;
  };
  VideoMemory& video_;
  std::vector<UserDriver> userDrivers_;
  uint16_t bufSize_ = 4096;
  int16_t result_ = grOk;
  bool graphicsMode_ = false;
  int initGraphCalls_ = 0;
  uint16_t fillPattern_ = 1;
  uint16_t fillColour_ = 0;
  uint16_t colour_ = 15;
  uint16_t font_ = 0;
  uint16_t direction_ = 0;
  uint16_t charSize_ = 1;
};

}  // namespace zx::platform
