// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modified copies of an image held in memory, as patch tests and
// benchmarks need them: scattered changed bytes and changed blocks.

#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdint>

namespace varnel::testing {

enum class Scatter {
  Uniform,  // anywhere, independently: some close together, some far apart
  Even,     // one in each of `count` equal stretches, anywhere inside it
};

// Changes `count` bytes of `data` from `first` on, each to another value.
// Two may meet and make a longer changed run.
inline void ScatterChanges(QByteArray& data, qsizetype first, int count, quint32 seed,
                           Scatter scatter = Scatter::Uniform) {
  QRandomGenerator random(seed);
  const qsizetype span = data.size() - first;
  for (int i = 0; i < count; ++i) {
    const qsizetype at = scatter == Scatter::Uniform
                             ? first + qsizetype(random.bounded(quint64(span)))
                             : first + span * i / count + qsizetype(random.bounded(quint64(span / count)));
    data[at] = char(std::uint8_t(data[at]) ^ (1 + random.bounded(255)));
  }
}

// How many runs of changed bytes `a` and `b` differ in.
inline int ChangedRuns(const QByteArray& a, const QByteArray& b) {
  int runs = 0;
  bool inRun = false;
  for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
    const bool changed = a[i] != b[i];
    if (changed && !inRun) ++runs;
    inRun = changed;
  }
  return runs;
}

// Bytes that are nowhere in a pattern image: `length` of them.
inline QByteArray NewBytes(qsizetype length, quint32 seed) {
  QRandomGenerator random(seed);
  QByteArray bytes(length, Qt::Uninitialized);
  for (char& c : bytes) c = char(random.bounded(256));
  return bytes;
}

// The few changed blocks a hack makes besides scattered values, in `data`
// of at least 4 MiB: 16 KiB filled with one value, 32 KiB of the image
// moved elsewhere, 8 KiB of new data and the same 8 KiB again further on.
inline void ChangeBlocks(QByteArray& data, quint32 seed) {
  data.replace(0x100000, 0x4000, QByteArray(0x4000, '\xFF'));
  data.replace(0x250000, 0x8000, data.mid(0x180000, 0x8000));
  const QByteArray fresh = NewBytes(0x2000, seed);
  data.replace(0x300000, fresh.size(), fresh);
  data.replace(0x3A0000, fresh.size(), fresh);
}

}  // namespace varnel::testing
