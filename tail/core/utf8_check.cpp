#include "tail/utf8_check.h"

#include <cstring>

#include "tail/text_units.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

Utf8Check CheckUtf8Scalar(const char* begin, const char* end) {
  Utf8Check check{true, true};
  const auto* at = reinterpret_cast<const unsigned char*>(begin);
  const auto* stop = reinterpret_cast<const unsigned char*>(end);
  while (at < stop) {
    if (*at < 0x80) {
      ++at;
      continue;
    }
    check.ascii = false;
    const TextUnit unit = Utf8Unit(at, static_cast<size_t>(stop - at));
    if (unit.kind != TextUnit::kCharacter) {
      check.valid = false;
      return check;
    }
    at += unit.length;
  }
  return check;
}

#if defined(__x86_64__)
// The lookup method of Keiser and Lemire ("Validating UTF-8 in less than one instruction per
// byte", 2021): three table lookups on the high and low halves of each byte and of the byte
// before it flag every error that two neighbouring bytes show; the bytes that must continue a
// three- or four-byte character are checked against the leads two and three bytes back.
constexpr char kTooShort = 1 << 0;  // a lead or ASCII where a continuation must come
constexpr char kTooLong = 1 << 1;   // a continuation after ASCII
constexpr char kOverlong3 = 1 << 2;
constexpr char kTooLarge = 1 << 3;
constexpr char kSurrogate = 1 << 4;
constexpr char kOverlong2 = 1 << 5;
constexpr char kTooLarge1000 = 1 << 6;
constexpr char kOverlong4 = 1 << 6;
constexpr char kTwoContinuations = static_cast<char>(1 << 7);
constexpr char kCarry = kTooShort | kTooLong | kTwoContinuations;

#define LVANE_TWICE(...) _mm256_setr_epi8(__VA_ARGS__, __VA_ARGS__)

__attribute__((target("avx2"))) inline __m256i HighNibbles(__m256i bytes) {
  return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
}

// The bytes of `input` moved on by `n`, the last n bytes of `previous` coming in first.
template <int n>
__attribute__((target("avx2"))) inline __m256i Earlier(__m256i input, __m256i previous) {
  return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - n);
}

__attribute__((target("avx2"))) inline __m256i BlockErrors(__m256i input, __m256i previous) {
  const __m256i byte1High =
      LVANE_TWICE(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,  // ASCII
                  kTwoContinuations, kTwoContinuations, kTwoContinuations, kTwoContinuations,      // continuation
                  kTooShort | kOverlong2,                                                          // 1100
                  kTooShort,                                                                       // 1101
                  kTooShort | kOverlong3 | kSurrogate,                                             // 1110
                  kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);                             // 1111
  const __m256i byte1Low = LVANE_TWICE(
      kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry, kCarry | kTooLarge,
      kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000 | kSurrogate, kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000);
  const __m256i byte2High =
      LVANE_TWICE(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                  kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge1000 | kOverlong4,  // 1000
                  kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge,                   // 1001
                  kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,                   // 1010
                  kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,                   // 1011
                  kTooShort, kTooShort, kTooShort, kTooShort);

  const __m256i previous1 = Earlier<1>(input, previous);
  const __m256i special = _mm256_and_si256(
      _mm256_and_si256(_mm256_shuffle_epi8(byte1High, HighNibbles(previous1)),
                       _mm256_shuffle_epi8(byte1Low, _mm256_and_si256(previous1, _mm256_set1_epi8(0x0F)))),
      _mm256_shuffle_epi8(byte2High, HighNibbles(input)));
  // A byte two after a lead of three or more bytes, or three after a lead of four, must be a
  // continuation: exactly there two continuations in a row are right.
  const __m256i third = _mm256_subs_epu8(Earlier<2>(input, previous), _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
  const __m256i fourth =
      _mm256_subs_epu8(Earlier<3>(input, previous), _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
  const __m256i mustContinue = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(kTwoContinuations));
  return _mm256_xor_si256(mustContinue, special);
}

// Set where the block ends inside a character: a lead of four bytes among its last three, of
// three among its last two, or of two as its last.
__attribute__((target("avx2"))) inline __m256i EndsUnfinished(__m256i input) {
  const __m256i lastLeads = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                             static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
  return _mm256_subs_epu8(input, lastLeads);
}

// What the blocks looked at so far showed.
struct BlockState {
  __m256i errors;
  __m256i previous;
  __m256i unfinished;
  __m256i seen;
};

// Every block takes the whole test, ASCII ones too: in Japanese text ASCII blocks and others
// alternate at random, and a branch on which it is would be mispredicted more than it saves.
__attribute__((target("avx2"))) inline void CheckBlock(BlockState& state, __m256i input) {
  state.seen = _mm256_or_si256(state.seen, input);
  state.errors = _mm256_or_si256(state.errors, BlockErrors(input, state.previous));
  state.unfinished = EndsUnfinished(input);
  state.previous = input;
}

__attribute__((target("avx2"))) Utf8Check CheckUtf8Avx2(const char* begin, const char* end) {
  BlockState state{_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
  const char* at = begin;
  for (; end - at >= 32; at += 32) CheckBlock(state, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
  if (at < end) {
    // The last bytes, followed by NULs: a character they leave unfinished shows as an error.
    char last[32] = {};
    std::memcpy(last, at, static_cast<size_t>(end - at));
    CheckBlock(state, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last)));
  }
  const __m256i errors = _mm256_or_si256(state.errors, state.unfinished);
  return {_mm256_testz_si256(errors, errors) != 0, _mm256_movemask_epi8(state.seen) == 0};
}

const auto CheckUtf8Fastest = [] {
  __builtin_cpu_init();  // this runs among the static constructors
  return __builtin_cpu_supports("avx2") ? CheckUtf8Avx2 : CheckUtf8Scalar;
}();
#else
const auto CheckUtf8Fastest = CheckUtf8Scalar;
#endif

}  // namespace

Utf8Check CheckUtf8(const char* begin, const char* end) { return CheckUtf8Fastest(begin, end); }

std::size_t UnfinishedUtf8Length(const char* begin, const char* end) {
  const auto* stop = reinterpret_cast<const unsigned char*>(end);
  const std::size_t length = static_cast<std::size_t>(end - begin);
  for (std::size_t back = 1; back <= 3 && back <= length; ++back) {
    const unsigned char byte = stop[-static_cast<std::ptrdiff_t>(back)];
    if ((byte & 0xC0) == 0x80) continue;  // a continuation: its lead is further back
    return Utf8Unit(stop - back, back).kind == TextUnit::kUnfinished ? back : 0;
  }
  return 0;
}
