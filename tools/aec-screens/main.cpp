// Renders the main window's pages at the design size without a display, and
// optionally lists the named controls, so layouts can be checked by eye and
// by script.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>
#include <cstdio>

#include "MainFrm.h"
#include "QtSerialPort.h"
#include "Unit3.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  QString directory;
  bool listControls = false;
  for (const QString& argument : app.arguments().mid(1)) {
    if (argument == QLatin1String("--controls")) {
      listControls = true;
    } else if (directory.isEmpty()) {
      directory = argument;
    } else {
      std::fprintf(stderr, "usage: aec-screens DIR [--controls]\n");
      return 2;
    }
  }
  if (directory.isEmpty()) {
    std::fprintf(stderr, "usage: aec-screens DIR [--controls]\n");
    return 2;
  }
  if (!QDir().mkpath(directory)) {
    std::fprintf(stderr, "aec-screens: cannot create %s\n", qPrintable(directory));
    return 1;
  }

  aec::TForm1 window;
  // A port that is never opened: the link object exists but sends nothing.
  aec::QtSerialPort port;
  aec::TForm3 link(port, window, [] { return QStringList(); });
  window.AttachLink(&link);
  window.BindControls();
  window.show();

  for (int page = 0; page < aec::PageCount; ++page) {
    window.ShowPage(page);
    const QString file = QDir(directory).filePath(QStringLiteral("page%1.png").arg(page));
    if (!window.grab().toImage().save(file)) {
      std::fprintf(stderr, "aec-screens: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }

  if (listControls) {
    window.ShowPage(0);
    QTextStream out(stdout);
    for (QWidget* control : window.findChildren<QWidget*>()) {
      if (control->objectName().isEmpty()) continue;
      const QPoint at = control->mapTo(&window, QPoint(0, 0));
      out << control->objectName() << ' ' << control->metaObject()->className() << ' ' << at.x()
          << ' ' << at.y() << ' ' << control->width() << ' ' << control->height() << ' '
          << (control->isHidden() ? 0 : 1) << ' ' << (control->isEnabled() ? 1 : 0) << '\n';
    }
  }
  return 0;
}
