// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "patch_commands.h"

#include "apply_changes.h"
#include "copier_header.h"
#include "patch_chain.h"
#include "patch_files.h"
#include "patch_view.h"
#include "quoted_name.h"
#include "recover_command.h"
#include "table_commands.h"
#include "tool_streams.h"

#include <QFileInfo>

#include <vector>

namespace varnel::tool {
namespace {

const QString kIps = QStringLiteral("--ips");
const QString kBps = QStringLiteral("--bps");
const QString kMetadata = QStringLiteral("--metadata");
const QString kInPlace = QStringLiteral("--in-place");
const QString kStrip = QStringLiteral("--strip");
const QString kAdd = QStringLiteral("--add");
const QString kQuiet = QStringLiteral("--quiet");
const QString kJson = QStringLiteral("--json");

// A third file named where -o was meant: "patch apply hack.bps game.smc new.smc".
const QString kOutputHint = QStringLiteral("write to it with -o %1");

const OptionSpec kOutputSpec{kOutputOption, QStringLiteral("-o"), QStringLiteral("FILE"),
                             QStringLiteral("the file to write (never one this command reads)")};

QString FormatName(PatchFormat format) {
  return format == PatchFormat::Bps ? QStringLiteral("BPS") : QStringLiteral("IPS");
}

QString Bytes(qint64 n) {
  return CountText(n) + (n == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
}

// The -o a command needs, and one it may write: none of its operands;
// false after complaining.
bool HasOutput(const Invocation& call, ToolIo& io, const QString& what) {
  if (call.value(kOutputOption).isEmpty()) {
    Complain(io, call.command, QStringLiteral("give -o %1, the file to write").arg(what));
    return false;
  }
  return !RefusedOutput(io, call);
}

// The format --ips, --bps or else the name asks for; nullopt after
// complaining when they disagree. A name says the format to whoever gets
// the patch: it must not say the other one.
std::optional<PatchFormat> CreatedFormat(const Invocation& call, ToolIo& io, const QString& output) {
  const bool ipsName = output.endsWith(QStringLiteral(".ips"), Qt::CaseInsensitive);
  const bool bpsName = output.endsWith(QStringLiteral(".bps"), Qt::CaseInsensitive);
  QString refusal;
  if (call.has(kIps) && call.has(kBps))
    refusal = QStringLiteral("give --ips or --bps, not both; nothing written");
  else if (call.has(kIps) && bpsName)
    refusal = QStringLiteral(
                  "--ips makes an IPS patch, but %1 is named as BPS: name it .ips, or leave out --ips; "
                  "nothing written")
                  .arg(QuotedName(output));
  else if (call.has(kBps) && ipsName)
    refusal = QStringLiteral(
                  "--bps makes a BPS patch, but %1 is named as IPS: name it .bps, or leave out --bps; "
                  "nothing written")
                  .arg(QuotedName(output));
  if (!refusal.isEmpty()) {
    Complain(io, call.command, refusal);
    return std::nullopt;
  }
  return call.has(kIps) || ipsName ? PatchFormat::Ips : PatchFormat::Bps;
}

// The same game data, whatever header either has: a patch that changes nothing.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): either order gives the same answer
bool SameGameData(const QByteArray& original, const QByteArray& modified) {
  const Result<QByteArrayView> before = GameDataOf(original);
  const Result<QByteArrayView> after = GameDataOf(modified);
  return before.ok() && after.ok() && *before == *after;
}

int RunPatchCreate(const Invocation& call, ToolIo& io) {
  if (!HasOutput(call, io, QStringLiteral("PATCH"))) return kBadInput;
  const QString output = call.value(kOutputOption);
  const std::optional<PatchFormat> format = CreatedFormat(call, io, output);
  if (!format) return kBadInput;
  const std::optional<QByteArray> original = ReadImageFile(io, call, 0);
  const std::optional<QByteArray> modified = ReadImageFile(io, call, 1);
  if (!original || !modified) return kBadInput;
  const Result<QByteArray> patch = CreatePatch(*original, *modified, *format, call.value(kMetadata));
  if (!patch.ok()) {
    Complain(io, call.command, AsClause(patch.message()) + QStringLiteral("; nothing written"));
    return kBadInput;
  }
  if (!WriteOutputFile(io, call, *patch)) return kBadInput;
  // Written all the same: an empty patch is a patch, and scripts may want one.
  if (SameGameData(*original, *modified))
    Complain(io, call.command, QStringLiteral("the images are the same: the patch changes nothing"));
  if (SaysWhatItWrote(call)) {
    io.out << QStringLiteral("%1: %2 patch, %3\n")
                  .arg(ShownName(output), FormatName(*format), Bytes(patch->size()));
  }
  return kSuccess;
}

// "game.smc: 2,000 bytes changed".
QString ChangedLine(const QString& path, const PatchedImage& patched) {
  if (patched.resized)
    return QStringLiteral("%1: %2 long now").arg(ShownName(path), Bytes(patched.bytes.size()));
  return QStringLiteral("%1: %2 changed").arg(ShownName(path), Bytes(patched.changedCount()));
}

// "patch apply hack.bps game.smc new.smc": with no -o and no --in-place,
// an image where the last patch would be means the last word was meant
// for -o. The parser's own line, as when one patch was all apply took.
bool OutputMeantAsOperand(const Invocation& call, ToolIo& io) {
  const QStringList& operands = call.operands;
  if (operands.size() < 3 || call.has(kOutputOption) || call.has(kInPlace)) return false;
  const QFileInfo before(operands[operands.size() - 2]);
  if (!before.isFile() || LooksLikePatchFile(before.filePath())) return false;
  const QString word = QuotedWord(operands.back());
  Complain(io, call.command,
           QStringLiteral("unexpected argument %1 (%2); see '%3 %4 --help'")
               .arg(word, QString(kOutputHint).arg(word), QString::fromLatin1(kToolName), call.command));
  return true;
}

// Standard input can be read once: one patch from it at most.
bool InputGivenTwice(const QStringList& patches, ToolIo& io, const QString& command) {
  if (patches.count(QStringLiteral("-")) < 2) return false;
  Complain(
      io, command,
      QStringLiteral("standard input is given as PATCH twice; it can be read only once; nothing written"));
  return true;
}

// Writes the runs of bytes the patches change into the image itself,
// through the tool's one write path: a backup first, all or nothing, and
// nothing at all when the file changed since it was read.
int WriteInPlace(const Invocation& call, ToolIo& io, OpenImage& target, const PatchedImage& patched) {
  const QString& path = call.operands.back();
  if (patched.resized) {
    Complain(
        io, call.command,
        QStringLiteral("the %1 %2 %3 long instead of %4, which cannot be written in place: give "
                       "-o OUTPUT; nothing written")
            .arg(call.operands.size() > 2 ? QStringLiteral("patches make") : QStringLiteral("patch makes"),
                 QuotedName(path), Bytes(patched.bytes.size()), Bytes(patched.image.size())));
    return kBadInput;
  }
  ImageChanges writes;
  for (const ByteRun& run : patched.runs()) writes.addBytes(run.at, run.before, run.after);
  if (const Status written = ApplyChanges(target, writes); !written.ok()) {
    Complain(io, call.command, written.message());
    return kBadInput;
  }
  return kSuccess;
}

int RunPatchApply(const Invocation& call, ToolIo& io) {
  const bool inPlace = call.has(kInPlace);
  if (inPlace && call.has(kOutputOption)) {
    Complain(io, call.command, QStringLiteral("give -o OUTPUT or --in-place, not both"));
    return kBadInput;
  }
  if (OutputMeantAsOperand(call, io)) return kBadInput;
  if (!inPlace && !HasOutput(call, io, QStringLiteral("OUTPUT (or --in-place to write IMAGE itself)")))
    return kBadInput;
  const QString& path = call.operands.back();
  const QStringList patches = call.operands.first(call.operands.size() - 1);
  if (InputGivenTwice(patches, io, call.command)) return kBadInput;
  const std::optional<ApplyOptions> options = IpsApplyOptions(io, call);
  if (!options) return kBadInput;
  // A writer's open step first: an interrupted change to the image is undone.
  std::unique_ptr<OpenImage> target;
  if (inPlace && !IsStandardStream(path) && !(target = OpenToWrite(io, call.command, path))) return kBadInput;
  const std::optional<QByteArray> image = ReadImageFile(io, call, call.operands.size() - 1);
  if (!image) return kBadInput;
  // Every patch is checked before anything is written.
  const std::optional<PatchChain> chain = ApplyPatchChain(io, call.command, patches, *image, *options);
  if (!chain) return kBadInput;
  if (inPlace) {
    if (const int code = WriteInPlace(call, io, *target, chain->total); code != kSuccess) return code;
  } else if (!WriteOutputFile(io, call, chain->total.bytes)) {
    return kBadInput;
  }
  if (!inPlace && !SaysWhatItWrote(call)) return kSuccess;
  if (patches.size() > 1) {
    for (const QString& line : StepLines(*chain)) io.out << line << '\n';
  }
  io.out << ChangedLine(inPlace ? path : call.value(kOutputOption), chain->total) << '\n';
  return kSuccess;
}

int RunPatchShow(const Invocation& call, ToolIo& io) {
  Invocation swapped = call;
  swapped.operands.swapItemsAt(0, 1);  // diff's order: the image, then what it becomes
  return CompareImages(swapped, io, DiffSecond::Patch);
}

int RunHeader(const Invocation& call, ToolIo& io) {
  const bool strip = call.has(kStrip);
  if (strip == call.has(kAdd)) {
    Complain(io, call.command, QStringLiteral("give --strip or --add, one of them"));
    return kBadInput;
  }
  if (!HasOutput(call, io, QStringLiteral("OUTPUT"))) return kBadInput;
  const std::optional<QByteArray> image = ReadImageFile(io, call, 0);
  if (!image) return kBadInput;
  const Result<QByteArray> converted = strip ? StripCopierHeader(*image) : AddCopierHeader(*image);
  if (!converted.ok()) {
    Complain(io, call.command,
             QStringLiteral("%1: %2; nothing written")
                 .arg(ShownName(call.operands[0]), AsClause(converted.message())));
    return kBadInput;
  }
  const QString output = call.value(kOutputOption);
  if (!WriteOutputFile(io, call, *converted)) return kBadInput;
  if (SaysWhatItWrote(call)) {
    io.out << QStringLiteral("%1: %2, %3\n")
                  .arg(ShownName(output),
                       strip ? QStringLiteral("no copier header") : QStringLiteral("copier header"),
                       Bytes(converted->size()));
  }
  return kSuccess;
}

}  // namespace

Command PatchCreateCommand() {
  Command c;
  c.name = QStringLiteral("patch create");
  c.summary = QStringLiteral("a BPS or IPS patch that makes MODIFIED from ORIGINAL");
  c.description = QStringLiteral(
      "Writes to PATCH the patch that turns ORIGINAL into MODIFIED: BPS, or IPS\n"
      "with --ips or when PATCH ends in .ips. The two may differ in header kind:\n"
      "only the game data is compared, never a copier header.\n"
      "\n"
      "BPS is made on the game data alone, so one patch serves images of both\n"
      "kinds; it holds the CRC-32 of the original, the result and the patch\n"
      "itself, and --metadata TEXT (as UTF-8).\n"
      "\n"
      "IPS gives ORIGINAL's own file offsets, as other patchers read them: in\n"
      "a headered ORIGINAL, game byte 0 is at 0x200. It holds no checksum and\n"
      "no metadata, and cannot reach a change at or past 16 MiB nor make the\n"
      "image shorter: such a patch is refused.\n"
      "A PATCH that is a regular file is written whole or not at all (a FIFO\n"
      "or a character device is written into as a stream), and never over\n"
      "ORIGINAL or MODIFIED. --ips with a PATCH named .bps, or --bps with one named .ips, is\n"
      "refused. Images with the same game data give a patch that changes\n"
      "nothing, and a note says so.\n");
  c.operands = {QStringLiteral("ORIGINAL"), QStringLiteral("MODIFIED")};
  c.tooManyHint = kOutputHint;
  c.options = {
      kOutputSpec,
      {kIps, {}, {}, QStringLiteral("an IPS patch rather than BPS")},
      {kBps, {}, {}, QStringLiteral("a BPS patch (the default), said outright")},
      {kMetadata, {}, QStringLiteral("TEXT"), QStringLiteral("text kept in a BPS patch (author, notes)")}};
  c.run = RunPatchCreate;
  return c;
}

Command PatchApplyCommand() {
  Command c;
  c.name = QStringLiteral("patch apply");
  c.summary = QStringLiteral("apply a BPS or IPS patch to an image");
  c.description = QStringLiteral(
      "Applies PATCH to IMAGE and writes the result to -o OUTPUT, which keeps\n"
      "IMAGE's header kind, or with --in-place into IMAGE itself: a backup\n"
      "beside it first, only the bytes that change written, all or nothing.\n"
      "\n"
      "Several patches are applied in the order given, each to IMAGE as the\n"
      "ones before it left it; the last word is always IMAGE. Each is checked\n"
      "before anything is written: the first that does not fit stops the run,\n"
      "named with its place (\"fix.ips (patch 2 of 3): ...\"), and nothing is\n"
      "written. --in-place writes the final result in one change. A line for\n"
      "each patch says what it changed, then one for the whole run.\n"
      "\n"
      "A PATCH of '-' is read from standard input (one of them at most; never\n"
      "a terminal), as a pipe or a FIFO is: given up when nothing comes for 5\n"
      "seconds. IMAGE is always a file.\n"
      "\n"
      "BPS: IMAGE must be the one the patch was made from. Its CRC-32 is\n"
      "checked on the game data, then on the whole file; if neither matches,\n"
      "nothing is written and the message gives the CRC-32 expected and\n"
      "found. The result's CRC-32 is checked before anything is written.\n"
      "\n"
      "IPS: offsets are IMAGE's file offsets (in a headered image, game byte 0\n"
      "is at 0x200). --headered or --headerless says the patch was made for\n"
      "that kind of image, and its offsets move by 0x200 when IMAGE is of the\n"
      "other; it holds for every IPS patch of the run. Without them, a patch\n"
      "that would leave IMAGE's right internal checksum wrong, and right read\n"
      "for the other kind, is refused naming the option for that kind. A\n"
      "record that would land before the game data or past the end is\n"
      "refused, and so is a size after \"EOF\" that would cut the image: an\n"
      "image is never cut.\n"
      "\n"
      "A bad patch (cut short, wrong magic or CRC-32, sizes or actions that do\n"
      "not fit) is refused with one line and exit status 2; nothing is written.\n"
      "OUTPUT is never IMAGE or a PATCH, whatever its name.\n");
  c.operands = {QStringLiteral("PATCH"), QStringLiteral("IMAGE")};
  c.firstRepeats = true;
  c.options = {kOutputSpec,
               {kInPlace, {}, {}, QStringLiteral("write into IMAGE itself, after a backup")},
               {kHeaderedOption, {}, {}, QStringLiteral("an IPS patch made for a headered image")},
               {kHeaderlessOption, {}, {}, QStringLiteral("an IPS patch made for a headerless image")}};
  c.run = RunPatchApply;
  return c;
}

Command PatchShowCommand() {
  Command c;
  c.name = QStringLiteral("patch show");
  c.summary = QStringLiteral("what a patch changes in an image, in table terms");
  c.description = QStringLiteral(
      "Applies PATCH to IMAGE in memory (nothing is written) and prints what\n"
      "it changes as diff IMAGE PATCH does: a line per table field, all tables\n"
      "or those named, then for IPS which kind of image its offsets were read\n"
      "for (as patch apply reads them, --headered and --headerless too), the\n"
      "internal checksum when it changes, the bytes it changes outside the\n"
      "tables and where they lie, and the patch's metadata:\n"
      "  enemies 3 Gato hp: 1000 -> 1200\n"
      "  IPS offsets read as file offsets of a headered image (0x200 is game byte 0)\n"
      "  internal checksum: 0x052E -> 0x057A (right)\n"
      "  3,112 bytes changed outside the tables:\n"
      "    internal header: title\n"
      "    2 banks of code, graphics or text: $C5, $D0\n"
      "  metadata: made by ...\n"
      "\n"
      "--json and --quiet and the exit status are diff's: 0 when the patch\n"
      "changes nothing, 1 when it changes something, 2 on trouble. A PATCH of\n"
      "'-' is read from standard input, as patch apply reads it.\n");
  c.operands = {QStringLiteral("PATCH"), QStringLiteral("IMAGE")};
  c.optionalOperand = QStringLiteral("TABLE");
  c.optionalRepeats = true;
  c.options = {{kQuiet, QStringLiteral("-q"), {}, QStringLiteral("print nothing; the exit status tells")},
               {kJson, {}, {}, QStringLiteral("print the changes as JSON")},
               {kHeaderedOption, {}, {}, QStringLiteral("an IPS patch made for a headered image")},
               {kHeaderlessOption, {}, {}, QStringLiteral("an IPS patch made for a headerless image")}};
  c.run = RunPatchShow;
  return c;
}

Command HeaderCommand() {
  Command c;
  c.name = QStringLiteral("header");
  c.summary = QStringLiteral("take the copier header off an image, or put one on");
  c.description = QStringLiteral(
      "Writes IMAGE to -o OUTPUT without its 512-byte copier header (--strip),\n"
      "or behind a new one (--add): zeros but for the size fields copiers\n"
      "expect. The game data is kept byte for byte, and the editors find\n"
      "every value at the same place in both. Many patches and emulators want\n"
      "one kind. OUTPUT is never IMAGE itself, whatever its name.\n");
  c.operands = {QStringLiteral("IMAGE")};
  c.tooManyHint = kOutputHint;
  c.options = {{kStrip, {}, {}, QStringLiteral("take the copier header off")},
               {kAdd, {}, {}, QStringLiteral("put a copier header on")},
               kOutputSpec};
  c.run = RunHeader;
  return c;
}

}  // namespace varnel::tool
