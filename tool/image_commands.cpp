// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_commands.h"

#include "apply_changes.h"
#include "checksum_table.h"
#include "image_digests.h"
#include "json_writer.h"
#include "quoted_name.h"
#include "recover_command.h"
#include "rom_header.h"
#include "tool_streams.h"

#include <array>

namespace varnel::tool {
namespace {

// Reads the file the command names as its first operand.
bool LoadImage(const Invocation& call, ToolIo& io, QByteArray& bytes) {
  if (IsStandardStream(call.operands[0])) {
    Complain(io, call.command, ImageNotFromStream());
    return false;
  }
  Result<QByteArray> read = ReadWholeFile(call.operands[0]);
  if (!read.ok()) Complain(io, call.command, read.message());
  if (read.ok()) bytes = std::move(*read);
  return read.ok();
}

QString ChecksumLine(const RomHeader& header, std::uint16_t computed) {
  return QStringLiteral("stored %1 (complement %2), computed %3")
      .arg(HexNumber(header.checksum, 4), HexNumber(header.complement, 4), HexNumber(computed, 4));
}

// The game data's lines name the value readmes quote whatever the kind; a
// headerless file's says that it is the whole file's, not another.
void WriteDigests(QTextStream& out, const ImageDigests& digests) {
  const char* game =
      digests.headered ? " (without the copier header)" : " (the whole file: no copier header)";
  out << "crc32: " << digests.fileCrc32 << '\n';
  out << "sha1: " << digests.fileSha1 << '\n';
  out << "game data crc32: " << digests.gameCrc32 << game << '\n';
  out << "game data sha1: " << digests.gameSha1 << game << '\n';
}

void WriteInfoText(QTextStream& out, const QString& path, const QByteArray& bytes, const RomHeader& header) {
  out << "file: " << ShownName(path) << '\n';
  out << "size: " << HexNumber(header.fileSize) << " (" << header.fileSize << " bytes)\n";
  out << "copier header: " << (header.kind == HeaderKind::Copier ? "512 bytes" : "none") << '\n';
  WriteDigests(out, DigestsOf(bytes));
  if (header.present) {
    const std::uint16_t computed = ComputeRomChecksum(bytes);
    out << "title: '" << TitleText(header.title) << "'\n";
    const QString code = HexNumber(header.destination, 2);
    const QString name = DestinationName(header.destination);
    out << "destination: " << (name.endsWith(code) ? name : QStringLiteral("%1 (%2)").arg(name, code))
        << '\n';
    out << "version: " << HexNumber(header.version, 2) << '\n';
    const bool right = ChecksumMatches(header, computed);
    out << "checksum: " << ChecksumLine(header, computed) << ": " << (right ? "right" : "wrong") << '\n';
    // The editors and import leave a wrong checksum alone: say how to mend it.
    if (!right)
      out << "checksum fix: varnel-tool checksum --fix IMAGE; every write keeps it right from then on\n";
  } else {
    out << "internal header: none\n";
  }
  const QStringList findings = ReleaseFindings(header);
  if (findings.isEmpty())
    out << "release: looks like the North American release\n";
  else
    out << "release: does not look like the North American release: " << findings.join(QStringLiteral("; "))
        << '\n';
}

// The internal header's members for info --json; null when it has none.
JsonMembers InternalHeaderJson(const QByteArray& bytes, const RomHeader& header) {
  const QString null = QStringLiteral("null");
  const bool present = header.present;
  const std::uint16_t computed = present ? ComputeRomChecksum(bytes) : 0;
  const auto number = [&](qint64 value) { return present ? JsonNumber(value) : null; };
  return {
      {QStringLiteral("title"), present ? JsonString(TitleText(header.title)) : null},
      {QStringLiteral("destination"), number(header.destination)},
      {QStringLiteral("destination_name"), present ? JsonString(DestinationName(header.destination)) : null},
      {QStringLiteral("version"), number(header.version)},
      {QStringLiteral("checksum"), number(header.checksum)},
      {QStringLiteral("complement"), number(header.complement)},
      {QStringLiteral("computed_checksum"), number(computed)},
      {QStringLiteral("checksum_right"), present ? JsonBool(ChecksumMatches(header, computed)) : null}};
}

void WriteInfoJson(QTextStream& out, const QString& path, const QByteArray& bytes, const RomHeader& header) {
  const QStringList findings = ReleaseFindings(header);
  JsonMembers members = {{QStringLiteral("file"), JsonString(path)},
                         {QStringLiteral("size"), JsonNumber(header.fileSize)},
                         {QStringLiteral("copier_header"), JsonBool(header.kind == HeaderKind::Copier)},
                         {QStringLiteral("internal_header"), JsonBool(header.present)}};
  const ImageDigests digests = DigestsOf(bytes);
  members += {{QStringLiteral("crc32"), JsonString(digests.fileCrc32)},
              {QStringLiteral("sha1"), JsonString(digests.fileSha1)},
              {QStringLiteral("game_crc32"), JsonString(digests.gameCrc32)},
              {QStringLiteral("game_sha1"), JsonString(digests.gameSha1)}};
  members += InternalHeaderJson(bytes, header);
  members += {{QStringLiteral("north_american_release"), JsonBool(findings.isEmpty())},
              {QStringLiteral("findings"), JsonStrings(findings)}};
  out << JsonObjectBlock(members);
}

int RunInfo(const Invocation& call, ToolIo& io) {
  QByteArray bytes;
  if (!LoadImage(call, io, bytes)) return kBadInput;
  const RomHeader header = RomHeaderOf(bytes);
  if (call.has(QStringLiteral("--json")))
    WriteInfoJson(io.out, call.operands[0], bytes, header);
  else
    WriteInfoText(io.out, call.operands[0], bytes, header);
  return kSuccess;
}

int RunChecksum(const Invocation& call, ToolIo& io) {
  const QString& path = call.operands[0];
  const bool fix = call.has(QStringLiteral("--fix"));
  std::unique_ptr<OpenImage> target;
  if (fix && !IsStandardStream(path) && !(target = OpenToWrite(io, call.command, path))) return kBadInput;
  QByteArray bytes;
  if (!LoadImage(call, io, bytes)) return kBadInput;
  const RomHeader header = RomHeaderOf(bytes);
  if (!header.present) {
    Complain(io, call.command,
             QStringLiteral("%1: %2").arg(QuotedName(path), ReleaseFindings(header).join(u"; ")));
    return kBadInput;
  }
  const std::uint16_t computed = ComputeRomChecksum(bytes);
  const QString line = QStringLiteral("checksum: ") + ChecksumLine(header, computed);
  if (ChecksumMatches(header, computed)) {
    io.out << line << (fix ? ": right, nothing written\n" : ": right\n");
    return kSuccess;
  }
  if (!fix) {
    io.out << line << ": wrong\n";
    return kDifferent;
  }
  if (const QString refusal = ReleaseRefusal(path, header, call.has(QStringLiteral("--force")));
      !refusal.isEmpty()) {
    Complain(io, call.command, refusal);
    return kBadInput;
  }
  // Only the words that are wrong, through the one write path of the tool.
  std::array<std::uint16_t, 2> words = StoredChecksumWords(header);
  ImageChanges changes;
  changes.addRow(ChecksumTable, 0, words, ChecksumWordsFor(computed));
  if (const Status status = ApplyChanges(*target, changes); !status.ok()) {
    Complain(io, call.command, status.message());
    return kBadInput;
  }
  io.out << line << ": wrong, now fixed\n";
  return kSuccess;
}

}  // namespace

Command InfoCommand() {
  Command c;
  c.name = QStringLiteral("info");
  c.summary = QStringLiteral("what an image is: size, headers, CRC-32, SHA-1, title, checksum");
  c.description = QStringLiteral(
      "Shows the file's size, whether it has a 512-byte copier header, its\n"
      "CRC-32 and SHA-1, those of the game data without the copier header (the\n"
      "ones patch readmes quote; for a headerless file they are the whole\n"
      "file's, and the lines say so), the internal header's title,\n"
      "destination, version byte and checksum (stored and computed), and\n"
      "whether the image looks like the North American release, whose offsets\n"
      "these editors use. Exits 0 whenever the file can be read.\n"
      "\n"
      "With --json it prints one object: file, size (bytes), copier_header and\n"
      "internal_header (true or false); crc32 and sha1 of the whole file and\n"
      "game_crc32 and game_sha1 of the game data (hex strings, the file's own\n"
      "for a headerless image); title, destination (the code),\n"
      "destination_name, version, checksum, complement, computed_checksum and\n"
      "checksum_right, null without an internal header; north_american_release\n"
      "(true or false) and findings, the reasons it does not look like it.\n");
  c.operands = {QStringLiteral("IMAGE")};
  c.options = {{QStringLiteral("--json"), {}, {}, QStringLiteral("print the facts as one JSON object")}};
  c.run = RunInfo;
  return c;
}

Command ChecksumCommand() {
  Command c;
  c.name = QStringLiteral("checksum");
  c.summary = QStringLiteral("check the internal checksum; --fix writes the right one");
  c.description = QStringLiteral(
      "The internal checksum is the 16-bit sum of every byte after the copier\n"
      "header, the four checksum bytes counted as FF FF 00 00; a size that is\n"
      "not a power of two has its remainder repeated up to the next one. Its\n"
      "complement (checksum XOR 0xFFFF) is stored at 0xFFDC and the checksum\n"
      "at 0xFFDE, little-endian (0x200 higher with a copier header).\n"
      "\n"
      "Exits 0 when the stored pair is right and 1 when it is wrong. With --fix\n"
      "a wrong pair is overwritten (only those four bytes) and it exits 0; an\n"
      "image that does not look like the North American release is refused\n"
      "unless --force.\n");
  c.operands = {QStringLiteral("IMAGE")};
  c.options = {{QStringLiteral("--fix"),
                {},
                {},
                QStringLiteral("write the right checksum when the stored one is wrong")},
               {QStringLiteral("--force"),
                {},
                {},
                QStringLiteral("with --fix, write even to an image that is not the North American release")}};
  c.run = RunChecksum;
  return c;
}

}  // namespace varnel::tool
