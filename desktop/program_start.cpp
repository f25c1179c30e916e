// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_start.h"

#include "focus_ring.h"
#include "startup_heap.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace varnel {
namespace {

// The help text without QCommandLineParser's first line, which names the
// executable only once an application object exists.
QString UsageLine(const ProgramInfo& program) {
  return QStringLiteral("Usage: %1 [options]%2")
      .arg(program.name, program.takesFile ? QLatin1String(" [FILE]") : QLatin1String());
}

QString HelpText(const ProgramInfo& program, const QCommandLineParser& parser) {
  const QString generated = parser.helpText();
  const qsizetype firstBreak = generated.indexOf(QLatin1Char('\n'));
  return UsageLine(program) + (firstBreak < 0 ? QStringLiteral("\n") : generated.mid(firstBreak));
}

// While the application object is made, Qt's messages are held back: a
// display that cannot be opened ends in a fatal message, which becomes one
// plain line; otherwise the held messages are passed on afterwards.
struct HeldMessage {
  QtMsgType type;
  std::string category, file, function;
  int line;
  QString text;
};

std::mutex heldLock;
std::vector<HeldMessage> held;
QByteArray noDisplayLine;
QtMessageHandler previousHandler = nullptr;

// Whether a held message says that no display answered; any other cause
// of a failed start (a missing plugin, a mistyped platform) is shown as Qt
// gives it.
bool NoDisplayAnswered() {
  return std::any_of(held.begin(), held.end(), [](const HeldMessage& m) {
    return m.category.starts_with("qt.qpa.xcb") || m.category.starts_with("qt.qpa.wayland") ||
           m.text.contains(QLatin1String("connect to display"), Qt::CaseInsensitive) ||
           m.text.contains(QLatin1String("wl_display"));
  });
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::lock_guard<std::mutex> lock(heldLock);
  if (type == QtFatalMsg) {
    if (NoDisplayAnswered()) {
      std::fputs(noDisplayLine.constData(), stderr);
    } else {
      for (const HeldMessage& m : held) std::fprintf(stderr, "%s\n", qPrintable(m.text));
      std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    std::fflush(stderr);
    // Qt would abort next; nothing of the program has started yet.
    std::_Exit(EXIT_FAILURE);
  }
  held.push_back({type, context.category ? context.category : "", context.file ? context.file : "",
                  context.function ? context.function : "", context.line, text});
}

void PassOnHeldMessages() {
  std::vector<HeldMessage> messages;
  {
    const std::lock_guard<std::mutex> lock(heldLock);
    messages.swap(held);
  }
  for (const HeldMessage& m : messages) {
    const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(), m.category.c_str());
    if (previousHandler) {
      previousHandler(m.type, context, m.text);
    } else {
      std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(m.type, context, m.text)));
    }
  }
}

// Ends the process once the event that painted a first window is over, so
// its frame has reached the screen. Any widget's paint counts: a window that
// its controls cover wholly gets no paint event of its own.
class FirstPaintExit final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      QCoreApplication::instance()->removeEventFilter(this);
      QTimer::singleShot(0, [] {
        std::fflush(nullptr);
        std::_Exit(EXIT_SUCCESS);
      });
    }
    return false;
  }
};

}  // namespace

QString SuiteVersion() { return QStringLiteral(VARNEL_VERSION); }

CommandLine ParseCommandLine(const ProgramInfo& program, const QStringList& arguments, QTextStream& out,
                             QTextStream& err) {
  QCommandLineParser parser;
  parser.setApplicationDescription(program.summary);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  parser.addOption(help);
  parser.addOption(version);
  if (program.takesFile) {
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("The ROM image to open (.smc or .sfc). Without it, or when it "
                       "cannot be opened, you choose one in the window."),
        QStringLiteral("[FILE]"));
  }
  const QCommandLineOption original(
      QStringLiteral("original"),
      QStringLiteral("Compare the image with ORIGINAL, a clean image of the game, "
                     "and remember it for this image."),
      QStringLiteral("ORIGINAL"));
  if (program.takesFile) parser.addOption(original);

  CommandLine result;
  const bool parsed = parser.parse(arguments);
  // An unknown option is an error even beside --help, as in GNU tools;
  // otherwise help and version win over the arguments.
  if (parsed && parser.isSet(help)) {
    out << HelpText(program, parser);
    out.flush();
    result.exitCode = 0;
    return result;
  }
  if (parsed && parser.isSet(version)) {
    out << program.name << ' ' << SuiteVersion() << '\n';
    out.flush();
    result.exitCode = 0;
    return result;
  }
  QString error = parsed ? QString() : parser.errorText();
  const QStringList positional = parser.positionalArguments();
  const qsizetype allowed = program.takesFile ? 1 : 0;
  if (error.isEmpty() && positional.size() > allowed) {
    error =
        QStringLiteral("Unexpected argument '%1': %2.")
            .arg(positional.at(allowed), program.takesFile ? QStringLiteral("only one FILE can be opened")
                                                           : program.name + QStringLiteral(" opens no file"));
  }
  if (!error.isEmpty()) {
    err << program.name << ": " << error << "\n\n" << HelpText(program, parser);
    err.flush();
    result.exitCode = 2;
    return result;
  }
  if (!positional.isEmpty()) result.file = positional.first();
  if (program.takesFile) result.original = parser.value(original);
  return result;
}

CommandLine ParseCommandLine(const ProgramInfo& program, int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QTextStream out(stdout);
  QTextStream err(stderr);
  return ParseCommandLine(program, arguments, out, err);
}

QString NoDisplayLine(const QString& programName) {
  return QStringLiteral("%1 needs a graphical display (X11 or Wayland); none was found.").arg(programName);
}

std::unique_ptr<QApplication> StartApplication(const ProgramInfo& program, const char* programPath) {
  // QApplication keeps references to these for its whole life.
  static int qtArgc = 1;
  static std::string path;
  static char* qtArgv[] = {nullptr, nullptr};
  path = programPath ? programPath : program.name.toStdString();
  qtArgv[0] = path.data();

  WarmStartUpHeap();
  noDisplayLine = (NoDisplayLine(program.name) + QLatin1Char('\n')).toLocal8Bit();
  previousHandler = qInstallMessageHandler(HoldMessage);
  auto app = std::make_unique<QApplication>(qtArgc, qtArgv);
  qInstallMessageHandler(previousHandler);
  PassOnHeldMessages();

  QApplication::setApplicationName(program.name);
  QApplication::setApplicationVersion(SuiteVersion());
  QGuiApplication::setDesktopFileName(program.desktopId);
  // Before any widget, so that none is polished twice.
  ShowKeyboardFocus();
  ExitAfterFirstPaintWhenAsked();
  return app;
}

void ExitAfterFirstPaintWhenAsked() {
  if (!qEnvironmentVariableIsSet("VARNEL_EXIT_AFTER_FIRST_PAINT")) return;
  QCoreApplication* app = QCoreApplication::instance();
  app->installEventFilter(new FirstPaintExit(app));
}

}  // namespace varnel
