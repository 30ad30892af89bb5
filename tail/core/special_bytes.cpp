/*
 * Finds the first special byte of a run, in 32- or 16-byte blocks on x86-64 and byte by byte
 * elsewhere. The AVX2 search leaves its last bytes to the SSE2 one, which ends singly, so its
 * loads stay inside the range. Which search runs is settled once, at start-up.
 */
#include "tail/special_bytes.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

#if defined(__x86_64__)
const char* FindSpecialSse2(const char* from, const char* to) {
  for (; to - from >= 16; from += 16)
    if (const int mask = SpecialBytes16(from)) return from + __builtin_ctz(static_cast<unsigned>(mask));
  while (from < to && !IsSpecial(*from)) ++from;
  return from;
}

// The attribute allows AVX2 in this function alone, so the rest needs no such processor.
__attribute__((target("avx2"))) const char* FindSpecialAvx2(const char* from, const char* to) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i nul = _mm256_setzero_si256();
  const __m256i eot = _mm256_set1_epi8(kEndOfText);
  for (; to - from >= 32; from += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i hits = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, lf), _mm256_cmpeq_epi8(bytes, cr)),
                                         _mm256_or_si256(_mm256_cmpeq_epi8(bytes, nul), _mm256_cmpeq_epi8(bytes, eot)));
    // Bit n stands for byte n, so the lowest set bit is the first hit: mask 0x48 gives from + 3.
    if (const int mask = _mm256_movemask_epi8(hits)) return from + __builtin_ctz(static_cast<unsigned>(mask));
  }
  return FindSpecialSse2(from, to);
}

const auto FindLongSpecial = [] {
  __builtin_cpu_init();  // this runs among the static constructors
  return __builtin_cpu_supports("avx2") ? FindSpecialAvx2 : FindSpecialSse2;
}();
#else
const char* FindLongSpecial(const char* from, const char* to) {
  while (from < to && !IsSpecial(*from)) ++from;
  return from;
}
#endif

}  // namespace

const char* FindSpecialInLongRun(const char* from, const char* to) { return FindLongSpecial(from, to); }
