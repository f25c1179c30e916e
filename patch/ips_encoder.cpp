// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ips_encoder.h"

#include "common_length.h"
#include "ips_format.h"
#include "patch_text.h"

namespace varnel {
namespace {

constexpr qsizetype kRecordHeader = 5;  // offset and length
constexpr qsizetype kRunRecord = 8;     // offset, 0, count, byte

// Unchanged gaps shorter than a record header are cheaper written over.
constexpr qsizetype kJoinBelow = kRecordHeader;

template <int kWidth>
void AppendBigEndian(QByteArray& out, std::uint32_t value) {
  for (int i = kWidth - 1; i >= 0; --i) out.append(char((value >> (8 * i)) & 0xFF));
}

class Writer {
 public:
  Writer(QByteArrayView target, qsizetype base) : target_(target), base_(base) { out_.append(kIpsMagic); }

  // A stretch of changed bytes, [start, end): literal records and runs.
  void stretch(qsizetype start, qsizetype end) {
    qsizetype literal = start;  // the bytes from here to `at` go in a literal record
    qsizetype at = start;
    while (at < end) {
      qsizetype run = at + 1;
      while (run < end && target_[run] == target_[at]) ++run;
      // A run record against the run's bytes written literally: the bytes
      // after it then need a record of their own, and a run that would
      // have begun a literal record spares that record's header.
      qsizetype cost = kRunRecord;
      if (run < end) cost += kRecordHeader;
      if (at == literal) cost -= kRecordHeader;
      if (run - at > cost) {
        literalRecords(literal, at);
        runRecords(at, run);
        literal = run;
      }
      at = run;
    }
    literalRecords(literal, end);
  }

  QByteArray finish(qsizetype sourceSize) {
    out_.append(kIpsEnd);
    if (target_.size() < sourceSize) AppendBigEndian<3>(out_, std::uint32_t(base_ + target_.size()));
    return std::move(out_);
  }

 private:
  // The header of a record of the bytes [begin, end); a run's has a length of 0.
  void header(qsizetype begin, qsizetype end) {
    AppendBigEndian<3>(out_, std::uint32_t(base_ + begin));
    AppendBigEndian<2>(out_, std::uint32_t(end - begin));
  }

  void literalRecords(qsizetype start, qsizetype end) {
    while (start < end) {
      // One byte earlier, rewriting its new value, rather than at "EOF".
      if (base_ + start == kIpsEofOffset) --start;
      const qsizetype length = qMin<qsizetype>(end - start, kIpsLongestRecord);
      header(start, start + length);
      out_.append(target_.sliced(start, length));
      start += length;
    }
  }

  void runRecords(qsizetype start, qsizetype end) {
    const char fill = target_[start];
    while (start < end) {
      if (base_ + start == kIpsEofOffset) {
        if (target_[start - 1] == fill) {
          --start;
        } else {
          literalRecords(start - 1, start + 1);
          ++start;
          continue;
        }
      }
      const qsizetype length = qMin<qsizetype>(end - start, kIpsLongestRecord);
      header(start, start);
      AppendBigEndian<2>(out_, std::uint32_t(length));
      out_.append(fill);
      start += length;
    }
  }

  QByteArrayView target_;
  qsizetype base_ = 0;
  QByteArray out_;
};

}  // namespace

Result<QByteArray> EncodeIps(QByteArrayView source, QByteArrayView target, qsizetype base) {
  const qsizetype common = qMin(source.size(), target.size());
  const auto differs = [&](qsizetype at) { return at >= common || source[at] != target[at]; };
  if (target.size() < source.size() && base + target.size() >= qsizetype(kIpsAddressLimit)) {
    return Fail(QStringLiteral("An IPS patch cannot cut an image to %1: its size field stops below 16 MiB "
                               "(0x1000000). Make a BPS patch instead.")
                    .arg(ByteCount(base + target.size())));
  }
  Writer writer(target, base);
  qsizetype at = 0;
  while (at < target.size()) {
    if (at < common) at += CommonLength(source.data() + at, target.data() + at, common - at);
    if (at >= target.size()) break;
    const qsizetype start = at;
    qsizetype end = at + 1;
    for (;;) {
      while (end < target.size() && differs(end)) ++end;
      qsizetype gap = 0;
      while (gap < kJoinBelow && end + gap < target.size() && !differs(end + gap)) ++gap;
      if (gap == kJoinBelow || end + gap >= target.size()) break;
      end += gap;
    }
    if (base + end > qsizetype(kIpsAddressLimit)) {
      return Fail(
          QStringLiteral("An IPS patch cannot reach byte %1: its offsets stop below 16 MiB (0x1000000). "
                         "Make a BPS patch instead.")
              .arg(HexOffset(qMax(base + start, qsizetype(kIpsAddressLimit)))));
    }
    writer.stretch(start, end);
    at = end;
  }
  return writer.finish(source.size());
}

}  // namespace varnel
