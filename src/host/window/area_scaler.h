// Scaling the screen's pixels (0x00RRGGBB) to the size shown in the window, sharp but even:
// conceptually each pixel is first repeated to the next whole multiple of the target size
// (nearest neighbour) and that picture is then averaged down to the target (a box filter). As
// whole-multiple repetition keeps every pixel edge where it was, this is the same as weighing
// each source pixel by the share of the target pixel it covers: a target pixel inside one source
// pixel takes its colour unchanged, and only the target pixels that straddle an edge blend the
// two neighbours. So rows and columns stay even (no pixel one row taller than the next) and
// pixels stay sharp. At whole multiples nothing is blended at all. A target smaller than the
// source takes the source pixel under each target pixel's centre.
//
// The source is either 32-bit pixels or palette indices with their colour table (the graphics
// screen straight from video memory, without a converted copy in between).
//
// The class lives in its header, with no window library, so that the benchmarks measure the
// very code the window runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/screen_filter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zx::host {

class AreaScaler {
 public:
  // Prepares the tables for srcW x srcH to dstW x dstH (all at least 1). Cheap to call again with
  // the same sizes.
  void configure(int srcW, int srcH, int dstW, int dstH) {
    filter_.configure(filterWanted_, strengthWanted_, srcH, dstW, dstH);
    if (srcW == srcW_ && srcH == srcH_ && dstW == dstW_ && dstH == dstH_) return;
    srcW_ = srcW;
    srcH_ = srcH;
    dstW_ = dstW;
    dstH_ = dstH;
    columns_ = taps(srcW, dstW);
    rows_ = taps(srcH, dstH);
    columnIndex_.resize(columns_.size());
    bool pure = true;
    for (size_t x = 0; x < columns_.size(); ++x) {
      columnIndex_[x] = columns_[x].index;
      if (columns_[x].weight != 0) pure = false;
    }
    repeat_ = pure && dstW % srcW == 0 ? dstW / srcW : 0;
    gather_ = pure && repeat_ == 0;
    // Room for the whole-multiple path's stores of four pixels past the row's end.
    rowA_.assign(static_cast<size_t>(dstW) + 4, 0);
    rowB_.assign(static_cast<size_t>(dstW) + 4, 0);
    source_.assign(static_cast<size_t>(srcW), 0);
  }

  // The screen filter (and its strength in percent) of the pictures scaled from the next
  // configure() on.
  void setFilter(ScreenFilter f, int strengthPercent = kDefaultFilterStrength) {
    filterWanted_ = f;
    strengthWanted_ = strengthPercent;
  }

  int dstWidth() const { return dstW_; }
  int dstHeight() const { return dstH_; }

  // Scales `src` (srcW * srcH pixels, rows top to bottom) into `dst`, whose rows are `dstPitch`
  // pixels apart; exactly dstW x dstH pixels are written.
  void scale(const uint32_t* src, uint32_t* dst, ptrdiff_t dstPitch) {
    scaleRows([&](int row) { return src + static_cast<ptrdiff_t>(row) * srcW_; }, dst, dstPitch);
  }

  // The same from palette indices (srcW * srcH bytes) and their 256 colours.
  void scale(const uint8_t* indices, const uint32_t* colours, uint32_t* dst, ptrdiff_t dstPitch) {
    scaleRows(
        [&](int row) {
          const uint8_t* __restrict in = indices + static_cast<ptrdiff_t>(row) * srcW_;
          uint32_t* __restrict out = source_.data();
          for (int x = 0; x < srcW_; ++x) out[x] = colours[in[x]];
          return static_cast<const uint32_t*>(out);
        },
        dst, dstPitch);
  }

  // The mix of two pixels with `w` 256ths of `b`, each channel rounded down.
  static uint32_t blend(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256u - w;
    const uint32_t redBlue = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8;
    const uint32_t green = ((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8;
    return (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
  }

 private:
  // Target pixel -> the source pixel it starts in and the weight (in 256ths) of the next one.
  struct Tap {
    int index = 0;
    uint32_t weight = 0;
  };

  static std::vector<Tap> taps(int s, int d) {
    std::vector<Tap> out(static_cast<size_t>(d));
    for (int i = 0; i < d; ++i) {
      Tap& t = out[static_cast<size_t>(i)];
      if (d < s) {  // shrinking: the source pixel under the target's centre
        t.index =
            static_cast<int>((2 * static_cast<int64_t>(i) + 1) * s / (2 * static_cast<int64_t>(d)));
        continue;
      }
      // In units of 1/d source pixel, target pixel i covers [i*s, (i+1)*s); it starts in source
      // pixel i*s/d, whose right edge is at (index+1)*d.
      const int64_t begin = static_cast<int64_t>(i) * s;
      const int64_t end = begin + s;
      t.index = static_cast<int>(begin / d);
      const int64_t edge = static_cast<int64_t>(t.index + 1) * d;
      if (end <= edge) continue;
      const int64_t w = ((end - edge) * 256 + s / 2) / s;
      if (w >= 256) {
        ++t.index;
      } else if (w > 0) {
        t.weight = static_cast<uint32_t>(w);
      }
    }
    return out;
  }

  // `sourceRow(i)` gives source row i as 32-bit pixels.
  template <typename SourceRow>
  void scaleRows(SourceRow sourceRow, uint32_t* dst, ptrdiff_t dstPitch) {
    cachedA_ = cachedB_ = -1;
    for (int y = 0; y < dstH_; ++y) {
      const Tap& t = rows_[static_cast<size_t>(y)];
      uint32_t* out = dst + y * dstPitch;
      const uint32_t* first = scaledRow(sourceRow, t.index);
      const uint32_t shade = filter_.active() ? filter_.rowShade(y) : 256u;
      if (t.weight == 0) {
        if (shade == 256) {
          copyRow(first, out, dstW_);
        } else {
          shadeRow(first, out, dstW_, shade);
        }
        continue;
      }
      const uint32_t* second = scaledRow(sourceRow, t.index + 1);
      blendRow(first, second, out, dstW_, t.weight, shade);
    }
#if defined(__SSE2__)
    _mm_sfence();  // the streamed stores are done before the pixels are handed on
#endif
  }

  // The source row `index` scaled across; the two most recent rows are kept. Rows are asked for
  // top to bottom, each at most one below the lowest asked before, so the row replaced is never
  // one still in use.
  template <typename SourceRow>
  const uint32_t* scaledRow(SourceRow& sourceRow, int index) {
    if (index == cachedA_) return rowA_.data();
    if (index == cachedB_) return rowB_.data();
    std::swap(rowA_, rowB_);
    std::swap(cachedA_, cachedB_);
    cachedB_ = index;
    const uint32_t* in = sourceRow(index);
    uint32_t* out = rowB_.data();
    if (repeat_ > 1 && filter_.blurs()) {  // a whole multiple across, blurred as it is repeated
      filter_.finishRepeated(in, srcW_, repeat_, out, index);
      return out;
    }
    if (repeat_ == 3) {
      tripleRow(in, out, srcW_);
    } else if (repeat_ > 0) {  // a whole multiple across: each pixel stored repeat_ times
      for (int x = 0; x < srcW_; ++x) fill(out + x * repeat_, in[x], repeat_);
    } else if (gather_) {
      const int* columns = columnIndex_.data();
      for (int x = 0; x < dstW_; ++x) out[x] = in[columns[x]];
    } else {
      for (int x = 0; x < dstW_; ++x) {
        const Tap& t = columns_[static_cast<size_t>(x)];
        out[x] = t.weight == 0 ? in[t.index] : blend(in[t.index], in[t.index + 1], t.weight);
      }
    }
    filter_.finishRow(out, index);  // the crt filter's blur and vignette, once per screen row
    return out;
  }

  // Stores `n` copies of `v` (and up to three more after them, overwritten by the next pixel or
  // falling into the row's spare room).
  static void fill(uint32_t* out, uint32_t v, int n) {
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(v));
    for (int k = 0; k < n; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), four);
#else
    for (int k = 0; k < n; ++k) out[k] = v;
#endif
  }

  // Each of n pixels three times (the default window's 3x across): four pixels make three
  // whole stores, with no store overlapping another.
  static void tripleRow(const uint32_t* in, uint32_t* out, int n) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= n; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
      uint32_t* o = out + 3 * x;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi32(v, 0x40));      // 0 0 0 1
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 4), _mm_shuffle_epi32(v, 0xA5));  // 1 1 2 2
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_shuffle_epi32(v, 0xFE));  // 2 3 3 3
    }
#endif
    for (; x < n; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
  }

  // Copies a row with stores that bypass the cache: the window's pixels are read next by the
  // display server, not by this program.
  static void copyRow(const uint32_t* in, uint32_t* out, int n) {
    int x = 0;
#if defined(__SSE2__)
    for (; x < n && (reinterpret_cast<uintptr_t>(out + x) & 15u) != 0; ++x) out[x] = in[x];
    for (; x + 4 <= n; x += 4)
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + x),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)));
#endif
    for (; x < n; ++x) out[x] = in[x];
  }

  // blend() over a row, then each channel times shade / 256; four pixels at a time where SSE2 is
  // there, with the same results.
  static void blendRow(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, uint32_t w,
                       uint32_t shade = 256) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - w));
    // Each channel in 16 bits: a * (256 - w) + b * w is at most 255 * 256, so nothing overflows.
    const __m128i ws = _mm_set1_epi16(static_cast<short>(shade));
    auto mix = [&](__m128i pa, __m128i pb) {
      const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(pa, wa), _mm_mullo_epi16(pb, wb));
      const __m128i mixed = _mm_srli_epi16(sum, 8);
      return shade == 256 ? mixed : ScreenFilterPlan::shadeLanes(mixed, ws);
    };
    for (; x < n && (reinterpret_cast<uintptr_t>(out + x) & 15u) != 0; ++x)
      out[x] = shaded(blend(a[x], b[x], w), shade);
    for (; x + 4 <= n; x += 4) {
      const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
      const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
      const __m128i lo = mix(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
      const __m128i hi = mix(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) out[x] = shaded(blend(a[x], b[x], w), shade);
  }

  // Each channel of a row times shade / 256, as ScreenFilterPlan::shade() gives it.
  static void shadeRow(const uint32_t* in, uint32_t* out, int n, uint32_t shade) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i ws = _mm_set1_epi16(static_cast<short>(shade));
    for (; x < n && (reinterpret_cast<uintptr_t>(out + x) & 15u) != 0; ++x)
      out[x] = ScreenFilterPlan::shade(in[x], shade);
    for (; x + 4 <= n; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
      const __m128i lo = ScreenFilterPlan::shadeLanes(_mm_unpacklo_epi8(v, zero), ws);
      const __m128i hi = ScreenFilterPlan::shadeLanes(_mm_unpackhi_epi8(v, zero), ws);
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) out[x] = ScreenFilterPlan::shade(in[x], shade);
  }

  static uint32_t shaded(uint32_t c, uint32_t shade) {
    return shade == 256 ? c : ScreenFilterPlan::shade(c, shade);
  }

  int srcW_ = 0, srcH_ = 0, dstW_ = 0, dstH_ = 0;
  std::vector<Tap> columns_, rows_;
  std::vector<int> columnIndex_;
  int repeat_ = 0;       // the whole multiple across, or 0
  bool gather_ = false;  // no blending across, but not a whole multiple (a shrink)
  std::vector<uint32_t> rowA_, rowB_;
  std::vector<uint32_t> source_;  // one source row converted from indices
  ScreenFilter filterWanted_ = ScreenFilter::None;
  int strengthWanted_ = kDefaultFilterStrength;
  ScreenFilterPlan filter_;
  int cachedA_ = -1, cachedB_ = -1;
};

}  // namespace zx::host
