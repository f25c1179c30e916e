// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// varnel-tool: the suite's data from the command line. Qt Core only, so it
// runs without a display.
#include "result.h"
#include "rom_image.h"
#include "tool_command.h"
#include "tool_streams.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

// A folder or a closed stream given as standard input is an error, not an
// empty text.
varnel::Result<QByteArray> ReadStandardInput(qint64 most) {
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) return varnel::Fail(in.errorString());
  return varnel::tool::ReadAtMost(in, most);
}

// A patch from standard input: never typed, so a terminal is refused
// rather than waited on; a pipe is read as a FIFO given as PATCH is.
varnel::Result<QByteArray> ReadStandardInputBytes(qint64 most) {
  if (::isatty(STDIN_FILENO) != 0)
    return varnel::Fail(QStringLiteral("it is a terminal; send the patch through a pipe or name its file"));
  return varnel::tool::ReadOpenAtMost(STDIN_FILENO, most);
}

// Whether all that was written to standard output reached it (a full disk,
// a closed stream), and why not.
varnel::Status OutputDelivered(QTextStream& out) {
  out.flush();
  if (out.status() != QTextStream::Ok) {
    const auto* device = qobject_cast<const QFileDevice*>(out.device());
    return varnel::Fail(device && device->error() != QFileDevice::NoError
                            ? device->errorString()
                            : QStringLiteral("the write failed"));
  }
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
    return varnel::Fail(varnel::SystemReason(errno != 0 ? errno : EIO));
  return varnel::Status::Success();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  varnel::tool::ToolIo io{out, err, ReadStandardInput, ReadStandardInputBytes};
  int code = varnel::tool::RunTool(QCoreApplication::arguments().mid(1), io);
  if (const varnel::Status delivered = OutputDelivered(out); !delivered) {
    varnel::tool::Complain(io, {},
                           QStringLiteral("cannot write standard output: %1").arg(delivered.message()));
    code = varnel::tool::kBadInput;
  }
  err.flush();
  return code;
}
