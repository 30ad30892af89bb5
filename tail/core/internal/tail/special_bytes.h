// The bytes at which a piece's text stops being plain: line feed, CR, NUL and the end-of-text
// byte 0x1A, found sixteen bytes at a time (32 where the processor has AVX2).
#pragma once

#include <cstddef>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

inline constexpr char kEndOfText = 0x1A;

inline bool IsSpecial(char c) { return c == '\n' || c == '\r' || c == '\0' || c == kEndOfText; }

// The first special byte in [from, to), or to, for a run that may be long. It reads nothing
// outside the range.
const char* FindSpecialInLongRun(const char* from, const char* to);

// Where the next piece starts when the special byte at `special`, before `end`, ends a plain
// line's piece: past its line feed or CR LF. nullptr when it ends no line (a NUL, a lone CR,
// 0x1A, or a CR whose next byte is not read yet).
inline const char* AfterLineEnd(const char* special, const char* end) {
  if (*special == '\n') return special + 1;
  if (*special == '\r' && special + 1 < end && special[1] == '\n') return special + 2;
  return nullptr;
}

#if defined(__x86_64__)
// A bit for each special byte among the sixteen at `at`.
inline int SpecialBytes16(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i hits = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kEndOfText))));
  return _mm_movemask_epi8(hits);
}

// Text full of special bytes has short runs between them: their first sixteen bytes are looked
// at here, and only a longer run goes to the wider search.
inline const char* FindSpecial(const char* from, const char* to) {
  if (to - from >= 16) {
    if (const int mask = SpecialBytes16(from)) return from + __builtin_ctz(static_cast<unsigned>(mask));
    from += 16;
  }
  return FindSpecialInLongRun(from, to);
}
#else
inline const char* FindSpecial(const char* from, const char* to) { return FindSpecialInLongRun(from, to); }
#endif
