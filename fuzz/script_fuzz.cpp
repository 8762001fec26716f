// The headless script and recorded-flight format: any text either parses or is refused with a
// line number, and a parsed script drives a headless host without fault.
#include <string_view>

#include "fuzz/fuzz_rig.h"
#include "host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zx::host::Script script;
  std::string error;
  if (!zx::host::parseScript(text, script, error)) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  // Frames never go back, but after a rewind or a load, which count the kept flight anew.
  for (size_t k = 1; k < script.timeline.size(); ++k) {
    const auto kind = script.timeline[k - 1].event.kind;
    const bool anew =
        kind == zx::host::ScriptEvent::Kind::Rewind || kind == zx::host::ScriptEvent::Kind::Load;
    if (!anew && script.timeline[k].frame < script.timeline[k - 1].frame) std::abort();
  }
  for (const auto& e : script.timeline) (void)zx::host::scriptLine(e.event);
  for (const auto& e : script.onWait) (void)zx::host::scriptLine(e);
  return 0;
}
