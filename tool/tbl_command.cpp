// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tbl_command.h"

#include "output_guard.h"
#include "quoted_name.h"
#include "table_file.h"
#include "tool_streams.h"

#include <QFileInfo>
#include <QSaveFile>

namespace varnel::tool {
namespace {

const QString kOutput = QStringLiteral("--output");

// A regular file replaced whole, through a file beside it renamed over it;
// anything else there (a device, a FIFO, a folder) is left alone.
bool WriteTableFile(ToolIo& io, const QString& command, const QString& path, const QByteArray& bytes) {
  if (const QFileInfo target(path); target.exists() && !target.isFile()) {
    Complain(io, command,
             QStringLiteral("%1 is not a regular file: give -o a file, or no -o for standard output")
                 .arg(QuotedName(path)));
    return false;
  }
  if (const QString refusal = BacksUpAnImage(path); !refusal.isEmpty()) {
    Complain(io, command, refusal);
    return false;
  }
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Complain(io, command, QStringLiteral("cannot write %1: %2").arg(QuotedName(path), file.errorString()));
    return false;
  }
  return true;
}

int RunTbl(const Invocation& call, ToolIo& io) {
  const QString table = DialogueTableFile();
  const QString output = call.value(kOutput);
  if (!call.has(kOutput) || IsStandardStream(output)) {
    io.out << table;
    return kSuccess;
  }
  return WriteTableFile(io, call.command, output, table.toUtf8()) ? kSuccess : kBadInput;
}

}  // namespace

Command TblCommand() {
  Command c;
  c.name = QStringLiteral("tbl");
  c.summary = QStringLiteral("the dialogue token table as a hex editor's table file (.tbl)");
  c.description = QStringLiteral(
      "Writes the dialogue token table, the one encode and decode use, as a\n"
      "table file for hex editors and script dumpers, to standard output or to\n"
      "-o FILE: one line per byte that has a text, in byte order, UTF-8 with\n"
      "LF line ends.\n"
      "\n"
      "  A7=H        a byte and its text (a token of two bytes would be A7C2=...)\n"
      "  EF=         the space: the text is the one blank after '='\n"
      "  *05         a line break, marked as Thingy tables mark it\n"
      "  06=\\n       a line break and a space: no line holds a line end, so a\n"
      "              break with more text is written \\n (a backslash \\\\)\n"
      "\n"
      "A '=' in a text stays as it is: the key ends at the first one. Bytes\n"
      "with no English text (the game's control codes, decode's <00>) have no\n"
      "line, and the file holds no comments. Both quote bytes read as \".\n"
      "\n"
      "FILE is replaced whole or not at all; a device, a FIFO or a folder\n"
      "there, or an image's backup or journal, is refused.\n");
  c.options = {{kOutput, QStringLiteral("-o"), QStringLiteral("FILE"),
                QStringLiteral("write the table to FILE instead of standard output")}};
  c.run = RunTbl;
  return c;
}

}  // namespace varnel::tool
