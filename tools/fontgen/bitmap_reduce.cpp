#include "bitmap_reduce.h"

#include <bit>
#include <limits>

namespace zx::fontgen {

namespace {

struct Run {
  long cost;
  uint8_t row;
};

int distance(uint8_t a, uint8_t b) {
  return std::popcount(static_cast<unsigned>(a ^ b));
}

// The best single row for source rows [first, last): one of them or their union, whichever
// differs from the run's rows in the fewest pixels. A run with any pixel never shows as a blank
// row, so that small details (a grave accent, a dot) survive; ties keep the union.
Run bestRow(const std::array<uint8_t, 16>& rows, int first, int last) {
  uint8_t all = 0;
  for (int r = first; r < last; ++r) all = static_cast<uint8_t>(all | rows[r]);
  Run best{std::numeric_limits<long>::max(), all};
  auto consider = [&](uint8_t candidate) {
    if (candidate == 0 && all != 0) return;
    long cost = 0;
    for (int r = first; r < last; ++r) cost += distance(rows[r], candidate);
    if (cost < best.cost) best = {cost, candidate};
  };
  consider(all);
  for (int r = first; r < last; ++r) consider(rows[r]);
  return best;
}

Glyph8x8 reduceText(const std::array<uint8_t, 16>& rows) {
  // Lost pixels dominate; among equal losses runs of even length are preferred (the squared run
  // length), and the last run should begin at the descender line.
  constexpr int kFirst = 4;
  constexpr int kRuns = 7;
  constexpr int kRows = 16 - kFirst;
  constexpr long kPixel = 1000;
  constexpr long kOffDescender = 1500;
  constexpr long kInf = std::numeric_limits<long>::max() / 4;
  // best[k][n]: cheapest split of the first n rows (from kFirst) into k runs.
  std::array<std::array<long, kRows + 1>, kRuns + 1> best{};
  std::array<std::array<int, kRows + 1>, kRuns + 1> from{};
  for (auto& line : best) line.fill(kInf);
  best[0][0] = 0;
  for (int k = 1; k <= kRuns; ++k) {
    for (int n = k; n <= kRows; ++n) {
      for (int m = k - 1; m < n; ++m) {
        if (best[k - 1][m] >= kInf) continue;
        const Run run = bestRow(rows, kFirst + m, kFirst + n);
        long cost = best[k - 1][m] + run.cost * kPixel + (n - m) * (n - m);
        if (k == kRuns && kFirst + m != 14) cost += kOffDescender * (kFirst + m > 14 ? 2 : 1);
        if (cost < best[k][n]) {
          best[k][n] = cost;
          from[k][n] = m;
        }
      }
    }
  }
  Glyph8x8 out{};
  out[0] = bestRow(rows, 0, kFirst).row;
  int n = kRows;
  for (int k = kRuns; k >= 1; --k) {
    const int m = from[k][n];
    out[k] = bestRow(rows, kFirst + m, kFirst + n).row;
    n = m;
  }
  return out;
}

}  // namespace

Glyph8x8 reduceGlyph(const std::array<uint8_t, 16>& rows, ReduceKind kind) {
  Glyph8x8 out{};
  switch (kind) {
    case ReduceKind::kText:
      return reduceText(rows);
    case ReduceKind::kCells:
      for (int r = 0; r < 8; ++r) out[r] = static_cast<uint8_t>(rows[2 * r] | rows[2 * r + 1]);
      return out;
    case ReduceKind::kShade:
      for (int r = 0; r < 8; ++r) out[r] = rows[2 * r + (r & 1)];
      return out;
  }
  return out;
}

}  // namespace zx::fontgen
