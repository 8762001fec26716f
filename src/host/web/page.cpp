/*
 * Carries calls from the program to the browser page. Each EM_JS body is JavaScript that takes
 * only numbers, so the wrappers below turn bools into 0 or 1 and the scripts turn them back.
 * Pointers arrive as byte offsets into the program's memory. Apart from the clocks and the plain
 * sleep, the calls need Module.zxPage to be set up first.
 */
#include "host/web/page.h"

#include <emscripten.h>

// The page's script keeps its state on Module.zxPage; these are its entry points.
// clang-format off
EM_JS(double, zx_page_now_ms, (), { return performance.now(); });
// Hundredths of a second since local midnight: 01:02:03.456 gives 3723 * 100 + 45 = 372345.
EM_JS(int, zx_page_time_of_day, (), {
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 100 +
         Math.floor(d.getMilliseconds() / 10);
});
// Asyncify resumes the program when the page calls wakeUp (an event came, or the time is up).
EM_JS(void, zx_page_wait_for_events, (int ms), {
  Asyncify.handleSleep(function(wakeUp) { Module.zxPage.waitForEvents(ms, wakeUp); });
});
// HEAP32 is indexed in 4-byte units, hence the shift: byte address 1024 is index 256.
EM_JS(int, zx_page_take_events, (int32_t* out, int capacity), {
  return Module.zxPage.takeEvents(HEAP32, out >> 2, capacity);
});
EM_JS(void, zx_page_set_key_codes, (const char* codes), {
  Module.zxPage.setKeyCodes(UTF8ToString(codes));
});
// The subarray is a view of the program's memory, not a copy: pixels the page keeps after this
// call change with the buffer.
EM_JS(void, zx_page_present, (const uint8_t* rgba, int w, int h), {
  Module.zxPage.present(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h);
});
EM_JS(void, zx_page_set_capture, (int wanted), { Module.zxPage.setCapture(wanted !== 0); });
EM_JS(int, zx_page_audio_running, (), { return Module.zxPage.audioRunning() ? 1 : 0; });
// `count` is in 16-bit samples, not bytes, so only the address is halved.
EM_JS(void, zx_page_play_samples, (const int16_t* samples, int count), {
  Module.zxPage.playSamples(HEAP16.subarray(samples >> 1, (samples >> 1) + count));
});
EM_JS(void, zx_page_wait_begins, (int clicks, int textScreen), {
  Module.zxPage.inputWaitBegins(clicks !== 0, textScreen !== 0);
});
EM_JS(void, zx_page_show_progress, (const char* text), {
  Module.zxPage.showFlight(UTF8ToString(text));
});
EM_JS(void, zx_page_program_ended, (int code), { Module.zxPage.programEnded(code); });
// clang-format on

namespace zx::host::page {

double nowMs() {
  return zx_page_now_ms();
}
uint32_t timeOfDay() {
  return static_cast<uint32_t>(zx_page_time_of_day());
}
// Gives control back to the browser for the whole time; unlike waitForEvents, an event does not
// end it early.
void sleepMs(uint32_t ms) {
  emscripten_sleep(ms);
}
void waitForEvents(uint32_t ms) {
  zx_page_wait_for_events(static_cast<int>(ms));
}
int takeEvents(int32_t* out, int capacity) {
  return zx_page_take_events(out, capacity);
}
void setKeyCodes(const char* codes) {
  zx_page_set_key_codes(codes);
}
void present(const uint8_t* rgba, int w, int h) {
  zx_page_present(rgba, w, h);
}
void setCapture(bool wanted) {
  zx_page_set_capture(wanted ? 1 : 0);
}
bool audioRunning() {
  return zx_page_audio_running() != 0;
}
void playSamples(const int16_t* samples, int count) {
  zx_page_play_samples(samples, count);
}
void inputWaitBegins(bool clicks, bool textScreen) {
  zx_page_wait_begins(clicks ? 1 : 0, textScreen ? 1 : 0);
}
void showProgress(const char* text) {
  zx_page_show_progress(text);
}
void programEnded(int code) {
  zx_page_program_ended(code);
}

}  // namespace zx::host::page
