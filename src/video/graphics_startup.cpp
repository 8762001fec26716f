/*
 * Switches to graphics through a driver picked from a table, and hides the mouse cursor once the
 * attempts are over. When the first start reports an error, adapter detection supplies driver and
 * mode for up to two more tries.
 */
#include "video/graphics_startup.h"

#include <array>

#include "game/game.h"
#include "input/mouse.h"

namespace zx {

namespace {
constexpr int16_t kAskDetectGraph = -1;
constexpr int16_t kNotPresent = -11;
constexpr std::array<DriverChoice, 8> kDriverTable = {{
    {"SVGA256", 2},
    {"VGA16", 2},
    {"VESA16", 4},
    {"EGAVGA", 1},
    {"VGA256", kAskDetectGraph},
    {"VESA16", 4},
    {"", 0},
    {"SvgaS3", 0},
}};
}  // namespace

const DriverChoice& driverTableEntry(int16_t driverChoice) {
  // The modulo keeps any value inside the table: 8 gives entry 0, and -1, converted to size_t,
  // gives entry 7.
  return kDriverTable[static_cast<size_t>(driverChoice) % kDriverTable.size()];
}

void StartGraphics(Game& game, int16_t driverChoice) {
  auto& graph = game.machine.graph();
  graph.setGraphBufSize(8192);
  graph.closeGraph();
  const DriverChoice& entry = driverTableEntry(driverChoice);
  int16_t driver = 0;
  // An empty name leaves driver at 0, which asks initGraph to detect the adapter.
  if (!entry.name.empty()) {
    const int16_t fixed = entry.detectResult;
    driver = graph.installUserDriver(entry.name, [&graph, fixed]() -> int16_t {
      if (fixed != kAskDetectGraph) return fixed;
      int16_t d = 0, m = 0;
      graph.detectGraph(d, m);
      return (d == platform::kDetectVga || d == platform::kDetectMcga) ? int16_t{0} : kNotPresent;
    });
  }
  int16_t mode = 2;
  graph.initGraph(driver, mode, "");
  if (graph.graphResult() != platform::grOk) {
    graph.detectGraph(driver, mode);
    graph.initGraph(driver, mode, "");
    if (graph.graphResult() != platform::grOk) {
      graph.detectGraph(driver, mode);
      graph.initGraph(driver, mode, "");
    }
  }
  HideMouseCursor(game.machine);
}

}  // namespace zx
