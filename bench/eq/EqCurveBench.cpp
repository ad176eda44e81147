// Cost of the EQ response model: one curve of each kind, and a full redraw of
// the busiest channel (every band plus both pass filters, computed and summed),
// which runs on every drag step of the graph.
#include <array>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "FilterResponse.h"
#include "ScaleTables.h"

namespace {

using aec::ComputeEqCurve;
using aec::EqCurve;

// Alternates between two gains so no step can reuse the previous result.
void CurveBench(benchmark::State& state, std::uint8_t type, float frequency, float q) {
  EqCurve curve;
  float gain = 6.0f;
  for (auto _ : state) {
    ComputeEqCurve(curve, type, frequency, gain, q);
    benchmark::DoNotOptimize(curve.data());
    benchmark::ClobberMemory();
    gain = -gain;
  }
}

void BM_Peaking(benchmark::State& state) {
  CurveBench(state, aec::CurvePeaking, 1000.0f, 1.0f);
}
void BM_LowShelf(benchmark::State& state) {
  CurveBench(state, aec::CurveLowShelf, 100.0f, 1.0f);
}
void BM_HighPassDesign5(benchmark::State& state) {
  CurveBench(state, 105, 80.0f, 1.0f);
}
void BM_LowPassDesign9(benchmark::State& state) {
  CurveBench(state, 209, 8000.0f, 1.0f);
}

struct CurveSlot {
  std::uint8_t type;
  float frequency, gain, q;
};

// 15 bands (13 peaking, two shelves) and a two-stage high-pass and low-pass:
// 17 curves, 19 stage computations.
std::array<CurveSlot, 17> RedrawSlots() {
  std::array<CurveSlot, 17> slots{};
  for (int b = 0; b < 15; ++b) {
    const auto type = static_cast<std::uint8_t>(b == 0    ? aec::CurveLowShelf
                                                : b == 14 ? aec::CurveHighShelf
                                                          : aec::CurvePeaking);
    slots[static_cast<std::size_t>(b)] = {
        type, static_cast<float>(aec::FreqScale.Value(20 + 22 * b)),
        static_cast<float>((b % 7) - 3) * 2.0f, static_cast<float>(aec::QScale.Value(10 + 5 * b))};
  }
  slots[15] = {105, 40.0f, 0.0f, 1.0f};
  slots[16] = {209, 16000.0f, 0.0f, 1.0f};
  return slots;
}

void BM_FullRedraw17(benchmark::State& state) {
  std::array<CurveSlot, 17> slots = RedrawSlots();
  std::array<EqCurve, 17> curves{};
  std::array<float, aec::EqCurvePoints> sum{};
  for (auto _ : state) {
    for (std::size_t s = 0; s < slots.size(); ++s) {
      ComputeEqCurve(curves[s], slots[s].type, slots[s].frequency, slots[s].gain, slots[s].q);
    }
    sum.fill(0.0f);
    for (const EqCurve& curve : curves) {
      for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += curve[i];
    }
    benchmark::DoNotOptimize(sum.data());
    benchmark::ClobberMemory();
    slots[3].gain = -slots[3].gain;  // a drag step changes one band
  }
}

BENCHMARK(BM_Peaking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LowShelf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HighPassDesign5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LowPassDesign9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedraw17)->Unit(benchmark::kMicrosecond);

}  // namespace
