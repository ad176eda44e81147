// aec-device-sim: the simulated processor on a pseudo-terminal, for trying the
// controller without hardware. Prints the terminal's path, serves until
// SIGTERM or SIGINT.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "AecVersion.h"
#include "SimArgs.h"
#include "SimPty.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const aec::SimArgs parsed = aec::ParseSimArgs(args);
  const std::string_view program = "aec-device-sim";
  switch (parsed.outcome) {
    case aec::SimArgs::Outcome::Help:
      std::cout << aec::SimUsage(program);
      return 0;
    case aec::SimArgs::Outcome::Version:
      std::cout << program << ' ' << aec::AecVersion << '\n';
      return 0;
    case aec::SimArgs::Outcome::Error:
      std::cerr << program << ": " << parsed.error << '\n' << aec::SimSynopsis(program);
      return 2;
    case aec::SimArgs::Outcome::Run:
      break;
  }

  // The serving thread inherits the blocked mask, so the two signals are
  // only ever taken by sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  aec::SimPty pty(parsed.options);
  std::string error;
  if (!pty.Start(&error)) {
    std::cerr << program << ": " << error << "\n";
    return 1;
  }
  std::cout << pty.SlavePath() << std::endl;  // endl: the caller waits for this line

  int signal = 0;
  sigwait(&stopSignals, &signal);
  pty.Stop();
  return 0;
}
