// What the web host asks of the page around it (site/zephraxon.js): the clock, yielding to the
// browser, the input events the page collected, the canvas, pointer lock and Web Audio. Each call
// is a thin step into the page's script; nothing of the browser crosses this line but numbers.
#pragma once

#include <cstdint>

namespace zx::host::page {

// The page's input events, four 32-bit numbers each: the kind, then its values.
enum class EventKind : int32_t {
  Key = 1,          // DOM key index (domKeys() order), 1 pressed / 0 released, 1 auto-repeat
  Motion = 2,       // movementX, movementY in 1/256 of a CSS pixel (while the pointer is locked)
  Button = 3,       // DOM button number (0 left, 1 middle, 2 right), 1 pressed / 0 released
  View = 4,         // the picture's size on the page in 1/256 of a CSS pixel: width, height
  PointerLock = 5,  // 1 the pointer was locked, 0 it was let go
  Focus = 6,        // 1 the page has the focus, 0 it lost it
  PadButton = 7,    // pad slot, standard-mapping button number, 1 pressed / 0 released
  PadAxis = 8,      // pad slot, standard-mapping axis number, value -32768 .. 32767
  PadGone = 9,      // pad slot
  Pause = 10,       // 1 the page was hidden or lost the focus: pause; 0 the player plays on
  Touch = 11,       // a finger on a control (host/input/touch_controls.h order), 1 down / 0 lifted
  Drag = 12,        // a finger's motion across the picture in 1/256 of a CSS pixel: dx, dy
  TouchGone = 13,   // every finger lifted (the touches were cancelled)
};
constexpr int kEventInts = 4;

double nowMs();
// Hundredths of a second since local midnight, from the browser's clock.
uint32_t timeOfDay();
// Hands control to the browser for `ms` milliseconds (0: just once round its event loop).
void sleepMs(uint32_t ms);
// Hands control to the browser until the page has an event for the program or `ms` milliseconds
// have passed.
void waitForEvents(uint32_t ms);
// Copies up to `capacity` events (kEventInts numbers each) into `out`; returns how many.
int takeEvents(int32_t* out, int capacity);
// Tells the page the order of the keys it reports: the codes, separated by commas.
void setKeyCodes(const char* codes);
// Shows w x h pixels, 4 bytes each (red, green, blue, 255), rows top to bottom.
void present(const uint8_t* rgba, int w, int h);
// The program flies (true) or waits for typed input (false): pointer lock is asked or let go.
void setCapture(bool wanted);
// True once the page's audio has been started by the player's first click or key.
bool audioRunning();
// Plays `count` mono samples at 48 kHz right after those handed over before.
void playSamples(const int16_t* samples, int count);
// The program begins a wait for typed input (the title, the menu, the pictures, the end, a stop);
// `clicks`: a click ends it too (the pictures, the end), else only a key (the menu, a stop);
// `textScreen`: it waits on the text screen (the end, a stop), which may not be shown yet.
void inputWaitBegins(bool clicks, bool textScreen);
// The flight's progress as one line, shown under the picture ("" hides it).
void showProgress(const char* text);
// The program has ended with `code`.
void programEnded(int code);

}  // namespace zx::host::page
