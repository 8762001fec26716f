// A text file of any content read line by line until its end (or the end-of-text mark), and the
// same file printed as the read-me to the console.
#include "fuzz/fuzz_rig.h"
#include "screens/read_me.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zx::fuzz::writeInput("read.me", data, size);
  zx::fuzz::Rig rig;
  rig.run([&] {
    auto& files = rig.machine.files();
    zx::platform::File f;
    files.openText(f, "read.me");
    if (files.lastIoError() != 0) std::abort();
    // Every line read consumes at least its line end, so the loop ends within size + 1 lines.
    size_t lines = 0;
    do {
      const std::string line = files.readLine(f);
      if (line.size() > zx::platform::kMaxLine) std::abort();
      if (++lines > size + 1) std::abort();
    } while (!files.endOfText(f));
    files.closeFile(f);
    zx::ShowReadMe(rig.game);
  });
  return 0;
}
