// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bps_encoder.h"

#include "bps_format.h"
#include "bps_number.h"
#include "common_length.h"
#include "crc32.h"
#include "large_buffer.h"
#include "patch_text.h"
#include "rom_header.h"

#include <cstring>
#include <optional>
#include <vector>

namespace varnel {
namespace {

// Matches are found by the hash of their first eight bytes.
constexpr qsizetype kHashed = 8;
// The source is hashed at every fourth offset, or sparser for a source
// over 1 MiB, so that the index stays near 2 MiB, built in a few
// milliseconds: fresh memory is most of its cost. A moved stretch of at
// least kHashed + step - 1 bytes still meets one of them; a 4 MiB image is
// hashed at every sixteenth offset, which finds any moved stretch of 23
// bytes.
constexpr int kSourceStepBits = 2;
constexpr qsizetype kIndexedAtMost = qsizetype(1) << 18;
// How many earlier source offsets of the same hash are tried: images repeat
// sequences of a few hundred bytes often, so the first found is seldom the
// longest. Most are ruled out by one byte compare; the steps of one encode
// are bounded all the same, so no input makes it slow.
constexpr int kChainDepth = 512;
constexpr qsizetype kChainStepsPerByte = 1;
constexpr qsizetype kChainStepsAtLeast = qsizetype(1) << 20;
// After this many literal bytes in a row, new data most likely goes on:
// matches are looked for at every fifth byte only. Five and the source's
// step, a power of two, share no factor, so within five times the step one
// look meets a hashed offset of any match, which then grows back to its
// start.
constexpr qsizetype kLiteralStreak = 64;
constexpr qsizetype kStreakStep = 5;
// A stretch read in place this long is taken without looking further.
constexpr qsizetype kClearlyUnchanged = 32;
// A change followed this soon by kHashed unchanged bytes is written as it
// is: no copy could cover it for less.
constexpr qsizetype kIsolatedWithin = 4;

std::uint32_t HashOf(std::uint64_t eight, int bits) {
  return std::uint32_t((eight * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// A table of at least `entries` slots.
int BitsFor(qsizetype entries) {
  int bits = 12;
  while (bits < 22 && (qsizetype(1) << bits) < entries) ++bits;
  return bits;
}

// Every (1 << StepBitsFor(size))-th offset of a source of `size` bytes is hashed.
int StepBitsFor(qsizetype size) {
  int bits = kSourceStepBits;
  while ((size >> bits) > kIndexedAtMost) ++bits;
  return bits;
}

// The source's offsets (every step-th) by the hash of the eight bytes
// there, newest first, each chained to the one before of the same hash
// (or another hash that shares its slot). The slot heads and the chains
// are one buffer, which may have 2 MiB pages.
class SourceIndex {
 public:
  SourceIndex(const std::uint8_t* bytes, qsizetype size)
      : stepBits_(StepBitsFor(size)), bits_(BitsFor(size >> stepBits_)) {
    const std::size_t heads = std::size_t(1) << bits_;
    const std::size_t entries = heads + std::size_t(size >> stepBits_) + 1;
    // Room for the last 2 MiB page to be a whole one, never written.
    slots_.reserve(entries + (std::size_t(2) << 20) / sizeof(std::int32_t));
    AdviseLargePages(slots_.data(), slots_.capacity() * sizeof(std::int32_t));
    slots_.assign(entries, -1);
    earlier_ = slots_.data() + heads;
    for (qsizetype at = 0; at + kHashed <= size; at += step()) {
      std::int32_t& head = slots_[HashOf(LoadEightBytes(bytes + at), bits_)];
      earlier_[at >> stepBits_] = head;
      head = std::int32_t(at);
    }
  }
  SourceIndex(const SourceIndex&) = delete;
  SourceIndex& operator=(const SourceIndex&) = delete;
  qsizetype step() const { return qsizetype(1) << stepBits_; }
  qsizetype first(std::uint64_t eight) const { return slots_[HashOf(eight, bits_)]; }
  qsizetype next(qsizetype at) const { return earlier_[at >> stepBits_]; }

 private:
  int stepBits_;
  int bits_;
  std::vector<std::int32_t> slots_;  // the heads, then the chains
  std::int32_t* earlier_ = nullptr;  // the chains, by offset / step
};

// The target's literal offsets by hash, one each: the last one stored.
class TargetIndex {
 public:
  explicit TargetIndex(qsizetype entries) : bits_(BitsFor(entries)) {
    slots_.assign(std::size_t(1) << bits_, -1);
  }
  void put(std::uint64_t eight, qsizetype at) { slots_[HashOf(eight, bits_)] = std::int32_t(at); }
  qsizetype get(std::uint64_t eight) const { return slots_[HashOf(eight, bits_)]; }

 private:
  int bits_;
  std::vector<std::int32_t> slots_;
};

// A way to make the target from `start` on.
struct Choice {
  BpsAction kind = BpsAction::TargetRead;
  qsizetype start = 0;
  qsizetype length = 0;
  qsizetype from = 0;  // where a copy reads
  int cost = 0;        // the action's bytes in the patch
  qsizetype gain() const { return length - cost; }
};

int ActionCost(BpsAction kind, qsizetype length) {
  return BpsNumberSize(BpsActionNumber(kind, std::uint64_t(length)));
}
int CopyCost(BpsAction kind, qsizetype length, qsizetype from, qsizetype cursor) {
  return ActionCost(kind, length) + BpsNumberSize(BpsOffsetNumber(from - cursor));
}
void Consider(Choice& best, const Choice& option) {
  if (option.gain() > best.gain()) best = option;
}

class Encoder {
 public:
  Encoder(QByteArrayView source, QByteArrayView target)
      : a_(reinterpret_cast<const std::uint8_t*>(source.data())),
        b_(reinterpret_cast<const std::uint8_t*>(target.data())),
        m_(source.size()),
        n_(target.size()),
        chainSteps_(kChainStepsAtLeast + kChainStepsPerByte * target.size()) {}

  QByteArray actions() {
    qsizetype pos = 0;
    while (pos < n_) {
      const qsizetype same = pos < m_ ? CommonLength(a_ + pos, b_ + pos, qMin(m_, n_) - pos) : 0;
      if (same >= kClearlyUnchanged) {
        literalStreak_ = 0;
        endLiteral(pos);
        sourceRead(same);
        pos += same;
        continue;
      }
      Choice best;
      if (same > 0)
        Consider(best, {BpsAction::SourceRead, pos, same, pos, ActionCost(BpsAction::SourceRead, same)});
      considerRun(best, pos);
      if (literalStreak_ < kLiteralStreak || literalStreak_ % kStreakStep == 0) {
        if (!isolated(pos)) considerMatches(best, pos);
      }
      // A copy that ends a literal costs that literal a second header later.
      if (best.gain() >= 2) {
        literalStreak_ = 0;
        while (pos < best.start) literal(pos++);
        endLiteral(best.start);
        take(best);
        pos = best.start + best.length;
      } else {
        literal(pos++);
      }
    }
    endLiteral(n_);
    return std::move(out_);
  }

 private:
  // A run of the byte just written: a copy of it that overlaps itself.
  void considerRun(Choice& best, qsizetype pos) const {
    if (pos == 0 || b_[pos] != b_[pos - 1]) return;
    qsizetype length = 1;
    while (pos + length < n_ && b_[pos + length] == b_[pos - 1]) ++length;
    Consider(best, {BpsAction::TargetCopy, pos, length, pos - 1,
                    CopyCost(BpsAction::TargetCopy, length, pos - 1, targetCursor_)});
  }

  // The source agrees again within a few bytes: a lone changed byte or two.
  bool isolated(qsizetype pos) const {
    for (qsizetype t = 1; t <= kIsolatedWithin; ++t) {
      const qsizetype at = pos + t;
      if (at + kHashed > qMin(m_, n_)) return at >= n_;
      if (std::memcmp(a_ + at, b_ + at, kHashed) == 0) return true;
    }
    return false;
  }

  // The source copy from `from` for the target at `start`, grown back over
  // the literal bytes before it.
  void considerSource(Choice& best, qsizetype from, qsizetype start) const {
    if (from < 0 || from >= m_) return;
    qsizetype length = CommonLength(a_ + from, b_ + start, qMin(m_ - from, n_ - start));
    if (length == 0) return;
    while (start > literalStart_ && from > 0 && a_[from - 1] == b_[start - 1]) --from, --start, ++length;
    Consider(best, {BpsAction::SourceCopy, start, length, from,
                    CopyCost(BpsAction::SourceCopy, length, from, sourceCursor_)});
  }

  void considerTarget(Choice& best, qsizetype from, qsizetype start) const {
    if (from < 0) return;
    qsizetype length = CommonLength(b_ + from, b_ + start, n_ - start);
    if (length == 0) return;
    while (start > literalStart_ && from > 0 && b_[from - 1] == b_[start - 1]) --from, --start, ++length;
    Consider(best, {BpsAction::TargetCopy, start, length, from,
                    CopyCost(BpsAction::TargetCopy, length, from, targetCursor_)});
  }

  void considerMatchesAt(Choice& best, qsizetype at) {
    const std::uint64_t key = LoadEightBytes(b_ + at);
    qsizetype longest = 0;
    qsizetype from = sourceIndex_->first(key);
    const int depth = chainSteps_ > 0 ? kChainDepth : 1;
    for (int tries = 0; from >= 0 && tries < depth; ++tries, --chainSteps_) {
      // The slot is shared: an offset with other bytes counts as a try.
      if (longest == 0 && LoadEightBytes(a_ + from) != key) {
        from = sourceIndex_->next(from);
        continue;
      }
      // Longer than the longest yet only if it agrees one byte further.
      if (longest == 0 ||
          (from + longest < m_ && at + longest < n_ && a_[from + longest] == b_[at + longest])) {
        const qsizetype length = CommonLength(a_ + from, b_ + at, qMin(m_ - from, n_ - at));
        if (length > longest) {
          longest = length;
          considerSource(best, from, at);
        }
      }
      from = sourceIndex_->next(from);
    }
    considerTarget(best, targetIndex_->get(key), at);
  }

  // Copies from anywhere in the source, or from earlier in the target, that
  // start here, a little further on, or in the literal bytes just before.
  void considerMatches(Choice& best, qsizetype pos) {
    if (pos + kHashed > n_) return;
    if (!sourceIndex_) buildIndex();
    // Where the last source copy would go on, past a changed byte or two.
    considerSource(best, sourceCursor_ + (pos - sourceCopyEnd_), pos);
    considerMatchesAt(best, pos);
    // A match found here may be a short echo of a longer one that starts
    // a few bytes further on, at an offset the index holds.
    if (best.kind == BpsAction::SourceCopy || best.kind == BpsAction::TargetCopy) {
      const qsizetype step = sourceIndex_->step();
      for (qsizetype t = 1; t < step && pos + t + kHashed <= n_; ++t) considerMatchesAt(best, pos + t);
    }
  }

  // Only when the target has a stretch of new data, so a patch of scattered
  // edits never pays for it.
  void buildIndex() {
    sourceIndex_.emplace(a_, m_);
    // Only literal bytes go in: few, unless the target is mostly new, and
    // then the latest of each hash is the one most likely repeated.
    targetIndex_.emplace(qMin<qsizetype>(n_, qsizetype(1) << 16));
  }

  void number(std::uint64_t value) { AppendBpsNumber(out_, value); }

  void sourceRead(qsizetype length) {
    number(BpsActionNumber(BpsAction::SourceRead, std::uint64_t(length)));
    literalStart_ += length;
  }

  // The byte at `pos` joins the literal bytes.
  void literal(qsizetype pos) {
    ++literalStreak_;
    if (targetIndex_ && pos + kHashed <= n_) targetIndex_->put(LoadEightBytes(b_ + pos), pos);
  }

  // Writes the literal bytes before `pos` as one TargetRead.
  void endLiteral(qsizetype pos) {
    if (pos > literalStart_) {
      const qsizetype length = pos - literalStart_;
      number(BpsActionNumber(BpsAction::TargetRead, std::uint64_t(length)));
      out_.append(reinterpret_cast<const char*>(b_ + literalStart_), length);
    }
    literalStart_ = pos;
  }

  void take(const Choice& choice) {
    number(BpsActionNumber(choice.kind, std::uint64_t(choice.length)));
    if (choice.kind == BpsAction::SourceCopy) {
      number(BpsOffsetNumber(choice.from - sourceCursor_));
      sourceCursor_ = choice.from + choice.length;
      sourceCopyEnd_ = choice.start + choice.length;
    } else if (choice.kind == BpsAction::TargetCopy) {
      number(BpsOffsetNumber(choice.from - targetCursor_));
      targetCursor_ = choice.from + choice.length;
    }
    literalStart_ = choice.start + choice.length;
  }

  const std::uint8_t* a_;
  const std::uint8_t* b_;
  qsizetype m_;
  qsizetype n_;
  QByteArray out_;
  qsizetype literalStart_ = 0;  // the target bytes from here to the current offset are literal
  qsizetype sourceCursor_ = 0;
  qsizetype sourceCopyEnd_ = 0;  // where in the target the last source copy ended
  qsizetype targetCursor_ = 0;
  qsizetype chainSteps_;  // left for this encode
  qsizetype literalStreak_ = 0;
  std::optional<SourceIndex> sourceIndex_;
  std::optional<TargetIndex> targetIndex_;
};

void AppendLe32(QByteArray& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

Result<QByteArray> EncodeBps(QByteArrayView source, QByteArrayView target, const QString& metadata) {
  for (const QByteArrayView side : {source, target}) {
    if (side.size() > kLargestImage) {
      return Fail(QStringLiteral("An image of %1 is too large for a patch: the largest is %2.")
                      .arg(ByteCount(side.size()), ByteCount(kLargestImage)));
    }
  }
  QByteArray actions = Encoder(source, target).actions();
  // Never worse than the whole target as one literal.
  if (!target.isEmpty()) {
    const qsizetype literal =
        BpsNumberSize(BpsActionNumber(BpsAction::TargetRead, std::uint64_t(target.size()))) + target.size();
    if (actions.size() > literal) {
      actions.clear();
      AppendBpsNumber(actions, BpsActionNumber(BpsAction::TargetRead, std::uint64_t(target.size())));
      actions.append(target);
    }
  }
  const QByteArray text = metadata.toUtf8();
  QByteArray patch;
  patch.reserve(32 + text.size() + actions.size());
  patch.append(kBpsMagic);
  AppendBpsNumber(patch, std::uint64_t(source.size()));
  AppendBpsNumber(patch, std::uint64_t(target.size()));
  AppendBpsNumber(patch, std::uint64_t(text.size()));
  patch.append(text);
  patch.append(actions);
  AppendLe32(patch, Crc32(source));
  AppendLe32(patch, Crc32(target));
  AppendLe32(patch, Crc32(patch));
  return patch;
}

}  // namespace varnel
