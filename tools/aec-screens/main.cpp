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

#include "AecVersion.h"
#include "DeviceLink.h"
#include "MainWindow.h"
#include "QtSerialPort.h"
#include "SimPty.h"

namespace {

constexpr const char* Usage =
    "usage: aec-screens DIR [--controls] [--device] [--scale N]\n"
    "       aec-screens --help | --version\n";
constexpr const char* HelpBody =
    "Renders the eight pages of the main window, without a display, to\n"
    "DIR/page0.png ... DIR/page7.png (DIR is made when missing).\n"
    "\n"
    "Options:\n"
    "  --controls  list every named control on stdout: name, class, x, y, width,\n"
    "              height in the window, visible (1/0), enabled (1/0)\n"
    "  --device    fill the window by a download from the simulated processor in\n"
    "              its factory state, as an operator sees it after connecting\n"
    "  --scale N   render at device pixel ratio N (0.5 to 4)\n"
    "  --help      show this text\n"
    "  --version   print the version\n"
    "\n"
    "Example:\n"
    "  aec-screens shots --device --scale 2\n"
    "\n"
    "Exit status: 0 done, 1 failed (the reason is on stderr), 2 usage error.\n";

// Filled by ParseOptions. When help or version is set, main prints and returns before it reads the
// other fields.
struct ScreenOptions {
  std::string directory;
  bool listControls = false;
  bool device = false;
  double scale = 1.0;
  bool help = false;
  bool version = false;
};

// Read before the application object exists: the scale factor must be set
// before Qt starts. Returns what is wrong with the arguments; empty when
// nothing is.
std::string ParseOptions(int argc, char** argv, ScreenOptions& options) {
  // k starts at 1 to skip the program name.
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    // Returns at once, so arguments after --help go unchecked; an error in an earlier argument has
    // already been returned.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return {};
    } else if (arg == "--version") {
      options.version = true;
      return {};
    } else if (arg == "--controls") {
      options.listControls = true;
    } else if (arg == "--device") {
      options.device = true;
    } else if (arg == "--scale") {
      // The number is the next argument, so "--scale" as the last argument has nothing to read.
      if (k + 1 >= argc) return "--scale needs a number";
      char* end = nullptr;
      options.scale = std::strtod(argv[++k], &end);
      // end == argv[k] means no digits were read, and *end != '\0' means trailing text, so "2x"
      // fails. The range test is written negated so that a NaN also fails.
      if (end == argv[k] || *end != '\0' || !(options.scale >= 0.5 && options.scale <= 4)) {
        return "--scale takes a number from 0.5 to 4, got '" + std::string(argv[k]) + "'";
      }
    } else if (options.directory.empty() && !arg.starts_with("--")) {
      options.directory = arg;
    } else {
      const bool option = arg.starts_with('-');
      // A leftover word starting with '-' is reported as an option, any other word as an extra
      // argument.
      return (option ? "unknown option '" : "unexpected argument '") + std::string(arg) + "'";
    }
  }
  // An empty string means the arguments were good.
  return options.directory.empty() ? "no DIR given" : "";
}

}  // namespace

int main(int argc, char** argv) {
  ScreenOptions options;
  // Usage errors exit with 2, before any Qt object exists.
  if (const std::string error = ParseOptions(argc, argv, options); !error.empty()) {
    std::fprintf(stderr, "aec-screens: %s\n%s", error.c_str(), Usage);
    return 2;
  }
  if (options.help) {
    std::printf("%s\n%s", Usage, HelpBody);
    return 0;
  }
  if (options.version) {
    std::printf("aec-screens %s\n", aec::AecVersion);
    return 0;
  }
  // Sets the offscreen platform only when the variable is unset or empty, so a platform given by
  // the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Both variables must be set before QApplication is constructed, because Qt reads them at
  // startup. A scale of 1 leaves QT_SCALE_FACTOR as the environment has it.
  if (options.scale != 1.0) qputenv("QT_SCALE_FACTOR", QByteArray::number(options.scale));
  QApplication app(argc, argv);
  const QString directory = QString::fromStdString(options.directory);
  // mkpath also succeeds when DIR already exists.
  if (!QDir().mkpath(directory)) {
    std::fprintf(stderr, "aec-screens: cannot create %s\n", qPrintable(directory));
    return 1;
  }

  // Held until main returns, so the simulated processor keeps running while the pages are
  // rendered.
  std::unique_ptr<aec::SimPty> device;
  QStringList ports;
  if (options.device) {
    device = std::make_unique<aec::SimPty>();
    std::string error;
    if (!device->Start(&error)) {
      std::fprintf(stderr, "aec-screens: no simulated processor: %s\n", error.c_str());
      return 1;
    }
    // With --device the port list is just the simulated slave path; without it, the list stays
    // empty.
    ports << QString::fromStdString(device->SlavePath());
  }

  aec::MainWindow window;
  aec::QtSerialPort port;
  // The lambda holds its own copy of ports and gives it to the link as the list of ports to
  // search.
  aec::DeviceLink link(port, window, [ports] { return ports; });
  QTemporaryDir programDir;
  window.AttachLink(&link);
  // Messages go to stderr instead of a dialog, so nothing waits for a button press.
  window.SetMessageAnswerer([](const QString&, const QString& text) {
    std::fprintf(stderr, "aec-screens: %s\n", qPrintable(text));
  });
  window.show();
  if (options.device) {
    window.SetProgramDirectory(programDir.path());
    window.StartUp();
    // qWaitFor processes events while it waits, up to 60 seconds, so the download can run; a link
    // that never connects ends the run with 1.
    if (!QTest::qWaitFor([&] { return link.IsConnected(); }, 60000)) {
      std::fprintf(stderr, "aec-screens: the simulated processor did not connect\n");
      return 1;
    }
  } else {
    // A port that is never opened: the link object exists but sends nothing.
    window.BindControls();
  }

  // Writes page0.png onward in page order. A failed write ends the run with 1 and keeps the files
  // already written.
  for (int page = 0; page < aec::PageCount; ++page) {
    window.ShowPage(page);
    // Lets the page switch and its layout settle before the grab.
    QCoreApplication::processEvents();
    const QString file = QDir(directory).filePath(QStringLiteral("page%1.png").arg(page));
    if (!window.grab().toImage().save(file)) {
      std::fprintf(stderr, "aec-screens: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }

  if (options.listControls) {
    // Returns to page 0, so the listing is taken with the first page shown.
    window.ShowPage(0);
    QTextStream out(stdout);
    for (QWidget* control : window.findChildren<QWidget*>()) {
      if (control->objectName().isEmpty()) continue;
      // The control's top-left corner, in window coordinates.
      const QPoint at = control->mapTo(&window, QPoint(0, 0));
      out << control->objectName() << ' ' << control->metaObject()->className() << ' ' << at.x()
          << ' ' << at.y() << ' ' << control->width() << ' ' << control->height() << ' '
          << (control->isHidden() ? 0 : 1) << ' ' << (control->isEnabled() ? 1 : 0) << '\n';
    }
  }
  // Only the --device run has a link started by StartUp, so only that run calls
  // LinkBtnClick(false) before returning.
  if (options.device) link.LinkBtnClick(false);
  return 0;
}
