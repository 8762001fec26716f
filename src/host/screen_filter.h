// The window's screen filters, applied while the screen is scaled to the window (no window
// library here, so that tests and benchmarks run the very code the window runs):
// - scanlines: every other window row of each screen row is darkened, where a screen row covers
//   at least two window rows;
// - crt: the scanlines, a soft horizontal blur (1 2 1) and a slight vignette (the edges darkened
//   a little, the corners most).
// The plan holds, for one size, the shade of every window row and of every window column, in
// 256ths (256: unchanged).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zx::host {

enum class ScreenFilter : uint8_t { None, Scanlines, Crt };

inline bool parseScreenFilter(std::string_view text, ScreenFilter& out) {
  if (text == "none") {
    out = ScreenFilter::None;
  } else if (text == "scanlines") {
    out = ScreenFilter::Scanlines;
  } else if (text == "crt") {
    out = ScreenFilter::Crt;
  } else {
    return false;
  }
  return true;
}

inline std::string_view screenFilterName(ScreenFilter f) {
  switch (f) {
    case ScreenFilter::Scanlines:
      return "scanlines";
    case ScreenFilter::Crt:
      return "crt";
    case ScreenFilter::None:
      break;
  }
  return "none";
}

class ScreenFilterPlan {
 public:
  // The shade of a darkened scanline, and the darkest the vignette makes a window edge.
  static constexpr uint32_t kScanlineShade = 160;
  static constexpr double kVignetteEdgeLoss = 28.0;

  // Prepares the shades for a screen of srcH rows shown dstW x dstH. Cheap to call again.
  void configure(ScreenFilter f, int srcH, int dstW, int dstH) {
    if (f == filter_ && srcH == srcH_ && dstW == dstW_ && dstH == dstH_) return;
    filter_ = f;
    srcH_ = srcH;
    dstW_ = dstW;
    dstH_ = dstH;
    rows_.assign(static_cast<size_t>(dstH), 256);
    columns_.assign(static_cast<size_t>(dstW), 256);
    if (f == ScreenFilter::None) return;
    if (dstH >= 2 * srcH) {
      for (int y = 0; y < dstH; ++y) {
        // The screen row whose picture starts this window row, and the first window row it starts.
        const int64_t s = static_cast<int64_t>(y) * srcH / dstH;
        const int64_t first = (s * dstH + srcH - 1) / srcH;
        if ((y - first) % 2 == 1) rows_[static_cast<size_t>(y)] = kScanlineShade;
      }
    }
    if (f != ScreenFilter::Crt) return;
    for (int y = 0; y < dstH; ++y) {
      uint32_t& r = rows_[static_cast<size_t>(y)];
      r = (r * vignette(y, dstH) + 128) >> 8;
    }
    lanes_.assign(static_cast<size_t>(dstW) * 4, 0);
    for (int x = 0; x < dstW; ++x) {
      columns_[static_cast<size_t>(x)] = vignette(x, dstW);
      for (size_t k = 0; k < 4; ++k)
        lanes_[static_cast<size_t>(x) * 4 + k] =
            static_cast<uint16_t>(columns_[static_cast<size_t>(x)]);
    }
  }

  bool active() const { return filter_ != ScreenFilter::None; }
  bool blurs() const { return filter_ == ScreenFilter::Crt; }
  // The shade of window row y.
  uint32_t rowShade(int y) const { return rows_[static_cast<size_t>(y)]; }
  uint32_t columnShade(int x) const { return columns_[static_cast<size_t>(x)]; }

  // The blur and the column shades over one scaled row of dstW pixels (crt only); four pixels at a
  // time where SSE2 is there, with the same results.
  void finishRow(uint32_t* row) {
    if (!blurs() || dstW_ <= 0) return;
    const int n = dstW_;
    // The row with its edge pixels repeated once on either side.
    padded_.resize(static_cast<size_t>(n) + 2);
    padded_[0] = row[0];
    std::copy(row, row + n, padded_.begin() + 1);
    padded_[static_cast<size_t>(n) + 1] = row[n - 1];
    const uint32_t* p = padded_.data() + 1;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Each channel in 16 bits: l + 2c + r is at most 1,020, and a blurred channel times a shade
    // of at most 256 stays within 16 unsigned bits.
    auto blurShade = [&](__m128i l, __m128i c, __m128i r, __m128i f) {
      const __m128i sum = _mm_add_epi16(_mm_add_epi16(l, r), _mm_slli_epi16(c, 1));
      return _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(sum, 2), f), 8);
    };
    for (; x + 4 <= n; x += 4) {
      const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x - 1));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
      const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + 1));
      const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes_.data() + 4 * x));
      const __m128i f2 =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes_.data() + 4 * x + 8));
      const __m128i lo = blurShade(_mm_unpacklo_epi8(l, zero), _mm_unpacklo_epi8(c, zero),
                                   _mm_unpacklo_epi8(r, zero), f);
      const __m128i hi = blurShade(_mm_unpackhi_epi8(l, zero), _mm_unpackhi_epi8(c, zero),
                                   _mm_unpackhi_epi8(r, zero), f2);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) {
      const uint32_t left = p[x - 1], centre = p[x], right = p[x + 1];
      // Each channel summed in its own bits: red and blue 16 bits apart, at most 4 x 255.
      const uint32_t rb =
          ((left & 0xFF00FFu) + 2 * (centre & 0xFF00FFu) + (right & 0xFF00FFu)) >> 2;
      const uint32_t g = ((left & 0x00FF00u) + 2 * (centre & 0x00FF00u) + (right & 0x00FF00u)) >> 2;
      row[x] = shade((rb & 0xFF00FFu) | (g & 0x00FF00u), columns_[static_cast<size_t>(x)]);
    }
  }

  // A pixel with each channel times f / 256, rounded down.
  static uint32_t shade(uint32_t c, uint32_t f) {
    const uint32_t rb = ((c & 0xFF00FFu) * f) >> 8;
    const uint32_t g = ((c & 0x00FF00u) * f) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
  }

 private:
  // 256 in the middle, falling with the fourth power of the distance from the centre to
  // 256 - kVignetteEdgeLoss at the edges.
  static uint32_t vignette(int i, int n) {
    const double t = (2.0 * i + 1.0) / n - 1.0;
    const double loss = kVignetteEdgeLoss * t * t * t * t;
    return static_cast<uint32_t>(std::lround(256.0 - loss));
  }

  ScreenFilter filter_ = ScreenFilter::None;
  int srcH_ = 0, dstW_ = 0, dstH_ = 0;
  std::vector<uint32_t> rows_, columns_;
  std::vector<uint16_t> lanes_;   // each column's shade once for each byte of its pixel
  std::vector<uint32_t> padded_;  // the row being blurred, its edge pixels repeated
};

}  // namespace zx::host
