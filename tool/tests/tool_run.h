// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// varnel-tool's commands run in the test's own process, their streams
// captured.

#include "result.h"
#include "tool_command.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace varnel::testing {

struct Outcome {
  int code = -1;
  QString out;
  QString err;
  QStringList outLines() const { return out.split(u'\n', Qt::SkipEmptyParts); }
  QStringList errLines() const { return err.split(u'\n', Qt::SkipEmptyParts); }
};

inline Outcome Run(const QStringList& arguments, const QByteArray& input = {}) {
  Outcome outcome;
  QTextStream out(&outcome.out);
  QTextStream err(&outcome.err);
  const auto read = [&](qint64 most) -> Result<QByteArray> { return most < 0 ? input : input.left(most); };
  tool::ToolIo io{out, err, read, read};
  outcome.code = tool::RunTool(arguments, io);
  out.flush();
  err.flush();
  return outcome;
}

}  // namespace varnel::testing
