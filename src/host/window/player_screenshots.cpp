/*
 * Saves a machine's screen as two PNG files, one at its own size and one scaled to 4:3. The screen
 * is rendered once and both pictures come from that render, so they show the same moment. Failures
 * come back as false with a message, and the helpers for the folder, the stem and the size can be
 * called on their own.
 */
#include "host/window/player_screenshots.h"

#include <ctime>
#include <span>
#include <system_error>

#include "host/host_outputs.h"
#include "host/output_paths.h"
#include "host/window/area_scaler.h"
#include "platform/gcc_restrict.h"
#include "platform/machine.h"
#include "platform/png_io.h"

namespace zx::host {

namespace fs = std::filesystem;

fs::path screenshotFolder(const char* xdgDataHome, const char* home) {
  const std::string base = xdgBaseDir(xdgDataHome, home, ".local/share");
  if (base.empty()) return {};
  return fs::path(base) / "zephraxon" / "screenshots";
}

// The height follows from the width alone: 320 gives 1600 and 1600 * 3 / 4 = 1200, 640 gives 1280
// and 960. `h` matters only when it is not positive, which makes the size 0 x 0.
void fourByThreeSize(int w, int h, int& outW, int& outH) {
  const int k = w <= 320 ? 5 : 2;
  outW = w * k;
  outH = w * k * 3 / 4;
  if (h <= 0) outW = outH = 0;
}

std::string screenshotStem() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool savePlayerScreenshot(const platform::Machine& m, const fs::path& folder,
                          const std::string& stem, std::vector<std::string>& written,
                          std::string& error, ScreenFilter shapedFilter, int strengthPercent) {
  if (folder.empty()) {
    error = "no folder for screenshots (neither XDG_DATA_HOME nor HOME is set)";
    return false;
  }
  // A folder that already exists is no error here, and the error_code form reports a failure
  // without throwing.
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder.string() + ": " + ec.message();
    return false;
  }
  fs::path plain, shaped;
  // Both files share one number: a name counts as taken when either file exists, so a pair never
  // ends up with different suffixes. The first try has no number and the second has "-2".
  for (int n = 1;; ++n) {
    ZX_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
    const std::string name = "zephraxon-" + stem + (n > 1 ? "-" + std::to_string(n) : "");
    ZX_GCC12_RESTRICT_FALSE_POSITIVE_END
    plain = folder / (name + ".png");
    shaped = folder / (name + "-4x3.png");
    if (!fs::exists(plain, ec) && !fs::exists(shaped, ec)) break;
  }

  const ScreenPixels shot = renderScreen(m);
  const int w = shot.width, h = shot.height;
  if (!platform::writePngRgb(plain, w, h, shot.pixels.data(), error)) return false;
  // Recorded before the 4:3 picture is tried, so if that one fails the caller still learns of this
  // file although the result is false.
  written.push_back(plain.string());

  int sw = 0, sh = 0;
  fourByThreeSize(w, h, sw, sh);
  AreaScaler scaler;
  scaler.setFilter(shapedFilter, strengthPercent);
  scaler.configure(w, h, sw, sh);
  std::vector<uint32_t> scaled(static_cast<size_t>(sw) * static_cast<size_t>(sh));
  scaler.scale(shot.pixels.data(), scaled.data(), sw);
  if (!platform::writePngRgb(shaped, sw, sh, scaled.data(), error)) return false;
  written.push_back(shaped.string());
  return true;
}

}  // namespace zx::host
