// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Buffers of whole images. A fresh 4 MiB buffer is a thousand page faults,
// and on a virtual machine that is most of what a command of the tool
// costs; backed with 2 MiB pages it is a few. Only a hint to the kernel
// (transparent huge pages asked for by madvise): without them the buffers
// are plain memory.

#include <QByteArray>

#include <cstddef>

namespace varnel {

// `size` uninitialized bytes. The array's memory past its first 2 MiB
// boundary may be backed with 2 MiB pages; up to 2 MiB more is reserved
// for that, never written.
QByteArray LargeByteArray(qsizetype size);

// Asks for 2 MiB pages over the whole 2 MiB pages of `bytes` bytes at
// `data`, memory that nothing has written yet past its first page.
void AdviseLargePages(void* data, std::size_t bytes);

}  // namespace varnel
