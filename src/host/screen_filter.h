// The window's screen filters, applied while the screen is scaled to the window (no window
// library here, so that tests and benchmarks run the very code the window runs):
// - scanlines: the lower half of each screen row is darkened, where a screen row covers at least
//   two window rows;
// - crt: the scanlines, a soft horizontal blur (1 2 1) and a slight vignette (the edges darkened
//   a little, the corners most).
// Both keep the picture's brightness: the rows are brightened by what the darkening takes.
// The plan holds, for one size, the shade of every window row and of every window column, in
// 256ths (256: unchanged).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// How strong a filter is, in percent: 0 changes no brightness (the crt filter still blurs), 100
// darkens a scanline to 160/256 and the vignette's edges to 228/256 before the compensation.
inline constexpr int kDefaultFilterStrength = 100;

class ScreenFilterPlan {
 public:
  // At full strength: what a scanline loses, and what the vignette takes from a window edge, in
  // 256ths.
  static constexpr uint32_t kScanlineLoss = 96;
  static constexpr double kVignetteEdgeLoss = 28.0;

  // Prepares the shades for a screen of srcH rows shown dstW x dstH. Cheap to call again.
  //
  // The scanline is the lower half of every screen row, wherever its edges fall among the window
  // rows: a window row is darkened by the share of it that lies in such a half. So each screen
  // row loses the same, even where it covers 3.6 window rows, and no pattern beats across every
  // second row. Then every row is brightened by what the scanlines and the vignette take on
  // average, so the picture keeps its brightness (a colour over about 80 % of full brightness is
  // held at white in the brighter rows and so still loses a little).
  void configure(ScreenFilter f, int strengthPercent, int srcH, int dstW, int dstH) {
    strengthPercent = std::clamp(strengthPercent, 0, 100);
    if (f == filter_ && strengthPercent == strength_ && srcH == srcH_ && dstW == dstW_ &&
        dstH == dstH_)
      return;
    filter_ = f;
    strength_ = strengthPercent;
    srcH_ = srcH;
    dstW_ = dstW;
    dstH_ = dstH;
    rows_.assign(static_cast<size_t>(dstH), 256);
    columns_.assign(static_cast<size_t>(dstW), 256);
    sourceRows_.assign(static_cast<size_t>(std::max(srcH, 0)), 256);
    if (f == ScreenFilter::None || srcH <= 0 || dstW <= 0 || dstH <= 0) return;
    std::vector<double> rowFactor(static_cast<size_t>(dstH), 1.0);
    if (dstH >= 2 * srcH) {
      const double loss = kScanlineLoss * strengthPercent / 100.0 / 256.0;
      for (int y = 0; y < dstH; ++y)
        rowFactor[static_cast<size_t>(y)] = 1.0 - loss * scanlineShare(y, srcH, dstH);
    }
    const double edgeLoss =
        f == ScreenFilter::Crt ? kVignetteEdgeLoss * strengthPercent / 100.0 : 0.0;
    // The vignette down the picture goes with the screen rows (each window row then gets the
    // shade of the screen rows it shows), so the window rows need no second multiplication.
    for (int y = 0; y < srcH; ++y)
      sourceRows_[static_cast<size_t>(y)] = vignette(y, srcH, edgeLoss);
    for (int x = 0; x < dstW; ++x) columns_[static_cast<size_t>(x)] = vignette(x, dstW, edgeLoss);
    // What the filter leaves of a plain picture on average, and the rows brightened by as much.
    double across = 0.0;
    for (uint32_t c : columns_) across += c / 256.0;
    across /= dstW;
    double down = 0.0;
    for (int y = 0; y < dstH; ++y) {
      const int64_t sourceRow = static_cast<int64_t>(y) * srcH / dstH;
      down +=
          rowFactor[static_cast<size_t>(y)] * sourceRows_[static_cast<size_t>(sourceRow)] / 256.0;
    }
    down /= dstH;
    const double gain = 1.0 / (across * down);
    for (int y = 0; y < dstH; ++y)
      rows_[static_cast<size_t>(y)] =
          static_cast<uint32_t>(std::lround(256.0 * rowFactor[static_cast<size_t>(y)] * gain));
    if (f != ScreenFilter::Crt) return;
    lanes_.assign(static_cast<size_t>(dstW) * 4, 0);
    for (int x = 0; x < dstW; ++x)
      for (size_t k = 0; k < 4; ++k)
        lanes_[static_cast<size_t>(x) * 4 + k] =
            static_cast<uint16_t>(columns_[static_cast<size_t>(x)]);
    // The columns the vignette leaves alone: one stretch in the middle.
    plainFrom_ = dstW;
    plainTo_ = dstW;
    for (int x = 0; x < dstW; ++x) {
      if (columns_[static_cast<size_t>(x)] != 256) continue;
      if (plainFrom_ == dstW) plainFrom_ = x;
      plainTo_ = x + 1;
    }
  }

  // The share of window row y (of dstH) that lies in the lower half of a screen row (of srcH).
  static double scanlineShare(int y, int srcH, int dstH) {
    // In units of 1 / (2 srcH) window rows: window row y is [2 srcH y, 2 srcH (y + 1)), and half
    // screen row k is [k dstH, (k + 1) dstH), a lower half when k is odd.
    const int64_t from = 2 * static_cast<int64_t>(srcH) * y;
    const int64_t to = from + 2 * static_cast<int64_t>(srcH);
    int64_t dark = 0;
    for (int64_t k = from / dstH; k * dstH < to; ++k) {
      if (k % 2 == 0) continue;
      dark += std::min(to, (k + 1) * dstH) - std::max(from, k * dstH);
    }
    return static_cast<double>(dark) / static_cast<double>(to - from);
  }

  bool active() const { return filter_ != ScreenFilter::None; }
  bool blurs() const { return filter_ == ScreenFilter::Crt; }
  // The shade of window row y (above 256 brightens, each channel held at 255).
  uint32_t rowShade(int y) const { return rows_[static_cast<size_t>(y)]; }
  uint32_t columnShade(int x) const { return columns_[static_cast<size_t>(x)]; }

  // The blur and the vignette over screen row `sourceRow` scaled across to dstW pixels (crt only);
  // four pixels at a time where SSE2 is there, with the same results.
  void finishRow(uint32_t* row, int sourceRow) {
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
    // Each channel in 16 bits: l + 2c + r is at most 1,020.
    auto blur = [&](__m128i l, __m128i c, __m128i r) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(l, r), _mm_slli_epi16(c, 1)), 2);
    };
    for (; x + 4 <= n; x += 4) {
      const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x - 1));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
      const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + 1));
      const __m128i lo =
          blur(_mm_unpacklo_epi8(l, zero), _mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(r, zero));
      const __m128i hi =
          blur(_mm_unpackhi_epi8(l, zero), _mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(r, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) {
      const uint32_t left = p[x - 1], centre = p[x], right = p[x + 1];
      // Each channel summed in its own bits: red and blue 16 bits apart, at most 4 x 255.
      const uint32_t rb =
          ((left & 0xFF00FFu) + 2 * (centre & 0xFF00FFu) + (right & 0xFF00FFu)) >> 2;
      const uint32_t g = ((left & 0x00FF00u) + 2 * (centre & 0x00FF00u) + (right & 0x00FF00u)) >> 2;
      row[x] = (rb & 0xFF00FFu) | (g & 0x00FF00u);
    }
    vignetteRow(row, sourceRow);
  }

  // The same as repeating each of `n` source pixels `k` (at least 2) times and then finishRow(),
  // made straight from the source row: inside a run of equal pixels the blur changes nothing, so
  // only the first and the last pixel of each run mix with the neighbouring run.
  void finishRepeated(const uint32_t* in, int n, int k, uint32_t* out, int sourceRow) {
    // The source row with its edge pixels repeated, then each run's first and last pixel.
    padded_.resize(static_cast<size_t>(n) + 2);
    padded_[0] = in[0];
    std::copy(in, in + n, padded_.begin() + 1);
    padded_[static_cast<size_t>(n) + 1] = in[n - 1];
    const uint32_t* p = padded_.data() + 1;
    firsts_.resize(static_cast<size_t>(n));
    lasts_.resize(static_cast<size_t>(n));
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // (a + 3 c) / 4 in 16-bit lanes: at most 1,020 before the shift.
    auto mix = [&](__m128i a, __m128i c) {
      const __m128i three = _mm_add_epi16(c, _mm_slli_epi16(c, 1));
      return _mm_srli_epi16(_mm_add_epi16(a, three), 2);
    };
    auto mix4 = [&](__m128i a, __m128i c) {
      return _mm_packus_epi16(mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(c, zero)),
                              mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(c, zero)));
    };
    for (; x + 4 <= n; x += 4) {
      const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x - 1));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
      const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + 1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(firsts_.data() + x), mix4(l, c));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lasts_.data() + x), mix4(r, c));
    }
#endif
    for (; x < n; ++x) {
      firsts_[static_cast<size_t>(x)] = quarterMix(p[x - 1], p[x]);
      lasts_[static_cast<size_t>(x)] = quarterMix(p[x + 1], p[x]);
    }
    for (x = 0; x < n; ++x) {
      uint32_t* run = out + static_cast<ptrdiff_t>(x) * k;
      run[0] = firsts_[static_cast<size_t>(x)];
      for (int m = 1; m < k - 1; ++m) run[m] = p[x];
      run[k - 1] = lasts_[static_cast<size_t>(x)];
    }
    vignetteRow(out, sourceRow);
  }

  // A pixel with each channel times f / 256, held at 255. A level is taken at its middle
  // ((v + 0.5) f / 256, rounded down, so f = 256 keeps it): the shading does not lose half a
  // level on average, as rounding down would, and the SSE2 lanes give the same (shadeLanes).
  static uint32_t shade(uint32_t c, uint32_t f) {
    const uint32_t half = f >> 1;
    if (f > 256) {
      auto channel = [&](int at) {
        return std::min(255u, (((c >> at) & 0xFFu) * f + half) >> 8) << at;
      };
      return channel(16) | channel(8) | channel(0);
    }
    // Red and blue 16 bits apart: 255 f + f / 2 stays below 65,536.
    const uint32_t rb = ((c & 0xFF00FFu) * f + half * 0x010001u) >> 8;
    const uint32_t g = ((c & 0x00FF00u) * f + (half << 8)) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
  }

#if defined(__SSE2__)
  // Channels of at most 255 in 16-bit lanes times `f` / 256 as shade() does it:
  // (256 v + 128) f / 65,536, which holds for an f above 256 too (the pack to bytes then holds
  // it at 255).
  static __m128i shadeLanes(__m128i channels, __m128i f) {
    return _mm_mulhi_epu16(_mm_or_si128(_mm_slli_epi16(channels, 8), _mm_set1_epi16(128)), f);
  }
#endif

 private:
  // (a + 3 c) / 4 in each channel, the blur of a pixel with one different neighbour.
  static uint32_t quarterMix(uint32_t a, uint32_t c) {
    const uint32_t rb = ((a & 0xFF00FFu) + 3 * (c & 0xFF00FFu)) >> 2;
    const uint32_t g = ((a & 0x00FF00u) + 3 * (c & 0x00FF00u)) >> 2;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
  }

  // The vignette over screen row `sourceRow` scaled across: each pixel times its column's shade
  // and then the screen row's. In a row of shade 256 the middle columns, also 256, are left alone.
  void vignetteRow(uint32_t* row, int sourceRow) const {
    const uint32_t fy = sourceRows_[static_cast<size_t>(sourceRow)];
    auto one = [&](int x) { row[x] = shade(shade(row[x], columns_[static_cast<size_t>(x)]), fy); };
    const int skipFrom = fy == 256 ? plainFrom_ : dstW_;
    const int skipTo = fy == 256 ? plainTo_ : dstW_;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wy = _mm_set1_epi16(static_cast<short>(fy));
    auto times = [&](__m128i v, const uint16_t* f) {
      const __m128i fx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f));
      return shadeLanes(shadeLanes(v, fx), wy);
    };
    auto four = [&](int at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at));
      const uint16_t* f = lanes_.data() + 4 * at;
      const __m128i lo = times(_mm_unpacklo_epi8(v, zero), f);
      const __m128i hi = times(_mm_unpackhi_epi8(v, zero), f + 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + at), _mm_packus_epi16(lo, hi));
    };
    for (; x + 4 <= skipFrom; x += 4) four(x);
    for (; x < skipFrom; ++x) one(x);
    x = std::max(x, skipTo);
    for (; x + 4 <= dstW_; x += 4) four(x);
#else
    for (; x < skipFrom; ++x) one(x);
    x = std::max(x, skipTo);
#endif
    for (; x < dstW_; ++x) one(x);
  }

  // 256 in the middle, falling with the fourth power of the distance from the centre to
  // 256 - edgeLoss at the edges.
  static uint32_t vignette(int i, int n, double edgeLoss) {
    const double t = (2.0 * i + 1.0) / n - 1.0;
    const double loss = edgeLoss * t * t * t * t;
    return static_cast<uint32_t>(std::lround(256.0 - loss));
  }

  ScreenFilter filter_ = ScreenFilter::None;
  int strength_ = kDefaultFilterStrength;
  int srcH_ = 0, dstW_ = 0, dstH_ = 0;
  int plainFrom_ = 0, plainTo_ = 0;  // columns [plainFrom_, plainTo_) have shade 256
  std::vector<uint32_t> rows_, columns_, sourceRows_;
  std::vector<uint16_t> lanes_;           // each column's shade once for each byte of its pixel
  std::vector<uint32_t> padded_;          // the row being blurred, its edge pixels repeated
  std::vector<uint32_t> firsts_, lasts_;  // each run's first and last pixel, blurred
};

}  // namespace zx::host
