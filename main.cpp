// The program entry: the main window, the link object and the status dialog,
// then the message loop. --port limits the device search to the given ports;
// with --demo a simulated processor is put at the end of the port list, so the
// program finds it when no real device answers first. One window per user: a
// second start shows the running window and ends, unless it names ports.
#include <QApplication>
#include <QPoint>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AecVersion.h"
#include "DeviceLink.h"
#include "MainWindow.h"
#include "ProgramArgs.h"
#include "QtSerialPort.h"
#include "QtTranslations.h"
#include "SimArgs.h"
#include "SimPty.h"
#include "SingleInstance.h"
#include "StatusDialog.h"

namespace {
// A second window, for another device, opens this far down and right of the first.
constexpr int SecondWindowOffset = 48;
}  // namespace

int main(int argc, char** argv) {
  // Read before QApplication, which needs a display: a bad argument gets its
  // answer on any terminal.
  std::string error;
  const auto args = aec::ParseProgramArgs(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!args) {
    std::fprintf(stderr, "aec-controller: %s\n%s", error.c_str(), aec::ProgramUsage);
    return 2;
  }
  if (args->help) {
    std::fputs(aec::ProgramUsage, stdout);
    return 0;
  }
  if (args->version) {
    std::printf("aec-controller %s\n", aec::AecVersion);
    return 0;
  }

  QApplication app(argc, argv);
  aec::InstallQtTranslations(app);

  // A second copy would open on top of this one and find the port busy. It
  // shows the running window instead; one that names ports (a second
  // device) opens beside it.
  aec::MainWindow* running = nullptr;
  aec::SingleInstance instance;
  const bool alone = instance.Claim([&running] {
    if (running == nullptr) return;
    running->showNormal();
    running->raise();
    running->activateWindow();
  });
  if (!alone && args->ports.isEmpty()) {
    std::fputs("aec-controller: already running; its window has been brought to the front\n",
               stderr);
    return 0;
  }

  std::unique_ptr<aec::SimPty> simulated;
  QString simulatedPort;
  if (args->demo) {
    simulated = std::make_unique<aec::SimPty>(aec::SimArgs::DefaultOptions());
    if (simulated->Start(&error)) {
      simulatedPort = QString::fromStdString(simulated->SlavePath());
    } else {
      std::fprintf(stderr, "aec-controller: no simulated processor: %s\n", error.c_str());
    }
  }

  aec::MainWindow window;
  window.SetDemoPort(simulatedPort);
  aec::QtSerialPort port;
  aec::DeviceLink link(port, window, [ports = args->ports, simulatedPort] {
    return aec::SearchPortList(ports, &aec::QtSerialPort::AvailablePortNames, simulatedPort);
  });
  // The window's own dialog: it closes with the window, and closing the
  // window always ends the program.
  aec::StatusDialog dialog(&window);
  window.AttachLink(&link);
  window.SetStatusDialog(&dialog);
  window.PlaceAtScreenCentre();
  if (!alone) window.move(window.pos() + QPoint(SecondWindowOffset, SecondWindowOffset));
  running = &window;
  window.show();
  window.StartUp();
  return QApplication::exec();
}
