// The program entry: the main window, the link object and the status dialog,
// then the message loop. --port limits the device search to the given ports;
// with --demo a simulated processor is put at the end of the port list, so the
// program finds it when no real device answers first.
#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DeviceLink.h"
#include "MainWindow.h"
#include "ProgramArgs.h"
#include "QtSerialPort.h"
#include "SimArgs.h"
#include "SimPty.h"
#include "StatusDialog.h"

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

  QApplication app(argc, argv);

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
  window.show();
  window.StartUp();
  return QApplication::exec();
}
