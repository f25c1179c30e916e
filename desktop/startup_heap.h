// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program's start-up takes a few MiB of fresh memory: Qt's font database,
// the widgets, the window's backing store. The first touch of each fresh
// page is a trap into the kernel, and on a virtual machine a costly one:
// some 12 µs a page on the machine the suite is measured on, against under
// 1 µs a page when the kernel fills a whole range in one call. So each
// program grows its heap once, by what its start-up takes, and has the
// kernel fill it in one call; blocks as large as a window's backing store
// come from that heap rather than from a mapping of their own.

#include <cstddef>

namespace varnel {

// What the largest start-up (Varnel's, with a FILE) takes beyond the C
// library's first heap, rounded up.
inline constexpr std::size_t kStartUpHeapBytes = std::size_t(3) << 20;

// Does nothing where it cannot: another C library than glibc, a kernel
// before 5.14, or a build whose allocator is a sanitizer's. Returns whether
// the heap was filled.
bool WarmStartUpHeap(std::size_t bytes = kStartUpHeapBytes);

}  // namespace varnel
