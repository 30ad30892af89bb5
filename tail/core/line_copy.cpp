#include "tail/line_copy.h"

#include "tail/special_bytes.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Each of these copies the bytes before the first special byte in [from, to) to out, and gives
// where that byte is, or to. Any of out's first (to - from) bytes may be written. `high` is set
// when a byte copied is 0x80 or above.

inline const char* CopyToSpecialByBytes(const char* from, const char* to, char* out, bool& high) {
  unsigned char seen = 0;
  for (; from < to && !IsSpecial(*from); ++from, ++out) {
    *out = *from;
    seen |= static_cast<unsigned char>(*from);
  }
  high = high || seen >= 0x80;
  return from;
}

#if defined(__x86_64__)
// Sixteen bytes at a time; the last block of a range that is not a whole number of them is the
// range's last sixteen bytes, which overlap bytes already copied.
inline const char* CopyToSpecialSse2(const char* from, const char* to, char* out, bool& high) {
  if (to - from < 16) return CopyToSpecialByBytes(from, to, out, high);
  __m128i seen = _mm_setzero_si128();
  for (;;) {
    unsigned skip = 0;  // bytes at the block's start that were looked at already
    if (to - from < 16) {
      if (to == from) break;
      skip = static_cast<unsigned>(16 - (to - from));
      from -= skip;
      out -= skip;
    }
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    const unsigned fresh = 0xFFFFu << skip;
    if (const unsigned mask = static_cast<unsigned>(SpecialBytes16(from)) & fresh) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(mask));
      const unsigned before = (1u << at) - 1;
      high = high || _mm_movemask_epi8(seen) != 0 || (static_cast<unsigned>(_mm_movemask_epi8(bytes)) & before) != 0;
      return from + at;
    }
    seen = _mm_or_si128(seen, bytes);
    from += 16;
    out += 16;
  }
  high = high || _mm_movemask_epi8(seen) != 0;
  return to;
}

// The same 32 bytes at a time, the last fewer than 32 as above. Bytes at or below 0x1A are few in
// text: only a block that holds one is searched for the four special ones among them.
__attribute__((target("avx2"))) inline const char* CopyToSpecialAvx2(const char* from, const char* to, char* out,
                                                                     bool& high) {
  if (to - from < 32) return CopyToSpecialSse2(from, to, out, high);
  const __m256i highestControl = _mm256_set1_epi8(kEndOfText);
  __m256i seen = _mm256_setzero_si256();
  // Two blocks at a time while they hold no byte at or below 0x1A.
  while (to - from >= 64) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
    const __m256i control = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(first, highestControl), first),
                                            _mm256_cmpeq_epi8(_mm256_min_epu8(second, highestControl), second));
    if (!_mm256_testz_si256(control, control)) break;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), second);
    seen = _mm256_or_si256(seen, _mm256_or_si256(first, second));
    from += 64;
    out += 64;
  }
  for (; to - from >= 32; from += 32, out += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
    const __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, highestControl), bytes);
    if (!_mm256_testz_si256(control, control)) {
      const __m256i hits = _mm256_or_si256(
          _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n')), _mm256_cmpeq_epi8(bytes, highestControl)),
          _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r')),
                          _mm256_cmpeq_epi8(bytes, _mm256_setzero_si256())));
      if (const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hits))) {
        const unsigned at = static_cast<unsigned>(__builtin_ctz(mask));
        const unsigned before = at == 0 ? 0 : ~0u >> (32 - at);
        high = high || _mm256_movemask_epi8(seen) != 0 ||
               (static_cast<unsigned>(_mm256_movemask_epi8(bytes)) & before) != 0;
        return from + at;
      }
    }
    seen = _mm256_or_si256(seen, bytes);
  }
  high = high || _mm256_movemask_epi8(seen) != 0;
  return CopyToSpecialSse2(from, to, out, high);  // the last bytes, fewer than 32
}
#endif

template <const char* (*CopyToSpecial)(const char*, const char*, char*, bool&)>
inline const char* CopyLinesWith(const char* at, const char* end, size_t pieceChars, char*& out, char* outEnd,
                                 bool& high) {
  char* to = out;
  bool sawHigh = high;
  for (;;) {
    const char* limit = static_cast<size_t>(end - at) > pieceChars ? at + pieceChars : end;
    if (outEnd - to < (limit - at) + 2) break;
    const char* special = CopyToSpecial(at, limit, to, sawHigh);
    if (special == limit) break;  // the piece would be full, or the line goes on past end
    const char* next = AfterLineEnd(special, end);
    if (!next) break;
    to += special - at;
    to[0] = '\r';
    to[1] = '\n';
    to += 2;
    at = next;
  }
  out = to;
  high = sawHigh;
  return at;
}

#if defined(__x86_64__)
__attribute__((flatten)) const char* CopyLinesSse2(const char* at, const char* end, size_t pieceChars, char*& out,
                                                   char* outEnd, bool& high) {
  return CopyLinesWith<CopyToSpecialSse2>(at, end, pieceChars, out, outEnd, high);
}

// Flattened, so that the AVX2 search is inlined into the loop over the lines.
__attribute__((target("avx2"), flatten)) const char* CopyLinesAvx2(const char* at, const char* end, size_t pieceChars,
                                                                   char*& out, char* outEnd, bool& high) {
  return CopyLinesWith<CopyToSpecialAvx2>(at, end, pieceChars, out, outEnd, high);
}

const auto CopyLinesFastest = [] {
  __builtin_cpu_init();  // this runs among the static constructors
  return __builtin_cpu_supports("avx2") ? CopyLinesAvx2 : CopyLinesSse2;
}();
#else
const auto CopyLinesFastest = CopyLinesWith<CopyToSpecialByBytes>;
#endif

}  // namespace

const char* CopyLines(const char* at, const char* end, size_t pieceChars, char*& out, char* outEnd, bool& high) {
  return CopyLinesFastest(at, end, pieceChars, out, outEnd, high);
}
