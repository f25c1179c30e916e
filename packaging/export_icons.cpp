// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the four programs' window icons as PNG files in the hicolor layout:
//   varnel_export_icons <folder>  ->  <folder>/<n>x<n>/apps/<desktop id>.png
// The pictures come from the same functions that give the windows their
// icons, so the menu and the window show the same drawing.
#include "character_pictures.h"
#include "enemy_portraits.h"
#include "text_helper_icon.h"
#include "window_icons.h"
#include "window_style.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: varnel_export_icons <folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const struct {
    const char* id;
    QIcon icon;
  } programs[] = {
      {"org.example.varnel.Varnel", varnel::VarnelIcon()},
      {"org.example.varnel.Varnel_Char", varnel::CharacterEditorIcon()},
      {"org.example.varnel.Varnel_Text", varnel::TextHelperIcon()},
      {"org.example.varnel.Quillop", varnel::ShopWindowIcon()},
  };
  int failures = 0;
  for (const auto& program : programs) {
    for (const int side : varnel::kIconSizes) {
      QPixmap picture = program.icon.pixmap(QSize(side, side));
      if (picture.isNull()) {
        std::fprintf(stderr, "%s: empty icon\n", program.id);
        ++failures;
        continue;
      }
      // An icon drawn only small is enlarged rather than left out, and said so.
      if (picture.width() != side || picture.height() != side) {
        std::printf("note: %s has no %d px drawing; enlarged from %d px\n", program.id, side,
                    picture.width());
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      }
      const QString sizeDir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(side);
      const QString path = QStringLiteral("%1/%2.png").arg(sizeDir, QLatin1String(program.id));
      if (!QDir().mkpath(sizeDir) || !picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++failures;
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
