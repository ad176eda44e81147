// aec-eqcurve: prints the summed response of EQ bands and filters on the EQ
// graph's 463 points, for checking the response model from a shell.
#include <cstdio>
#include <string_view>
#include <vector>

#include "EqCurveCli.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const aec::EqCurveArgs parsed = aec::ParseEqCurveArgs(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "aec-eqcurve: %s\n%.*s\n", error->c_str(),
                 static_cast<int>(aec::EqCurveUsage.size()), aec::EqCurveUsage.data());
    return 2;
  }
  const auto& curves = std::get<std::vector<aec::CurveRequest>>(parsed);
  const std::string table = aec::FormatCurveTable(aec::SumCurves(curves));
  std::fwrite(table.data(), 1, table.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
