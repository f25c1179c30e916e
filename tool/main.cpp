// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// varnel-tool: the suite's data from the command line. Qt Core only, so it
// runs without a display.
#include "rom_image.h"
#include "tool_command.h"
#include "tool_streams.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <optional>

namespace {

// A folder or a closed stream given as standard input is an error, not an
// empty text.
std::optional<QByteArray> ReadStandardInput(qint64 most, QString& reason) {
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) {
    reason = in.errorString();
    return std::nullopt;
  }
  return varnel::tool::ReadAtMost(in, most, reason);
}

// Whether all that was written to standard output reached it (a full disk,
// a closed stream); `reason` says why not.
bool OutputDelivered(QTextStream& out, QString& reason) {
  out.flush();
  if (out.status() != QTextStream::Ok) {
    const auto* device = qobject_cast<const QFileDevice*>(out.device());
    reason = device && device->error() != QFileDevice::NoError ? device->errorString()
                                                               : QStringLiteral("the write failed");
    return false;
  }
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    reason = varnel::SystemReason(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  varnel::tool::ToolIo io{out, err, ReadStandardInput};
  int code = varnel::tool::RunTool(QCoreApplication::arguments().mid(1), io);
  if (QString reason; !OutputDelivered(out, reason)) {
    varnel::tool::Complain(io, {}, QStringLiteral("cannot write standard output: %1").arg(reason));
    code = varnel::tool::kBadInput;
  }
  err.flush();
  return code;
}
