#include "engine/render/Blend.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 rounded down, for x up to 255 * 255.
inline uint32_t div255(uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

inline uint32_t blendPlain(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const uint32_t ia = 255 - a;
  auto ch = [&](int shift) { return ((((s >> shift) & 255) * a) >> 8) + ((((d >> shift) & 255) * ia) >> 8); };
  return ((((255 * a) >> 8) + (((d >> 24) * ia) >> 8)) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

void plainRow(const uint32_t* s, uint32_t* d, int w) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i c255 = _mm_set1_epi16(255);
  const __m128i opaqueAlpha = _mm_set1_epi32(255);
  // The alpha lanes of two pixels widened to 16 bits: the source takes part there as 255.
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  for (; x + 4 <= w; x += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i a32 = _mm_srli_epi32(sv, 24);
    const __m128i opaque = _mm_cmpeq_epi32(a32, opaqueAlpha);
    const __m128i clear = _mm_cmpeq_epi32(a32, zero);
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    if (_mm_movemask_epi8(opaque) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sv);
      continue;
    }
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    auto half = [&](__m128i s16, __m128i d16) {
      const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
      s16 = _mm_or_si128(s16, alphaLanes);
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, a), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(c255, a)), 8));
    };
    __m128i r = _mm_packus_epi16(half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                                 half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
    r = _mm_or_si128(_mm_and_si128(opaque, sv), _mm_andnot_si128(opaque, r));
    r = _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, r));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), r);
  }
#endif
  for (; x < w; ++x) d[x] = blendPlain(s[x], d[x]);
}

void modulatedRow(const uint32_t* s, uint32_t* d, int w, BlendMod m) {
  int x = 0;
#if defined(__SSE2__)
  // The same sums as the loop below, eight channels at a time; x / 255 rounded down is the high
  // half of x * 0x8081 shifted by 7, exact for every 16-bit x.
  const __m128i zero = _mm_setzero_si128();
  const __m128i c255 = _mm_set1_epi16(255);
  const __m128i k = _mm_set1_epi16(short(0x8081));
  // The mod for two pixels widened to 16 bits, in the order of their bytes: b, g, r, a.
  const __m128i mod = _mm_set_epi16(m.a, m.r, m.g, m.b, m.a, m.r, m.g, m.b);
  // In the alpha lanes the modded source alpha is itself the source's term: a * 255 / 255.
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  auto over255 = [&](__m128i v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, k), 7); };
  auto half = [&](__m128i s16, __m128i d16) {
    const __m128i sm = over255(_mm_mullo_epi16(s16, mod));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sm, 0xFF), 0xFF);
    return _mm_add_epi16(over255(_mm_mullo_epi16(_mm_or_si128(sm, alphaLanes), a)),
                         over255(_mm_mullo_epi16(d16, _mm_sub_epi16(c255, a))));
  };
  for (; x + 4 <= w; x += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    // Four clear pixels leave what is beneath as it was.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sv, 24), zero)) == 0xFFFF) continue;
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                     _mm_packus_epi16(half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                                      half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero))));
  }
#endif
  // Branch-free, so that the compiler can widen it where there is no SSE2.
  for (; x < w; ++x) {
    const uint32_t sp = s[x], dp = d[x];
    const uint32_t a = div255((sp >> 24) * m.a), ia = 255 - a;
    auto ch = [&](int shift, uint32_t mod) {
      const uint32_t c = div255(div255(((sp >> shift) & 255) * mod) * a);
      return c + div255(((dp >> shift) & 255) * ia);
    };
    d[x] = ((a + div255((dp >> 24) * ia)) << 24) | (ch(16, m.r) << 16) | (ch(8, m.g) << 8) | ch(0, m.b);
  }
}

}  // namespace

void blendPixels(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h, BlendMod mod) {
  if (w <= 0) return;
  const bool plain = mod.none();
  for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
    if (plain)
      plainRow(src, dst, w);
    else
      modulatedRow(src, dst, w, mod);
  }
}

void blendPixelsAround(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h,
                       BlendMod mod, PixelBox opaque) {
  const int x0 = std::max(opaque.x, 0), y0 = std::max(opaque.y, 0);
  const int x1 = std::min(opaque.x + opaque.w, w), y1 = std::min(opaque.y + opaque.h, h);
  if (!mod.none() || x0 >= x1 || y0 >= y1) {
    blendPixels(src, srcPitch, dst, dstPitch, w, h, mod);
    return;
  }
  blendPixels(src, srcPitch, dst, dstPitch, w, y0, mod);  // the band above
  const uint32_t* s = src + y0 * srcPitch;
  uint32_t* d = dst + y0 * dstPitch;
  for (int y = y0; y < y1; ++y, s += srcPitch, d += dstPitch) {
    plainRow(s, d, x0);
    std::memcpy(d + x0, s + x0, size_t(x1 - x0) * sizeof(uint32_t));
    plainRow(s + x1, d + x1, w - x1);
  }
  blendPixels(src + y1 * srcPitch, srcPitch, dst + y1 * dstPitch, dstPitch, w, h - y1, mod);  // and below
}

}  // namespace engine
