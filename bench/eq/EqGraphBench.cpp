// Cost of the graph's redraws at the design size (1078 x 297): a full redraw
// of the microphone channel (15 bands and its high-pass: 16 curves loaded,
// computed, summed and painted) and the one-band redraw a drag step makes,
// which must stay far inside the 15 ms pump. Both put the picture on screen
// the way the window does (a pixmap from the image).
#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include <benchmark/benchmark.h>

#include "EqGraphRenderer.h"
#include "Scales.h"

namespace {

using namespace aec;

struct Graph {
  QWidget outer;
  std::unique_ptr<EqGraphPanel> panel;
  QPixmap shown;
  ParamImageTable image;

  explicit Graph(int channel) {
    outer.resize(1133, 366);
    auto* inner = new QWidget(&outer);
    inner->setGeometry(40, 13, 1078, 297);
    auto* picture = new QWidget(inner);
    picture->setGeometry(0, 0, 1078, 297);
    EqGraphWidgets widgets{&outer, inner, picture, {}, nullptr, nullptr};
    for (int m = 0; m < MarkerCount; ++m) {
      auto* marker = new QWidget(inner);
      marker->resize(MarkerSize(m), MarkerSize(m));
      widgets.markers[static_cast<std::size_t>(m)] = marker;
    }
    panel = std::make_unique<EqGraphPanel>(
        widgets, [this](const QImage& done) { shown = QPixmap::fromImage(done); });
    panel->DrawEqBackground(0);
    // Every band shaped, so no curve is trivially flat.
    for (int b = 0; b < EqBandCount[static_cast<std::size_t>(channel)]; ++b) {
      image.Set(channel, EqFieldIndex(channel, b, EqFieldType), b % 3);
      image.Set(channel, EqFieldIndex(channel, b, EqFieldFreq), 20 + 22 * b);
      image.Set(channel, EqFieldIndex(channel, b, EqFieldGain), b % 2 ? 150 : 95);
      image.Set(channel, EqFieldIndex(channel, b, EqFieldQ), 16 + b);
      image.Set(channel, EqFieldIndex(channel, b, EqFieldQAlt), 10);
    }
    image.Set(channel, 0, 60);  // the microphone's high-pass
  }
};

void BM_GraphFullRedraw(benchmark::State& state) {
  Graph graph(ChannelMicA);
  for (auto _ : state) {
    graph.panel->RedrawEqGraph(graph.image, FullRedrawBand, ChannelMicA);
    benchmark::DoNotOptimize(graph.shown.cacheKey());
  }
}

// A drag step: one band's gain moves by a step, that slot is recomputed, the
// 16 curves summed and the graph painted again.
void BM_GraphOneBandRedraw(benchmark::State& state) {
  Graph graph(ChannelMicA);
  graph.panel->RedrawEqGraph(graph.image, FullRedrawBand, ChannelMicA);
  const int gain = EqFieldIndex(ChannelMicA, 6, EqFieldGain);
  int step = 0;
  for (auto _ : state) {
    graph.image.Set(ChannelMicA, gain, 100 + (step++ % 40));
    graph.panel->RedrawEqGraph(graph.image, 6, ChannelMicA, false, true);
    benchmark::DoNotOptimize(graph.shown.cacheKey());
  }
}

BENCHMARK(BM_GraphFullRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphOneBandRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
