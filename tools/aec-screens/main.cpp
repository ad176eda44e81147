// Renders the main window's pages without a display, and optionally lists the
// named controls, so layouts can be checked by eye and by script.
//
//   aec-screens DIR [--controls] [--device] [--scale N]
//
// --device connects the window to the simulated processor in its factory state
// and renders the pages after the download, as an operator sees them;
// --scale N renders at device pixel ratio N (QT_SCALE_FACTOR).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "DeviceLink.h"
#include "MainWindow.h"
#include "QtSerialPort.h"
#include "SimPty.h"

namespace {

constexpr const char* Usage = "usage: aec-screens DIR [--controls] [--device] [--scale N]\n";

struct ScreenOptions {
  std::string directory;
  bool listControls = false;
  bool device = false;
  double scale = 1.0;
};

// Read before the application object exists: the scale factor must be set
// before Qt starts.
bool ParseOptions(int argc, char** argv, ScreenOptions& options) {
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--controls") {
      options.listControls = true;
    } else if (arg == "--device") {
      options.device = true;
    } else if (arg == "--scale") {
      if (k + 1 >= argc) return false;
      char* end = nullptr;
      options.scale = std::strtod(argv[++k], &end);
      if (end == argv[k] || *end != '\0' || !(options.scale >= 0.5 && options.scale <= 4)) {
        return false;
      }
    } else if (options.directory.empty() && !arg.starts_with("--")) {
      options.directory = arg;
    } else {
      return false;
    }
  }
  return !options.directory.empty();
}

}  // namespace

int main(int argc, char** argv) {
  ScreenOptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(Usage, stderr);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (options.scale != 1.0) qputenv("QT_SCALE_FACTOR", QByteArray::number(options.scale));
  QApplication app(argc, argv);
  const QString directory = QString::fromStdString(options.directory);
  if (!QDir().mkpath(directory)) {
    std::fprintf(stderr, "aec-screens: cannot create %s\n", qPrintable(directory));
    return 1;
  }

  std::unique_ptr<aec::SimPty> device;
  QStringList ports;
  if (options.device) {
    device = std::make_unique<aec::SimPty>();
    std::string error;
    if (!device->Start(&error)) {
      std::fprintf(stderr, "aec-screens: no simulated processor: %s\n", error.c_str());
      return 1;
    }
    ports << QString::fromStdString(device->SlavePath());
  }

  aec::MainWindow window;
  aec::QtSerialPort port;
  aec::DeviceLink link(port, window, [ports] { return ports; });
  QTemporaryDir programDir;
  window.AttachLink(&link);
  window.SetMessageAnswerer([](const QString&, const QString& text) {
    std::fprintf(stderr, "aec-screens: %s\n", qPrintable(text));
  });
  window.show();
  if (options.device) {
    window.SetProgramDirectory(programDir.path());
    window.StartUp();
    if (!QTest::qWaitFor([&] { return link.IsConnected(); }, 60000)) {
      std::fprintf(stderr, "aec-screens: the simulated processor did not connect\n");
      return 1;
    }
  } else {
    // A port that is never opened: the link object exists but sends nothing.
    window.BindControls();
  }

  for (int page = 0; page < aec::PageCount; ++page) {
    window.ShowPage(page);
    QCoreApplication::processEvents();
    const QString file = QDir(directory).filePath(QStringLiteral("page%1.png").arg(page));
    if (!window.grab().toImage().save(file)) {
      std::fprintf(stderr, "aec-screens: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }

  if (options.listControls) {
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
  if (options.device) link.LinkBtnClick(false);
  return 0;
}
