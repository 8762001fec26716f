// GCC 12, optimising for a Release build (-O3), takes `"text" + std::string(...)` for a copy
// between overlapping memory and warns (-Wrestrict): a false positive of its inlined string code,
// GCC bug 105329. These two marks go round the few statements of the program where it fires, so
// that the warning stays on everywhere else and in every other compiler (the test program, which
// builds such strings everywhere, has it off in that one build: tests/CMakeLists.txt).
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define ZX_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define ZX_GCC12_RESTRICT_FALSE_POSITIVE_END _Pragma("GCC diagnostic pop")
#else
#define ZX_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
#define ZX_GCC12_RESTRICT_FALSE_POSITIVE_END
#endif
