// Cost of the graph's redraws at the design size (1078 x 297): a full redraw
// of the microphone channel (15 bands and its high-pass: 16 curves loaded,
// computed, summed and painted) and the one-band redraw a drag step makes,
// which must stay far inside the 15 ms pump. The graph is shown and each
// redraw is followed by the paint it asked for (the event loop's paint of
// the changed area: grid copy and curve stroke), so the figures include the
// drawing on screen, not only the model's work.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "BenchEvents.h"
#include "EqGraphView.h"
#include "Scales.h"

namespace {

using namespace aec;

struct Graph {
  QWidget outer;
  aec::bench::PaintCounter counter;
  EqGraphView* view = nullptr;
  ParamImageTable image;

  explicit Graph(int channel) {
    outer.resize(1133, 366);
    auto* inner = new QWidget(&outer);
    inner->setGeometry(40, 13, 1078, 297);
    view = new EqGraphView(&outer, inner,
                           [](QWidget* parent, int, int) { return new QWidget(parent); });
    view->installEventFilter(&counter);
    outer.show();
    QCoreApplication::processEvents();  // exposed: updates are painted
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

  // The paint the redraw asked for, as the event loop delivers it.
  static void Paint() { QCoreApplication::processEvents(); }

  // One paint per redraw, and the grid drawn once, on the first paint.
  void Report(benchmark::State& state) const {
    state.counters["paints_per_redraw"] =
        static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
    state.counters["grid_builds"] = view->GridBuilds();
  }
};

void BM_GraphFullRedraw(benchmark::State& state) {
  Graph graph(ChannelMicA);
  graph.counter.paints = 0;
  for (auto _ : state) {
    graph.view->RedrawEqGraph(graph.image, FullRedrawBand, ChannelMicA);
    graph.view->update();  // the same curve again: paint it all the same
    Graph::Paint();
  }
  graph.Report(state);
}

// A drag step: one band's gain moves by a step, that slot is recomputed, the
// 16 curves summed and the graph painted again.
void BM_GraphOneBandRedraw(benchmark::State& state) {
  Graph graph(ChannelMicA);
  graph.view->RedrawEqGraph(graph.image, FullRedrawBand, ChannelMicA);
  Graph::Paint();
  graph.counter.paints = 0;
  const int gain = EqFieldIndex(ChannelMicA, 6, EqFieldGain);
  int step = 0;
  for (auto _ : state) {
    graph.image.Set(ChannelMicA, gain, 100 + (step++ % 40));
    graph.view->RedrawEqGraph(graph.image, 6, ChannelMicA, false, true);
    Graph::Paint();
  }
  graph.Report(state);
}

BENCHMARK(BM_GraphFullRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphOneBandRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
