// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What two images differ in beyond the table fields, in the game's terms:
// the internal checksum the suite keeps right, the copier header, the
// internal header's named fields, and the 64 KiB banks the rest lies in.
// A balance patch then reads as one, not as a patch of the code.

#include "byte_span.h"
#include "json_writer.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace varnel::tool {

struct ChecksumReview {
  std::uint16_t before = 0;  // the checksum word as stored
  std::uint16_t after = 0;
  std::uint16_t complement = 0;  // the second image's, as stored
  std::uint16_t sum = 0;         // what the second image sums to
  bool right = false;            // both of its words agree with that sum
  bool rightBefore = false;      // and the first image's with its own
  bool changed = false;          // its words changed, or it became right or wrong
};

struct OutsideTables {
  qint64 bytes = 0;            // changed bytes no table field holds, the checksum words aside
  qint64 copierHeader = 0;     // of them, in the copier header (both images have one)
  QStringList internalHeader;  // the internal header's fields among them: "title", "byte 0xFFD6"
  QStringList banks;           // the banks the rest lies in, in order: "$C5"
};

struct ByteReview {
  std::optional<ChecksumReview> checksum;  // none when an image is too short for the header
  OutsideTables outside;
  // Something besides the table fields tells the images apart. A checksum
  // right on both sides only follows the other bytes: a change in a table
  // not asked about is no difference.
  bool differs() const {
    return outside.bytes > 0 ||
           (checksum && checksum->changed && !(checksum->right && checksum->rightBefore));
  }
};

// Compares two whole images, of either header kind, on their game data and,
// when both have one, their copier headers; a byte one has past the other's
// end counts as changed. `touched`, for two images of one size, holds the
// only stretches where they may differ (file offsets, merged, as a patch
// gives them), so only those are compared.
ByteReview ReviewBytes(QByteArrayView before, QByteArrayView after,
                       const std::vector<ByteSpan>* touched = nullptr);

// How many bytes ReviewBytes finds outside the tables.
qint64 BytesOutsideTables(QByteArrayView before, QByteArrayView after);

// "$C5": the bank where the game reads game offset `gameOffset`.
QString BankOf(qint64 gameOffset);

// "internal checksum: 0xEDD3 -> 0xEDD1 (right)" when it changed, then
// "3 bytes changed outside the tables:" and a line for each place they lie
// in; "0 bytes changed outside the tables" when they all lie in the tables.
QStringList ReviewLines(const ByteReview& review);

// The members "checksum" and "outside_tables" of diff --json.
JsonMembers ReviewJson(const ByteReview& review);

}  // namespace varnel::tool
