// The programmable interval timer's input clock. The program's clock counts its ticks, the
// speaker's tones are divisors of it, and every duration the program keeps is a number of them.
#pragma once

#include <cstdint>

namespace zx::platform {

constexpr uint64_t kPitHz = 1193182;

// The dividend the run-time library's tone request divides by the frequency: one less than the
// timer's rate, as the PC's run-time library has it.
constexpr uint32_t kToneDividend = static_cast<uint32_t>(kPitHz - 1);

}  // namespace zx::platform
