// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bps_decoder.h"

#include "bps_format.h"
#include "bps_number.h"
#include "crc32.h"
#include "large_buffer.h"
#include "patch_text.h"
#include "rom_header.h"

#include <cstring>

namespace varnel {
namespace {

// The smallest frame: the magic, three one-byte numbers (source size, target size, metadata size)
// and the footer that holds the CRC-32s.
constexpr qsizetype kSmallestBps = kBpsMagic.size() + 3 + kBpsFooterSize;

// Little-endian: the loop starts at the highest byte, so the bytes 78 56 34 12 give 0x12345678.
std::uint32_t ReadLe32(QByteArrayView bytes, qsizetype at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | std::uint8_t(bytes[at + i]);
  return value;
}

Fault CutShort(qsizetype at) {
  return Fail(
      QStringLiteral("The patch is cut short: it ends inside the number at byte %1.").arg(HexOffset(at)));
}

Fault EndlessNumber(qsizetype at) {
  return Fail(QStringLiteral("The patch is damaged: the number at byte %1 does not end.").arg(HexOffset(at)));
}

// Reads the numbers of a patch, one after the other, up to its CRC-32s.
class NumberReader {
 public:
  // before_ stops at the footer, so no number can be read out of the CRC-32s; the patch must hold
  // at least kBpsFooterSize bytes, which ReadBps checks before it builds a reader.
  NumberReader(QByteArrayView patch, qsizetype at)
      : before_(patch.first(patch.size() - kBpsFooterSize)), at_(at) {}
  qsizetype at() const { return at_; }
  qsizetype left() const { return before_.size() - at_; }
  void skip(qsizetype n) { at_ += n; }

  // On success the reader moves past the number; on failure at_ stays put, so the message names
  // the byte where the number starts, and a number too large is reported as one that does not end.
  Result<std::uint64_t> next() {
    const BpsNumber number = ReadBpsNumber(before_, at_);
    switch (number.outcome) {
      case BpsNumberRead::Ok: at_ = number.end; return number.value;
      case BpsNumberRead::CutShort: return CutShort(at_);
      case BpsNumberRead::TooLarge: break;
    }
    return EndlessNumber(at_);
  }

 private:
  QByteArrayView before_;
  qsizetype at_;
};

Fault Outside(qsizetype actionAt, const char* what, std::uint64_t size) {
  return Fail(QStringLiteral("The patch is damaged: the action at byte %1 reaches outside the %2 (%3).")
                  .arg(HexOffset(actionAt), QLatin1String(what), ByteCount(qint64(size))));
}

// Where the last copy of one kind ended: the next one's offset counts from here.
struct CopyCursor {
  qint64 at = 0;

  // The offset that `number` spells, from here; -1 for one no image has.
  qint64 movedBy(std::uint64_t number) const {
    // The low bit gives the direction and the rest gives the distance: 7 means 3 back (at - 3) and
    // 6 means 3 on (at + 3). A distance past kLargestImage is refused before the qint64
    // arithmetic.
    const std::uint64_t distance = number >> 1;
    if (distance > std::uint64_t(kLargestImage)) return -1;
    return (number & 1) != 0 ? at - qint64(distance) : at + qint64(distance);
  }
};

// Copies `length` bytes from `from` to `to` inside `target` one after the
// other, as the format reads a copy that overlaps what it writes: a source
// `d` bytes back repeats those `d` bytes. Done in growing non-overlapping
// pieces, since the bytes from `from` on repeat with period to - from.
void RepeatWithin(char* target, qint64 from, qint64 to, qint64 length) {
  // from must be below to. With from 10, to 12 and length 7, the pieces are 2 bytes (10..11 to
  // 12..13), then 4 (10..13 to 14..17), then 1 (10 to 18). No piece's source and destination
  // overlap, because from + piece never passes to + done.
  qint64 done = 0;
  while (done < length) {
    const qint64 piece = qMin(length - done, to + done - from);
    std::memcpy(target + to + done, target + from, std::size_t(piece));
    done += piece;
  }
}

// The first kBpsMetadataKept bytes of `metadata`, short of a character
// the cut would split (one that UTF-8 continues past it).
QByteArrayView KeptMetadata(QByteArrayView metadata) {
  if (metadata.size() <= kBpsMetadataKept) return metadata;
  // cut is the first byte left out: while it is a continuation byte (10xxxxxx), the cut moves back
  // one byte, so a three-byte character starting at 4095 is dropped whole and 4095 bytes are kept.
  qsizetype cut = kBpsMetadataKept;
  // A character is at most four bytes: three continuation bytes back at most.
  for (int back = 0; back < 3 && (std::uint8_t(metadata[cut]) & 0xC0) == 0x80; ++back) --cut;
  return metadata.first(cut);
}

}  // namespace

bool LooksLikeBps(QByteArrayView patch) { return patch.startsWith(kBpsMagic); }

Result<BpsPatch> ReadBps(const QByteArray& patch) {
  // A patch shorter than the magic that still matches its start gets past this check and is
  // reported as cut short instead.
  if (!kBpsMagic.startsWith(patch.first(qMin(patch.size(), kBpsMagic.size())))) {
    return Fail(QStringLiteral("This is not a BPS patch: it does not begin with \"BPS1\"."));
  }
  if (patch.size() < kSmallestBps) {
    return Fail(
        QStringLiteral("The patch is cut short: it holds %1, and the smallest BPS patch holds %2 bytes.")
            .arg(ByteCount(patch.size()))
            .arg(kSmallestBps));
  }
  // The patch's own CRC-32 is its last four bytes and covers everything before them.
  const std::uint32_t recorded = ReadLe32(patch, patch.size() - 4);
  const std::uint32_t actual = Crc32(QByteArrayView(patch).first(patch.size() - 4));
  if (recorded != actual) {
    return Fail(QStringLiteral("The patch is damaged: its CRC32 is %1, and it records %2.")
                    .arg(CrcText(actual), CrcText(recorded)));
  }

  BpsPatch read;
  read.bytes = patch;
  // The three header numbers follow the magic directly.
  NumberReader numbers(patch, kBpsMagic.size());
  const Result<std::uint64_t> sourceSize = numbers.next();
  if (!sourceSize) return Fault{sourceSize.message()};
  const Result<std::uint64_t> targetSize = numbers.next();
  if (!targetSize) return Fault{targetSize.message()};
  // Saved before the read so that the metadata message can point at where its size begins.
  const qsizetype metadataSizeAt = numbers.at();
  const Result<std::uint64_t> metadataSize = numbers.next();
  if (!metadataSize) return Fault{metadataSize.message()};
  // Both sizes bound what applying allocates and reads; no image is larger.
  if (*sourceSize > std::uint64_t(kLargestImage)) {
    return Fail(
        QStringLiteral("The patch is for a source of %1 bytes, larger than the %2 any image may have.")
            .arg(*sourceSize)
            .arg(ByteCount(kLargestImage)));
  }
  if (*targetSize > std::uint64_t(kLargestImage)) {
    return Fail(QStringLiteral("The patch makes a target of %1 bytes, larger than the %2 any image may have.")
                    .arg(*targetSize)
                    .arg(ByteCount(kLargestImage)));
  }
  // left() now counts the bytes between the third number and the footer, and the metadata must fit
  // in them.
  if (*metadataSize > std::uint64_t(numbers.left())) {
    return Fail(
        QStringLiteral("The patch is damaged: its metadata size at byte %1, %2 bytes, runs past its end.")
            .arg(HexOffset(metadataSizeAt))
            .arg(*metadataSize));
  }
  read.sourceSize = *sourceSize;
  read.targetSize = *targetSize;
  const QByteArrayView metadata(patch.constData() + numbers.at(), qsizetype(*metadataSize));
  const QByteArrayView kept = KeptMetadata(metadata);
  read.metadata = QString::fromUtf8(kept);
  read.metadataLeftOut = metadata.size() - kept.size();
  // The actions begin right after the whole metadata, including any part that KeptMetadata did not
  // keep.
  read.actionsAt = numbers.at() + qsizetype(*metadataSize);
  // The footer holds the source CRC-32, then the target's, then the patch's own.
  read.sourceCrc = ReadLe32(patch, patch.size() - kBpsFooterSize);
  read.targetCrc = ReadLe32(patch, patch.size() - kBpsFooterSize + 4);
  return read;
}

QString BpsSourceMismatch(const BpsPatch& patch, QByteArrayView source, std::uint32_t crc) {
  // The CRC-32 is compared first, so an image that differs in both respects is reported by its
  // CRC-32.
  if (crc != patch.sourceCrc) {
    return QStringLiteral("The patch is for another image: it expects CRC32 %1, and this one's is %2.")
        .arg(CrcText(patch.sourceCrc), CrcText(crc));
  }
  if (std::uint64_t(source.size()) != patch.sourceSize) {
    return QStringLiteral("The patch is for another image: it expects %1 bytes, and this one holds %2.")
        .arg(patch.sourceSize)
        .arg(source.size());
  }
  // An empty text means that the source matches.
  return {};
}

namespace {

// One pass over a patch's actions, writing the target from the front.
class TargetWriter {
 public:
  // Reads actions from patch.actionsAt and writes them into target, which must have room for
  // patch.targetSize bytes.
  TargetWriter(const BpsPatch& patch, QByteArrayView source, char* target, std::vector<ByteSpan>* written)
      : patch_(patch),
        source_(source),
        out_(target),
        spans_(written),
        targetSize_(qint64(patch.targetSize)),
        numbers_(patch.bytes, patch.actionsAt) {}

  qint64 written() const { return written_; }
  // Done once the reader reaches the footer, whether or not the target is full.
  bool done() const { return numbers_.left() <= 0; }

  Status nextAction() {
    actionAt_ = numbers_.at();
    const Result<std::uint64_t> number = numbers_.next();
    if (!number) return Fault{number.message()};
    // The low two bits give the action and the rest gives the length less one: the number 13 gives
    // action 1 and length (13 >> 2) + 1 = 4.
    const std::uint64_t length = (*number >> 2) + 1;
    // Checked before any action runs, so no action writes past the target's size.
    if (length > std::uint64_t(targetSize_ - written_))
      return Outside(actionAt_, "target", patch_.targetSize);
    const auto n = qint64(length);
    Status step = Status::Success();
    switch (BpsAction(*number & 3)) {
      case BpsAction::SourceRead: step = sourceRead(n); break;
      case BpsAction::TargetRead: step = targetRead(n); break;
      case BpsAction::SourceCopy: step = sourceCopy(n); break;
      case BpsAction::TargetCopy: step = targetCopy(n); break;
    }
    if (!step.ok()) return step;
    // A source read copies the same offset, so only the other actions can make bytes that differ
    // from the source.
    if (spans_ && BpsAction(*number & 3) != BpsAction::SourceRead)
      AppendSpan(*spans_, written_, written_ + n);
    written_ += n;
    return step;
  }

 private:
  qint64 sourceSize() const { return source_.size(); }

  Status sourceRead(qint64 n) {
    // A source read takes the source bytes at the same offset as the target bytes it writes.
    if (written_ + n > sourceSize()) return Outside(actionAt_, "source", std::uint64_t(sourceSize()));
    std::memcpy(out_ + written_, source_.data() + written_, std::size_t(n));
    return Status::Success();
  }

  Status targetRead(qint64 n) {
    // The bytes follow the action's number in the patch and must end before the footer; skipping
    // them puts the reader at the next action.
    if (n > numbers_.left()) {
      return Fail(QStringLiteral("The patch is cut short: the %1 bytes of the action at byte %2 run past "
                                 "its end.")
                      .arg(n)
                      .arg(HexOffset(actionAt_)));
    }
    std::memcpy(out_ + written_, patch_.bytes.constData() + numbers_.at(), std::size_t(n));
    numbers_.skip(qsizetype(n));
    return Status::Success();
  }

  Status sourceCopy(qint64 n) {
    const Result<std::uint64_t> offset = numbers_.next();
    if (!offset) return Fault{offset.message()};
    const qint64 from = sourceCursor_.movedBy(*offset);
    // Written as n > size - from so the bound cannot overflow.
    if (from < 0 || from >= sourceSize() || n > sourceSize() - from) {
      return Outside(actionAt_, "source", std::uint64_t(sourceSize()));
    }
    std::memcpy(out_ + written_, source_.data() + from, std::size_t(n));
    // The next source copy's offset counts from the end of this one.
    sourceCursor_.at = from + n;
    return Status::Success();
  }

  Status targetCopy(qint64 n) {
    const Result<std::uint64_t> offset = numbers_.next();
    if (!offset) return Fault{offset.message()};
    // Only bytes already written may be copied.
    const qint64 from = targetCursor_.movedBy(*offset);
    // A copy may start anywhere before written_ and run past it: RepeatWithin then repeats the
    // bytes it has just written.
    if (from < 0 || from >= written_) {
      return Fail(QStringLiteral("The patch is damaged: the action at byte %1 copies target bytes not yet "
                                 "written.")
                      .arg(HexOffset(actionAt_)));
    }
    RepeatWithin(out_, from, written_, n);
    targetCursor_.at = from + n;
    return Status::Success();
  }

  const BpsPatch& patch_;
  QByteArrayView source_;
  char* out_;
  std::vector<ByteSpan>* spans_;  // where anything but a same-offset source read wrote, when asked
  qint64 targetSize_;
  qint64 written_ = 0;
  qsizetype actionAt_ = 0;  // where the action being read begins, for messages
  CopyCursor sourceCursor_;
  CopyCursor targetCursor_;
  NumberReader numbers_;
};

}  // namespace

Result<QByteArray> BuildBpsTarget(const BpsPatch& patch, QByteArrayView source, QByteArrayView before,
                                  std::vector<ByteSpan>* written) {
  const auto targetSize = qsizetype(patch.targetSize);
  // One buffer holds `before`, then the target, so the caller gets a headered image without a
  // second copy.
  QByteArray result = LargeByteArray(before.size() + targetSize);
  if (!before.isEmpty()) std::memcpy(result.data(), before.data(), std::size_t(before.size()));
  if (written) written->clear();
  TargetWriter writer(patch, source, result.data() + before.size(), written);
  // The CRC-32 taken a piece at a time as the target grows, while each
  // piece is still in the cache: written bytes never change again.
  constexpr qint64 kCrcPiece = 0x10000;
  // The view leaves out `before`, so the CRC-32 covers only the target.
  const QByteArrayView target = QByteArrayView(result).sliced(before.size());
  std::uint32_t crc = 0;
  qint64 summed = 0;
  while (!writer.done()) {
    const Status step = writer.nextAction();
    if (!step.ok()) return Fault{step.message()};
    // When the target reaches 0x25000 bytes, pieces at 0 and 0x10000 are summed and summed becomes
    // 0x20000; the last 0x5000 bytes wait for more writes or for the end.
    for (; writer.written() - summed >= kCrcPiece; summed += kCrcPiece)
      crc = Crc32(target.sliced(summed, kCrcPiece), crc);
  }
  // Actions that stop short would leave target bytes that nothing wrote.
  if (writer.written() != targetSize) {
    return Fail(QStringLiteral("The patch is damaged: its actions make %1 of the target's %2 bytes.")
                    .arg(writer.written())
                    .arg(targetSize));
  }
  // The rest, shorter than a piece, is chained onto the running CRC-32.
  crc = Crc32(target.sliced(summed), crc);
  if (crc != patch.targetCrc) {
    return Fail(QStringLiteral("The patched image's CRC32 is %1, not the %2 the patch expects.")
                    .arg(CrcText(crc), CrcText(patch.targetCrc)));
  }
  return result;
}

Result<QByteArray> ApplyBps(const BpsPatch& patch, QByteArrayView source) {
  // Takes the CRC-32 of the whole source, then builds the target with no header bytes and no
  // spans.
  const QString mismatch = BpsSourceMismatch(patch, source, Crc32(source));
  if (!mismatch.isEmpty()) return Fail(mismatch);
  return BuildBpsTarget(patch, source);
}

}  // namespace varnel
