// The graph widget without a display: grid and curve pixels at the device
// pixel ratio, when the grid is rebuilt, markers, readout, axis labels and
// the main window's page switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>

#include "EqGraphView.h"
#include "MainWindow.h"
#include "Scales.h"

namespace aec {
namespace {

constexpr int W = 1078;
constexpr int H = 297;

bool Near(QRgb pixel, const QColor& colour, int tolerance = 24) {
  return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
         std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
         std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

void SetBand(ParamImageTable& image, int channel, int band, int type, int freq, int gain,
             int q = 16) {
  image.Set(channel, EqFieldIndex(channel, band, EqFieldType), type);
  image.Set(channel, EqFieldIndex(channel, band, EqFieldFreq), freq);
  image.Set(channel, EqFieldIndex(channel, band, EqFieldGain), gain);
  image.Set(channel, EqFieldIndex(channel, band, EqFieldQ), q);
  image.Set(channel, EqFieldIndex(channel, band, EqFieldQAlt), 10);
}

// Every band of every channel flat at 0 dB, filters off.
ParamImageTable FlatImage() {
  ParamImageTable image;
  for (int channel = 0; channel < EqChannelCount; ++channel) {
    const int bands = channel == ChannelReverb ? 1 : EqBandCount[channel];
    for (int b = 0; b < bands; ++b) SetBand(image, channel, b, 0, 204, GainIndexZeroDb);
  }
  image.Set(ChannelEcho, 5, LowPassFreqOffValue);
  return image;
}

// Reads the picture at logical pixel (x, y), whatever its device pixel ratio:
// the device pixel in the middle of the logical one.
QRgb At(const QImage& picture, int x, int y) {
  const qreal r = picture.devicePixelRatio();
  return picture.pixel(static_cast<int>(x * r + r / 2), static_cast<int>(y * r + r / 2));
}

class GraphViewTest : public testing::Test {
 protected:
  GraphViewTest() {
    outer_.resize(1133, 366);
    auto* inner = new QWidget(&outer_);
    inner->setGeometry(40, 13, W, H);
    view_ = new EqGraphView(&outer_, inner,
                            [](QWidget* parent, int, int) { return new QWidget(parent); });
    readout_ = view_->Readout();
  }
  QWidget* Marker(int m) const { return view_->Marker(m); }

  QWidget outer_;
  EqGraphView* view_ = nullptr;
  QLabel* readout_ = nullptr;
};

TEST_F(GraphViewTest, PeakIsDrawnInTheCurveColourAtItsPoint) {
  ParamImageTable image = FlatImage();
  SetBand(image, ChannelMusic, 3, 0, 204, 150);  // 1000 Hz, +6 dB, Q 1.00
  ASSERT_TRUE(view_->RedrawEqGraph(image, FullRedrawBand, ChannelMusic));
  const QImage picture = view_->RenderGraph();
  ASSERT_EQ(picture.deviceIndependentSize(), QSizeF(W, H));
  EXPECT_EQ(view_->LastPoints()[273], (GraphPoint{637, 49}));
  EXPECT_TRUE(Near(At(picture, 637, 49), CurveColourInputs));
  EXPECT_FALSE(Near(At(picture, 637, 70), CurveColourInputs));
  // Far from the peak the curve lies on the 0 dB line, and it passes
  // through every point.
  EXPECT_TRUE(Near(At(picture, 150, 99), CurveColourInputs));
  for (std::size_t j : {20u, 100u, 200u, 250u, 300u, 430u}) {
    const GraphPoint p = view_->LastPoints()[j];
    EXPECT_TRUE(Near(At(picture, p.x, p.y), CurveColourInputs)) << j;
  }
  // Above the curve there is grid, not curve.
  EXPECT_EQ(At(picture, 150, 60), At(view_->Grid().toImage(), 150, 60));

  // A new colour applies from the next redraw on.
  view_->SetCurveColour(CurveColourOutputs);
  EXPECT_TRUE(Near(At(view_->RenderGraph(), 637, 49), CurveColourInputs));
  ASSERT_TRUE(view_->RedrawEqGraph(image, FullRedrawBand, ChannelMusic));
  EXPECT_TRUE(Near(At(view_->RenderGraph(), 637, 49), CurveColourOutputs));
}

TEST_F(GraphViewTest, GridLines) {
  const QImage grid = view_->RenderGraph();         // no curve drawn yet
  EXPECT_EQ(At(grid, 10, 0), GridMajor.rgb());      // +12 dB
  EXPECT_EQ(At(grid, 10, 99), GridMajor.rgb());     // 0 dB
  EXPECT_EQ(At(grid, 10, H - 1), GridMajor.rgb());  // -24 dB
  EXPECT_EQ(At(grid, 10, 25), GridMedium.rgb());    // +9 dB
  EXPECT_EQ(At(grid, 10, 90), GridMinor.rgb());     // +1 dB
  EXPECT_EQ(At(grid, 638, 150), GridMajor.rgb());   // 1 kHz
  EXPECT_EQ(At(grid, 96, 150), GridMedium.rgb());   // 20 Hz
  EXPECT_EQ(At(grid, 500, 150), qRgb(0, 0, 0));
}

// The grid is drawn at the widget's device pixel ratio: one logical line is
// ratio device pixels thick, with nothing drawn beside it. The test suite
// runs a second time with QT_SCALE_FACTOR=2 to check a ratio of 2.
TEST_F(GraphViewTest, CachedGridCarriesTheDevicePixelRatio) {
  const qreal ratio = view_->devicePixelRatioF();
  EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
  view_->RenderGraph();
  const QPixmap& grid = view_->Grid();
  EXPECT_EQ(grid.devicePixelRatio(), ratio);
  EXPECT_EQ(grid.size(), (QSizeF(W, H) * ratio).toSize());
  const QImage pixels = grid.toImage();
  const int r = static_cast<int>(ratio);
  for (int y = 0; y < r; ++y) EXPECT_EQ(pixels.pixel(20, y), GridMajor.rgb()) << y;  // +12 dB
  EXPECT_EQ(pixels.pixel(20, r), qRgb(0, 0, 0));
}

TEST_F(GraphViewTest, GridIsRebuiltOnResizeNotOnRedraw) {
  EXPECT_EQ(view_->GridBuilds(), 0);  // nothing painted yet
  const ParamImageTable image = FlatImage();
  for (int band : {FullRedrawBand, 1, 2}) view_->RedrawEqGraph(image, band, ChannelMain);
  view_->RenderGraph();
  EXPECT_EQ(view_->GridBuilds(), 1);
  for (int band : {FullRedrawBand, 3, 4}) {
    view_->RedrawEqGraph(image, band, ChannelMain);
    view_->RenderGraph();
  }
  EXPECT_EQ(view_->GridBuilds(), 1);

  view_->resize(600, 200);
  ASSERT_TRUE(view_->RedrawEqGraph(image, FullRedrawBand, ChannelMain));
  EXPECT_EQ(view_->LastPoints()[462].x, 600);
  EXPECT_EQ(view_->RenderGraph().deviceIndependentSize(), QSizeF(600, 200));
  EXPECT_EQ(view_->GridBuilds(), 2);
  EXPECT_EQ(view_->Grid().deviceIndependentSize(), QSizeF(600, 200));
}

// On screen: paintEvent draws from the cached grid, and a redraw asks for a
// paint instead of drawing.
TEST_F(GraphViewTest, ShownGraphPaintsFromTheCache) {
  outer_.show();
  QCoreApplication::processEvents();
  const ParamImageTable image = FlatImage();
  ASSERT_TRUE(view_->RedrawEqGraph(image, FullRedrawBand, ChannelMusic));
  view_->repaint();
  const int builds = view_->GridBuilds();
  EXPECT_GE(builds, 1);
  for (int band = 0; band < 5; ++band) {
    view_->RedrawEqGraph(image, band, ChannelMusic);
    view_->repaint();
  }
  EXPECT_EQ(view_->GridBuilds(), builds);
  const QImage shown = view_->grab().toImage();
  const GraphPoint p = view_->LastPoints()[100];
  EXPECT_TRUE(Near(At(shown, p.x, p.y), CurveColourInputs));
}

// Records the areas the graph paints.
class PaintLog : public QObject {
 public:
  std::vector<QRect> areas;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) areas.push_back(static_cast<QPaintEvent*>(event)->rect());
    return false;
  }
};

// A drag step paints only the stretch of the graph where the curve moved,
// and a redraw that moves nothing paints nothing.
TEST_F(GraphViewTest, DragStepPaintsOnlyWhereTheCurveMoved) {
  PaintLog log;
  view_->installEventFilter(&log);
  outer_.show();
  QCoreApplication::processEvents();
  ParamImageTable image = FlatImage();
  for (int b = 0; b < 10; ++b) SetBand(image, ChannelMusic, b, b % 3, 30 + 35 * b, 100 + 6 * b);
  constexpr int Band = 5;  // a narrow peak at 1 kHz, dragged up step by step
  SetBand(image, ChannelMusic, Band, 0, 204, 129, 60);
  ASSERT_TRUE(view_->RedrawEqGraph(image, FullRedrawBand, ChannelMusic));
  ASSERT_TRUE(view_->RedrawEqGraph(image, Band, ChannelMusic));  // the readout comes to the band
  QCoreApplication::processEvents();
  log.areas.clear();
  for (int gain = 130; gain < 134; ++gain) {
    SetBand(image, ChannelMusic, Band, 0, 204, gain, 60);
    ASSERT_TRUE(view_->RedrawEqGraph(image, Band, ChannelMusic, false, true));
    QCoreApplication::processEvents();
  }
  ASSERT_EQ(log.areas.size(), 4u);
  for (const QRect& area : log.areas) {
    EXPECT_TRUE(area.contains(638, 50)) << area.x() << " " << area.width();
    EXPECT_LT(area.width(), W / 2) << area.x() << " " << area.width();
  }
  ASSERT_TRUE(view_->RedrawEqGraph(image, Band, ChannelMusic, false, true));  // nothing moved
  QCoreApplication::processEvents();
  EXPECT_EQ(log.areas.size(), 4u);
}

// Painting the areas a drag asks for, one after the other, leaves the
// picture a whole paint gives.
TEST_F(GraphViewTest, PaintingChangedAreasAddsUpToTheWholeGraph) {
  PaintLog log;
  view_->installEventFilter(&log);
  outer_.show();
  QCoreApplication::processEvents();
  const qreal r = view_->devicePixelRatioF();
  const auto blank = [&] {
    QImage picture((QSizeF(W, H) * r).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(r);
    return picture;
  };
  ParamImageTable image = FlatImage();
  for (int b = 0; b < 10; ++b) SetBand(image, ChannelMusic, b, b % 3, 30 + 35 * b, 100 + 6 * b);
  ASSERT_TRUE(view_->RedrawEqGraph(image, FullRedrawBand, ChannelMusic));
  QImage screen = blank();
  view_->render(&screen);
  QCoreApplication::processEvents();
  for (int step = 0; step < 12; ++step) {
    const int band = step % 3 == 0 ? 2 : 6;
    SetBand(image, ChannelMusic, band, 0, 100 + 25 * band + 2 * step, 110 + 3 * step, 20 + step);
    ASSERT_TRUE(view_->RedrawEqGraph(image, band, ChannelMusic, false, true));
    log.areas.clear();
    QCoreApplication::processEvents();
    for (const QRect& area : log.areas) view_->render(&screen, area.topLeft(), QRegion(area));
  }
  QImage whole = blank();
  view_->render(&whole);
  EXPECT_EQ(screen, whole);
}

TEST_F(GraphViewTest, FullRedrawShowsTheChannelsMarkers) {
  const struct {
    int channel;
    int bands;
    bool hpf;
    bool lpf;
  } cases[] = {{ChannelMusic, 10, false, false}, {ChannelMicA, 15, true, false},
               {ChannelEcho, 3, true, true},     {ChannelSub, 3, true, true},
               {ChannelMain, 5, true, false},    {ChannelCenter, 5, true, false},
               {ChannelSurround, 5, true, false}};
  const ParamImageTable image = FlatImage();
  for (const auto& c : cases) {
    ASSERT_TRUE(view_->RedrawEqGraph(image, FullRedrawBand, c.channel));
    for (int m = 0; m < 15; ++m) EXPECT_EQ(!Marker(m)->isHidden(), m < c.bands) << m;
    EXPECT_EQ(!Marker(HighPassMarker)->isHidden(), c.hpf) << c.channel;
    EXPECT_EQ(!Marker(LowPassMarker)->isHidden(), c.lpf) << c.channel;
  }
}

TEST_F(GraphViewTest, MarkersAndReadoutFollowTheirSlots) {
  ParamImageTable image = FlatImage();
  SetBand(image, ChannelEcho, 1, 0, 204, 105, 22);  // 1000 Hz, -3 dB, Q 1.40
  ASSERT_TRUE(view_->RedrawEqGraph(image, FullRedrawBand, ChannelEcho));
  // Band marker: centred on 1000 Hz / -3 dB; off high-pass at 19 Hz on 0 dB;
  // off low-pass at 20600 Hz.
  const GraphAxis axis{W, H};
  EXPECT_EQ(Marker(1)->pos(), QPoint(631, std::lround(axis.GainToGraphY(-3) - 7)));
  EXPECT_EQ(Marker(HighPassMarker)->pos(), QPoint(std::lround(axis.FreqToGraphX(19) - 12),
                                                  std::lround(axis.GainToGraphY(0) - 12)));
  EXPECT_EQ(Marker(LowPassMarker)->x(), std::lround(axis.FreqToGraphX(20600) - 12));

  ASSERT_TRUE(view_->RedrawEqGraph(image, 1, ChannelEcho));
  EXPECT_EQ(readout_->text(), QStringLiteral("-3.0dB\nQ:1.40\n1000.00Hz"));
  EXPECT_EQ(readout_->y() + readout_->height() + 1, Marker(1)->y());  // above the cut

  ASSERT_TRUE(view_->RedrawEqGraph(image, 0, ChannelEcho));
  EXPECT_EQ(readout_->y(), Marker(0)->y() + Marker(0)->height());  // below 0 dB

  ASSERT_TRUE(view_->RedrawEqGraph(image, 4, ChannelEcho));
  EXPECT_EQ(readout_->text(), QStringLiteral("OFF"));
  EXPECT_EQ(readout_->y(), Marker(LowPassMarker)->y() + 24 - 5);

  // While a marker is dragged the markers stay put.
  image.Set(ChannelEcho, EqFieldIndex(ChannelEcho, 1, EqFieldGain), 150);
  const QPoint before = Marker(1)->pos();
  ASSERT_TRUE(view_->RedrawEqGraph(image, 1, ChannelEcho, false, true));
  EXPECT_EQ(Marker(1)->pos(), before);
  EXPECT_FLOAT_EQ(view_->Slots().Slot(1).gain, 6.0f);
}

// A marker whose value lies at a limit of the graph (+12 dB, -24 dB, the
// lowest or highest frequency) is shown whole inside the image, at the graph's
// size and at a small one; its place still centres it on its value.
TEST_F(GraphViewTest, MarkersAtTheGraphsLimitsLieWhollyInsideIt) {
  const struct {
    const char* what;
    int freq;  // band 1 of the subwoofer
    int gain;
    int highPass;  // 0: off at 19 Hz, 362: 20600 Hz
    int lowPass;   // 0: 19.7 Hz, 361: 20600 Hz
  } cases[] = {
      {"top left", 0, GainIndexMax, 0, 0},
      {"top right", 361, GainIndexMax, 362, 361},
      {"bottom left", 0, 0, 0, 0},
      {"bottom right", 361, 0, 362, 361},
  };
  for (const QSize size : {QSize(W, H), QSize(400, 120)}) {
    view_->resize(size);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " at " << size.width() << "x" << size.height());
      ParamImageTable image = FlatImage();
      SetBand(image, ChannelSub, 0, 0, c.freq, c.gain);
      image.Set(ChannelSub, 10, c.highPass);
      image.Set(ChannelSub, 16, c.lowPass);
      ASSERT_TRUE(view_->RedrawEqGraph(image, FullRedrawBand, ChannelSub));
      for (const int m : {0, HighPassMarker, LowPassMarker}) {
        const QWidget* marker = Marker(m);
        EXPECT_TRUE(view_->rect().contains(marker->geometry()))
            << marker->objectName().toStdString() << " at " << marker->x() << "," << marker->y();
        const int slot = m == 0 ? 0 : m - 12;  // the subwoofer's filters are slots 3 and 4
        const GraphPoint place = MarkerTopLeft(view_->Slots().Slot(slot), marker->height(),
                                               GraphAxis{size.width(), size.height()});
        EXPECT_EQ(view_->MarkerPlace(m), place) << marker->objectName().toStdString();
      }
    }
  }
}

TEST_F(GraphViewTest, OneBandRedrawRecomputesOnlyThatSlot) {
  ParamImageTable image = FlatImage();
  ASSERT_TRUE(view_->RedrawEqGraph(image, FullRedrawBand, ChannelMain));
  SetBand(image, ChannelMain, 2, 0, 204, 150);
  SetBand(image, ChannelMain, 4, 0, 250, 60);
  ASSERT_TRUE(view_->RedrawEqGraph(image, 2, ChannelMain));
  const EqCurveSlots& curveSlots = view_->Slots();
  EXPECT_NEAR(curveSlots.Slot(2).curve[273], 6.0f, 0.01f);
  EXPECT_FLOAT_EQ(curveSlots.Slot(4).gain, 0.0f);
  for (float v : curveSlots.Slot(4).curve) ASSERT_FLOAT_EQ(v, 0.0f);
  EXPECT_EQ(view_->LastPoints()[273].y, 49);
}

TEST_F(GraphViewTest, RefusedRedrawsChangeNothing) {
  const ParamImageTable image = FlatImage();
  ASSERT_TRUE(view_->RedrawEqGraph(image, FullRedrawBand, ChannelMusic));
  const GraphCurvePoints points = view_->LastPoints();
  const QImage before = view_->RenderGraph();
  ParamImageTable shaped = FlatImage();
  SetBand(shaped, ChannelMain, 0, 0, 204, 150);
  EXPECT_FALSE(view_->RedrawEqGraph(shaped, FullRedrawBand, ChannelMain, true));  // refreshing
  EXPECT_FALSE(view_->RedrawEqGraph(shaped, FullRedrawBand + 1, ChannelMain));
  EXPECT_FALSE(view_->RedrawEqGraph(shaped, -1, ChannelMain));
  EXPECT_FALSE(view_->RedrawEqGraph(shaped, FullRedrawBand, ChannelSystem));
  EXPECT_EQ(view_->LastPoints(), points);
  EXPECT_EQ(view_->RenderGraph(), before);
  EXPECT_FALSE(Marker(9)->isHidden());  // still the music channel's markers
  // Slots the channel does not use draw but show no readout.
  readout_->setText(QStringLiteral("x"));
  for (int band : {10, 16, 17, 19}) EXPECT_TRUE(view_->RedrawEqGraph(image, band, ChannelMusic));
  EXPECT_EQ(readout_->text(), QStringLiteral("x"));
}

TEST_F(GraphViewTest, NamedPartsAndAxisLabels) {
  EXPECT_EQ(view_->objectName(), QStringLiteral("Image1"));
  EXPECT_EQ(readout_->objectName(), QStringLiteral("EQlabel"));
  auto* pass = view_->findChild<QLabel*>(QStringLiteral("EQPassLabel"));
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->text(), QStringLiteral("EQ PASS"));
  EXPECT_TRUE(pass->isHidden());
  view_->ShowEqPass(true);
  EXPECT_FALSE(pass->isHidden());
  const char* markers[] = {"EP1", "EP15", "HPF", "LPF"};
  const int tags[] = {0, 14, HighPassMarker, LowPassMarker};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Marker(tags[i])->objectName(), QString::fromLatin1(markers[i]));
    EXPECT_EQ(Marker(tags[i])->size(), QSize(MarkerSize(tags[i]), MarkerSize(tags[i])));
  }

  const struct {
    const char* name;
    const char* text;
  } labels[] = {{"EQLabelY0", "-24dB"}, {"EQLabelY4", "0dB"},   {"EQLabelY6", "12dB"},
                {"EQLabelX11", "20Hz"}, {"EQLabelX16", "1KHz"}, {"EQLabelX20", "20KHz"}};
  for (const auto& l : labels) {
    auto* label = outer_.findChild<QLabel*>(QString::fromLatin1(l.name));
    ASSERT_NE(label, nullptr) << l.name;
    EXPECT_EQ(label->text(), QString::fromLatin1(l.text));
  }
  auto* zero = outer_.findChild<QLabel*>(QStringLiteral("EQLabelY4"));
  EXPECT_EQ(zero->x() + zero->width(), 40 - 2);
  EXPECT_EQ(zero->y(), 99 + 13 - zero->height() / 2);
  auto* kilo = outer_.findChild<QLabel*>(QStringLiteral("EQLabelX16"));
  EXPECT_EQ(kilo->x(), 638 + 40 - kilo->width() / 2);
  EXPECT_EQ(kilo->y(), 13 + H);
  // They follow the graph's size.
  view_->resize(600, 200);
  view_->RedrawEqGraph(FlatImage(), FullRedrawBand, ChannelMusic);
  EXPECT_EQ(kilo->y(), 13 + 200);
  EXPECT_EQ(zero->y(), 66 + 13 - zero->height() / 2);  // nearest(12 / 36 x 199)
}

// Writes the window's music page with a shaped EQ to AEC_GRAPH_PNG, to look at.
TEST(GraphWindow, PageSwitchDrawsThePagesChannelInItsColours) {
  MainWindow window;
  window.BindControls();
  ParamImageTable& image = window.Params().ParamImage;
  image = FlatImage();
  SetBand(image, ChannelMusic, 1, 1, 90, 150);       // low shelf +6 dB
  SetBand(image, ChannelMusic, 4, 0, 204, 100, 30);  // -4 dB notch at 1 kHz
  SetBand(image, ChannelMusic, 8, 2, 310, 140);      // high shelf +4 dB
  SetBand(image, ChannelMicA, 2, 0, 204, 150);
  image.Set(ChannelMicA, 0, 60);  // high-pass on at 61.3 Hz
  window.ShowPage(0);
  EqGraphView& graph = window.Graph();
  const GraphPoint peak = graph.LastPoints()[10];
  EXPECT_TRUE(Near(At(graph.RenderGraph(), peak.x, peak.y), CurveColourInputs));
  if (const char* path = std::getenv("AEC_GRAPH_PNG"))
    window.grab().save(QString::fromLocal8Bit(path));

  window.Params().MicBSelected = 1;
  window.ShowPage(1);
  const GraphPoint p = graph.LastPoints()[300];
  EXPECT_TRUE(Near(At(graph.RenderGraph(), p.x, p.y), MicGroupBColour));
  auto* readout = window.findChild<QLabel*>(QStringLiteral("EQlabel"));
  EXPECT_EQ(readout->palette().color(QPalette::WindowText), MicGroupBColour);

  window.ShowPage(3);
  const GraphPoint q = graph.LastPoints()[300];
  EXPECT_TRUE(Near(At(graph.RenderGraph(), q.x, q.y), CurveColourOutputs));
  EXPECT_EQ(readout->palette().color(QPalette::WindowText), ReadoutColourNormal);
  EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("HPF"))->isHidden());
  EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("EP6"))->isHidden());
}

TEST(GraphWindow, ResizeRebuildsTheGridForTheNewSize) {
  MainWindow window;
  window.BindControls();
  window.Params().ParamImage = FlatImage();
  window.ShowPage(3);
  auto* picture = window.findChild<QWidget*>(QStringLiteral("Image1"));
  ASSERT_EQ(picture, &window.Graph());
  const QSize before = picture->size();
  window.Graph().RenderGraph();
  const int builds = window.Graph().GridBuilds();
  window.resize(MainWindow::ClientWidth + 200, MainWindow::ClientHeight + 100);
  QResizeEvent grown(window.size(), QSize(MainWindow::ClientWidth, MainWindow::ClientHeight));
  QApplication::sendEvent(&window, &grown);
  EXPECT_EQ(picture->size(), before + QSize(200, 100));
  EXPECT_EQ(window.Graph().RenderGraph().deviceIndependentSize(), QSizeF(picture->size()));
  EXPECT_EQ(window.Graph().GridBuilds(), builds + 1);
  EXPECT_EQ(window.Graph().LastPoints()[462].x, picture->width());
}

}  // namespace
}  // namespace aec
