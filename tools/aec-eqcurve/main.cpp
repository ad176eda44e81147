// aec-eqcurve: prints the summed response of EQ bands and filters on the EQ
// graph's 463 points, for checking the response model from a shell.
#include <cstdio>
#include <string_view>
#include <vector>

#include "AecVersion.h"
#include "EqCurveCli.h"

namespace {

void Print(std::FILE* out, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  switch (aec::EqCurveRequestOf(args)) {
    case aec::EqCurveRequest::Help:
      Print(stdout, aec::EqCurveUsage);
      Print(stdout, "\n");
      Print(stdout, aec::EqCurveHelpBody);
      return 0;
    case aec::EqCurveRequest::Version:
      std::printf("aec-eqcurve %s\n", aec::AecVersion);
      return 0;
    case aec::EqCurveRequest::Curves:
      break;
  }
  const aec::EqCurveArgs parsed = aec::ParseEqCurveArgs(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "aec-eqcurve: %s\n", error->c_str());
    Print(stderr, aec::EqCurveUsage);
    return 2;
  }
  const auto& curves = std::get<std::vector<aec::CurveRequest>>(parsed);
  const std::string table = aec::FormatCurveTable(aec::SumCurves(curves));
  std::fwrite(table.data(), 1, table.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
