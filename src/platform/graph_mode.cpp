// Mode control of the graphics library: user drivers, InitGraph with its checks, DetectGraph and
// CloseGraph.
//
// This platform's adapter is a VGA whose only graphics screen is the 320 x 200 x 256-colour one.
// The library's own VGA driver (9) would give a 16-colour 640 x 480 screen on a real PC; here a
// successful start with it enters the same 320 x 200 x 256 screen, so that the program's fall-back
// path of detecting the adapter still leads to a usable display.
#include <algorithm>
#include <cctype>

#include "platform/graph.h"

namespace zx::platform {

namespace {

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// Both the VGA driver and the 256-colour user driver know modes 0 to 2; on this adapter each of
// them is the 320 x 200 x 256 screen.
bool validMode(int16_t mode) {
  return mode >= 0 && mode <= 2;
}

}  // namespace

bool userDriverFileExists(std::string_view name) {
  return sameNameIgnoringCase(name, "VGA256");
}

int16_t Graph::installUserDriver(std::string_view name, DetectFunction detect) {
  // Installing a name again replaces its detect function and keeps its number.
  for (size_t n = 0; n < userDrivers_.size(); ++n) {
    if (sameNameIgnoringCase(userDrivers_[n].name, name)) {
      userDrivers_[n].detect = std::move(detect);
      return static_cast<int16_t>(kFirstUserDriver + static_cast<int16_t>(n));
    }
  }
  if (userDrivers_.size() >= kMaxUserDrivers) {
    result_ = grError;
    return grError;
  }
  userDrivers_.push_back({std::string(name), std::move(detect)});
  return static_cast<int16_t>(kFirstUserDriver + static_cast<int16_t>(userDrivers_.size() - 1));
}

void Graph::initGraph(int16_t& driver, int16_t& mode, std::string_view /*path*/) {
  ++initGraphCalls_;
  if (driver == 0) detectGraph(driver, mode);  // detection replaces both driver and mode

  int16_t result = grOk;
  const int userIndex = driver - kFirstUserDriver;
  if (driver == kDetectVga) {
    if (!validMode(mode)) result = grInvalidMode;
  } else if (userIndex >= 0 && static_cast<size_t>(userIndex) < userDrivers_.size()) {
    // Driver files are looked up by name only: the path names the current directory.
    const UserDriver& user = userDrivers_[static_cast<size_t>(userIndex)];
    if (!userDriverFileExists(user.name)) {
      result = grFileNotFound;
    } else if (!user.detect || user.detect() < 0) {
      result = grNotDetected;  // the driver's detect function found no adapter of its kind
    } else if (!validMode(mode)) {
      result = grInvalidMode;
    }
  } else if (driver >= 1 && driver < kDetectVga) {
    result = grNotDetected;  // drivers for the other adapters find none on this machine
  } else {
    result = grInvalidDriver;
  }

  result_ = result;
  if (result != grOk) {
    driver = result;  // as the library reports a failed start in the driver variable as well
    return;
  }
  video_.bytes.fill(0);
  resetDrawingState();
  graphicsMode_ = true;
}

int16_t Graph::graphResult() {
  const int16_t result = result_;
  result_ = grOk;
  return result;
}

void Graph::detectGraph(int16_t& driver, int16_t& mode) {
  driver = kDetectVga;
  mode = kVgaHi;
}

void Graph::closeGraph() {
  graphicsMode_ = false;
}

void Graph::resetDrawingState() {
  fillPattern_ = 1;
  fillColour_ = 0;
  colour_ = 15;
  font_ = 0;
  direction_ = 0;
  charSize_ = 1;
}

}  // namespace zx::platform
