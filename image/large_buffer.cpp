// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "large_buffer.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace varnel {
namespace {

// A large page of x86-64 and of arm64 with 4 KiB pages.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

}  // namespace

void AdviseLargePages(void* data, std::size_t bytes) {
  // The kernel uses a large page only for a whole aligned 2 MiB of the
  // range that nothing has touched yet; the range itself need only be whole
  // pages. A refusal (no such pages here) leaves plain memory.
  static const auto page = std::size_t(sysconf(_SC_PAGESIZE));
  const std::size_t lead = (page - reinterpret_cast<std::uintptr_t>(data) % page) % page;
  if (bytes < kLargePage || bytes <= lead) return;
  (void)madvise(static_cast<char*>(data) + lead, (bytes - lead) / page * page, MADV_HUGEPAGE);
}

QByteArray LargeByteArray(qsizetype size) {
  if (std::size_t(size) < kLargePage) return QByteArray(size, Qt::Uninitialized);
  QByteArray bytes;
  // Reserving alone writes only the array's first bytes; the slack lets the
  // last 2 MiB pages of the data be whole ones.
  bytes.reserve(size + qsizetype(kLargePage));
  AdviseLargePages(bytes.data(), std::size_t(bytes.capacity()));
  bytes.resize(size);
  return bytes;
}

}  // namespace varnel
