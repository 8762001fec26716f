// A zone file of any size and content, loaded into the target table.
#include "fuzz/fuzz_rig.h"
#include "objects/zone_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zx::fuzz::writeInput("tt8.zon", data, size);
  zx::fuzz::Rig rig;
  rig.run([&] { zx::LoadZoneFile(rig.game, "tt8.zon"); });
  return 0;
}
