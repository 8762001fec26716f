// The settings file: any text is read line by line, bad lines reported and skipped, and the
// settings that result can be written out and read back to the same values.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* sink = std::fopen("/dev/null", "w");
  if (sink == nullptr) std::abort();
  zx::Settings s;
  zx::parseSettings(std::string_view(reinterpret_cast<const char*>(data), size), s, sink);
  zx::Settings again;
  const std::string text = zx::formatSettings(s);
  zx::parseSettings(text, again, sink);
  std::fclose(sink);
  if (zx::formatSettings(again) != text) std::abort();
  return 0;
}
