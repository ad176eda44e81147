// The program entry: the main window, the link object and the status dialog,
// then the message loop. With --demo a simulated processor is put at the end
// of the port list, so the program finds it when no real device answers first.
#include <QApplication>

#include <cstdio>
#include <memory>

#include "MainFrm.h"
#include "QtSerialPort.h"
#include "SimPty.h"
#include "Unit2.h"
#include "Unit3.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);

  bool demo = false;
  for (const QString& argument : app.arguments().mid(1)) {
    if (argument == QLatin1String("--demo")) {
      demo = true;
    } else {
      std::fprintf(stderr, "usage: aec-controller [--demo]\n");
      return 2;
    }
  }

  std::unique_ptr<aec::SimPty> simulated;
  QString simulatedPort;
  if (demo) {
    simulated = std::make_unique<aec::SimPty>();
    std::string error;
    if (simulated->Start(&error)) {
      simulatedPort = QString::fromStdString(simulated->SlavePath());
    } else {
      std::fprintf(stderr, "aec-controller: no simulated processor: %s\n", error.c_str());
    }
  }

  aec::TForm1 window;
  aec::QtSerialPort port;
  aec::TForm3 link(port, window, [simulatedPort] {
    QStringList names = aec::QtSerialPort::AvailablePortNames();
    if (!simulatedPort.isEmpty()) names << simulatedPort;
    return names;
  });
  aec::TForm2 dialog;
  window.AttachLink(&link);
  window.SetStatusDialog(&dialog);
  window.PlaceAtScreenCentre();
  window.show();
  window.StartUp();
  return QApplication::exec();
}
