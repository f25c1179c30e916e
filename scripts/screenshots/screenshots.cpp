// Renders the programs' windows, headless, on a synthetic image, into PNG
// files for the user guide: varnel_screenshots <output folder>
#include "enemy_records.h"
#include "enemy_window.h"
#include "scripted_dialogs.h"
#include "synthetic_image.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace {

bool Save(QWidget& window, const QString& folder, const QString& name) {
  window.show();
  QApplication::processEvents();
  const QString path = QDir(folder).filePath(name);
  if (!window.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(folder);
  varnel::testing::ScriptedDialogs dialogs;  // nothing may wait for a person
  varnel::testing::SyntheticImage image;
  const varnel::RomLocation location = varnel::RomLocation::FromChosenFile(image.path());
  bool ok = true;

  {
    varnel::EnemyTables tables = varnel::MakeEnemyTables();
    varnel::EnemyWindow window(tables, location);
    ok &= Save(window, folder, QStringLiteral("varnel.png"));
  }
  return ok ? 0 : 1;
}
