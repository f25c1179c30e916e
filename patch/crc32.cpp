// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "crc32.h"

#include <zlib.h>

#include <span>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace varnel {
namespace {

std::uint32_t TableCrc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  // crc32_z takes the length as a size_t, so an image of any size goes in one call.
  return std::uint32_t(crc32_z(crc, bytes.data(), bytes.size()));
}

#if defined(__x86_64__)

// zlib's table CRC runs at a few hundred megabytes a second, and a patch
// command sums two whole images and a result: most of its time. Folding
// with carry-less multiplication (the method of Intel's paper on CRC with
// PCLMULQDQ) runs at memory speed. The constants are powers of x modulo the
// CRC-32 polynomial, bit-reflected: x^(512±32), x^(128±32), x^64, and the
// polynomial with its Barrett quotient.
constexpr std::size_t kFoldBlock = 64;
constexpr std::size_t kFoldStep = 16;

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the folded value, then what joins it
__attribute__((target("pclmul,sse4.1"))) __m128i FoldOnce(__m128i value, __m128i next, __m128i k) {
  const __m128i low = _mm_clmulepi64_si128(value, k, 0x00);
  const __m128i high = _mm_clmulepi64_si128(value, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

__m128i Load(const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// The CRC of `block`, at least kFoldBlock bytes and a multiple of
// kFoldStep, continuing `crc` (inverted, as zlib keeps it inside).
__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldedCrc32(std::span<const std::uint8_t> block,
                                                                   std::uint32_t crc) {
  const std::uint8_t* bytes = block.data();
  const std::size_t length = block.size();
  const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

  __m128i x1 = _mm_xor_si128(Load(bytes), _mm_cvtsi32_si128(int(crc)));
  __m128i x2 = Load(bytes + 16);
  __m128i x3 = Load(bytes + 32);
  __m128i x4 = Load(bytes + 48);
  std::size_t at = kFoldBlock;
  for (; length - at >= kFoldBlock; at += kFoldBlock) {
    x1 = FoldOnce(x1, Load(bytes + at), k1k2);
    x2 = FoldOnce(x2, Load(bytes + at + 16), k1k2);
    x3 = FoldOnce(x3, Load(bytes + at + 32), k1k2);
    x4 = FoldOnce(x4, Load(bytes + at + 48), k1k2);
  }
  x1 = FoldOnce(x1, x2, k3k4);
  x1 = FoldOnce(x1, x3, k3k4);
  x1 = FoldOnce(x1, x4, k3k4);
  for (; at < length; at += kFoldStep) x1 = FoldOnce(x1, Load(bytes + at), k3k4);

  // 128 bits to 64, then 64 to 32 by Barrett reduction.
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00));
  __m128i q = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
  q = _mm_clmulepi64_si128(_mm_and_si128(q, low32), poly, 0x00);
  return std::uint32_t(_mm_extract_epi32(_mm_xor_si128(x1, q), 1));
}

// Asked on the first CRC, not at every start: the compiler's own feature
// check runs CPUID many times when the program starts, and on a virtual
// machine each is a trip to the host.
bool CanFold() {
  static const bool can = [] {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_PCLMUL) != 0 && (ecx & bit_SSE4_1) != 0;
  }();
  return can;
}

#endif

}  // namespace

std::uint32_t Crc32(QByteArrayView bytes, std::uint32_t crc) {
  // zlib gives its initial value, not `crc`, for a null buffer, which an empty view may have.
  if (bytes.isEmpty()) return crc;
  std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     std::size_t(bytes.size()));
#if defined(__x86_64__)
  if (rest.size() >= kFoldBlock && CanFold()) {
    const std::size_t folded = rest.size() & ~(kFoldStep - 1);
    crc = ~FoldedCrc32(rest.first(folded), ~crc);
    rest = rest.subspan(folded);
    if (rest.empty()) return crc;
  }
#endif
  return TableCrc32(rest, crc);
}

}  // namespace varnel
