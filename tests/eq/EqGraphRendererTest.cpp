// The graph on screen, without a display: grid image, curve pixels, markers,
// readout, axis labels and the main window's page switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "EqGraphRenderer.h"
#include "MainFrm.h"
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

class GraphPanelTest : public testing::Test {
 protected:
  GraphPanelTest() {
    outer_.resize(1133, 366);
    auto* inner = new QWidget(&outer_);
    inner->setGeometry(40, 13, W, H);
    auto* image = new QWidget(inner);
    image->setGeometry(0, 0, W, H);
    EqGraphWidgets widgets;
    widgets.outer = &outer_;
    widgets.inner = inner;
    widgets.image = image;
    for (int m = 0; m < MarkerCount; ++m) {
      auto* marker = new QWidget(inner);
      marker->resize(MarkerSize(m), MarkerSize(m));
      marker->hide();
      widgets.markers[static_cast<std::size_t>(m)] = marker;
    }
    widgets.readout = readout_ = new QLabel(inner);
    widgets.passLabel = new QLabel(QStringLiteral("EQ PASS"), inner);
    image_ = image;
    markers_ = widgets.markers;
    panel_ = std::make_unique<EqGraphPanel>(widgets, [this](const QImage&) { ++shown_; });
    panel_->DrawEqBackground(0);
  }

  QWidget outer_;
  QWidget* image_ = nullptr;
  QLabel* readout_ = nullptr;
  std::array<QWidget*, MarkerCount> markers_{};
  std::unique_ptr<EqGraphPanel> panel_;
  int shown_ = 0;
};

TEST_F(GraphPanelTest, PeakIsDrawnInTheCurveColourAtItsPoint) {
  ParamImageTable image = FlatImage();
  SetBand(image, ChannelMusic, 3, 0, 204, 150);  // 1000 Hz, +6 dB, Q 1.00
  ASSERT_TRUE(panel_->RedrawEqGraph(image, 20, ChannelMusic));
  const QImage& picture = panel_->Image();
  ASSERT_EQ(picture.size(), QSize(W, H));
  EXPECT_EQ(panel_->LastPoints()[273], (GraphPoint{637, 49}));
  EXPECT_TRUE(Near(picture.pixel(637, 49), CurveColourInputs));
  EXPECT_FALSE(Near(picture.pixel(637, 70), CurveColourInputs));
  // Far from the peak the curve lies on the 0 dB line, and it passes
  // through every point.
  EXPECT_TRUE(Near(picture.pixel(150, 99), CurveColourInputs));
  for (std::size_t j : {20u, 100u, 200u, 250u, 300u, 430u}) {
    const GraphPoint p = panel_->LastPoints()[j];
    EXPECT_TRUE(Near(picture.pixel(p.x, p.y), CurveColourInputs)) << j;
  }
  // Above the curve there is grid, not curve.
  EXPECT_EQ(picture.pixel(150, 60), panel_->Background().pixel(150, 60));

  panel_->SetCurveColour(CurveColourOutputs);
  ASSERT_TRUE(panel_->RedrawEqGraph(image, 20, ChannelMusic));
  EXPECT_TRUE(Near(panel_->Image().pixel(637, 49), CurveColourOutputs));
}

TEST_F(GraphPanelTest, GridIsDrawnOncePerSize) {
  EXPECT_EQ(panel_->BackgroundBuilds(), 1);
  const QImage& grid = panel_->Background();
  EXPECT_EQ(grid.pixel(10, 0), GridMajor.rgb());      // +12 dB
  EXPECT_EQ(grid.pixel(10, 99), GridMajor.rgb());     // 0 dB
  EXPECT_EQ(grid.pixel(10, H - 1), GridMajor.rgb());  // -24 dB
  EXPECT_EQ(grid.pixel(10, 25), GridMedium.rgb());    // +9 dB
  EXPECT_EQ(grid.pixel(10, 90), GridMinor.rgb());     // +1 dB
  EXPECT_EQ(grid.pixel(638, 150), GridMajor.rgb());   // 1 kHz
  EXPECT_EQ(grid.pixel(96, 150), GridMedium.rgb());   // 20 Hz
  EXPECT_EQ(grid.pixel(500, 150), qRgb(0, 0, 0));

  const ParamImageTable image = FlatImage();
  for (int i = 0; i < 3; ++i) panel_->RedrawEqGraph(image, i == 0 ? 20 : i, ChannelMain);
  EXPECT_EQ(panel_->BackgroundBuilds(), 1);

  image_->resize(600, 200);
  panel_->ImageResized();
  EXPECT_EQ(panel_->BackgroundBuilds(), 2);
  EXPECT_EQ(panel_->Background().size(), QSize(600, 200));
  ASSERT_TRUE(panel_->RedrawEqGraph(image, 20, ChannelMain));
  EXPECT_EQ(panel_->Image().size(), QSize(600, 200));
  EXPECT_EQ(panel_->BackgroundBuilds(), 2);
  EXPECT_EQ(panel_->LastPoints()[462].x, 600);
}

TEST_F(GraphPanelTest, FullRedrawShowsTheChannelsMarkers) {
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
    ASSERT_TRUE(panel_->RedrawEqGraph(image, 20, c.channel));
    for (int m = 0; m < 15; ++m) EXPECT_EQ(!markers_[m]->isHidden(), m < c.bands) << m;
    EXPECT_EQ(!markers_[HighPassMarker]->isHidden(), c.hpf) << c.channel;
    EXPECT_EQ(!markers_[LowPassMarker]->isHidden(), c.lpf) << c.channel;
  }
}

TEST_F(GraphPanelTest, MarkersAndReadoutFollowTheirSlots) {
  ParamImageTable image = FlatImage();
  SetBand(image, ChannelEcho, 1, 0, 204, 105, 22);  // 1000 Hz, -3 dB, Q 1.40
  ASSERT_TRUE(panel_->RedrawEqGraph(image, 20, ChannelEcho));
  // Band marker: centred on 1000 Hz / -3 dB; off high-pass at 19 Hz on 0 dB;
  // off low-pass at 20600 Hz.
  const GraphAxis axis{W, H};
  EXPECT_EQ(markers_[1]->pos(), QPoint(631, std::lround(axis.GainToGraphY(-3) - 7)));
  EXPECT_EQ(markers_[HighPassMarker]->pos(), QPoint(std::lround(axis.FreqToGraphX(19) - 12),
                                                    std::lround(axis.GainToGraphY(0) - 12)));
  EXPECT_EQ(markers_[LowPassMarker]->x(), std::lround(axis.FreqToGraphX(20600) - 12));

  ASSERT_TRUE(panel_->RedrawEqGraph(image, 1, ChannelEcho));
  EXPECT_EQ(readout_->text(), QStringLiteral("-3.0dB\nQ:1.40\n1000.00Hz"));
  EXPECT_EQ(readout_->y() + readout_->height() + 1, markers_[1]->y());  // above the cut

  ASSERT_TRUE(panel_->RedrawEqGraph(image, 0, ChannelEcho));
  EXPECT_EQ(readout_->y(), markers_[0]->y() + markers_[0]->height());  // below 0 dB

  ASSERT_TRUE(panel_->RedrawEqGraph(image, 4, ChannelEcho));
  EXPECT_EQ(readout_->text(), QStringLiteral("OFF"));
  EXPECT_EQ(readout_->y(), markers_[LowPassMarker]->y() + 24 - 5);

  // While a marker is dragged the markers stay put.
  image.Set(ChannelEcho, EqFieldIndex(ChannelEcho, 1, EqFieldGain), 150);
  const QPoint before = markers_[1]->pos();
  ASSERT_TRUE(panel_->RedrawEqGraph(image, 1, ChannelEcho, false, true));
  EXPECT_EQ(markers_[1]->pos(), before);
  EXPECT_FLOAT_EQ(panel_->Slots().Slot(1).gain, 6.0f);
}

TEST_F(GraphPanelTest, OneBandRedrawRecomputesOnlyThatSlot) {
  ParamImageTable image = FlatImage();
  ASSERT_TRUE(panel_->RedrawEqGraph(image, 20, ChannelMain));
  SetBand(image, ChannelMain, 2, 0, 204, 150);
  SetBand(image, ChannelMain, 4, 0, 250, 60);
  ASSERT_TRUE(panel_->RedrawEqGraph(image, 2, ChannelMain));
  const EqCurveSlots& curveSlots = panel_->Slots();
  EXPECT_NEAR(curveSlots.Slot(2).curve[273], 6.0f, 0.01f);
  EXPECT_FLOAT_EQ(curveSlots.Slot(4).gain, 0.0f);
  for (float v : curveSlots.Slot(4).curve) ASSERT_FLOAT_EQ(v, 0.0f);
  EXPECT_EQ(panel_->LastPoints()[273].y, 49);
}

TEST_F(GraphPanelTest, RefusedRedrawsChangeNothing) {
  const ParamImageTable image = FlatImage();
  ASSERT_TRUE(panel_->RedrawEqGraph(image, 20, ChannelMusic));
  const int shown = shown_;
  const QImage before = panel_->Image();
  EXPECT_FALSE(panel_->RedrawEqGraph(image, 20, ChannelMain, true));  // refreshing
  EXPECT_FALSE(panel_->RedrawEqGraph(image, 21, ChannelMain));
  EXPECT_FALSE(panel_->RedrawEqGraph(image, -1, ChannelMain));
  EXPECT_FALSE(panel_->RedrawEqGraph(image, 20, ChannelSystem));
  EXPECT_EQ(shown_, shown);
  EXPECT_EQ(panel_->Image(), before);
  EXPECT_FALSE(markers_[9]->isHidden());  // still the music channel's markers
  // Slots the channel does not use draw but show no readout.
  readout_->setText(QStringLiteral("x"));
  for (int band : {10, 16, 17, 19}) EXPECT_TRUE(panel_->RedrawEqGraph(image, band, ChannelMusic));
  EXPECT_EQ(readout_->text(), QStringLiteral("x"));
}

TEST_F(GraphPanelTest, AxisLabels) {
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
}

// Writes the window's music page with a shaped EQ to AEC_GRAPH_PNG, to look at.
TEST(GraphWindow, PageSwitchDrawsThePagesChannelInItsColours) {
  TForm1 window;
  window.BindControls();
  ParamImageTable& image = window.Params().ParamImage;
  image = FlatImage();
  SetBand(image, ChannelMusic, 1, 1, 90, 150);       // low shelf +6 dB
  SetBand(image, ChannelMusic, 4, 0, 204, 100, 30);  // -4 dB notch at 1 kHz
  SetBand(image, ChannelMusic, 8, 2, 310, 140);      // high shelf +4 dB
  SetBand(image, ChannelMicA, 2, 0, 204, 150);
  image.Set(ChannelMicA, 0, 60);  // high-pass on at 61.3 Hz
  window.ShowPage(0);
  const EqGraphPanel& graph = window.Graph();
  const QImage& picture = graph.Image();
  const GraphPoint peak = graph.LastPoints()[10];
  EXPECT_TRUE(Near(picture.pixel(peak.x, peak.y), CurveColourInputs));
  if (const char* path = std::getenv("AEC_GRAPH_PNG"))
    window.grab().save(QString::fromLocal8Bit(path));

  window.Params().MicBSelected = 1;
  window.ShowPage(1);
  const GraphPoint p = graph.LastPoints()[300];
  EXPECT_TRUE(Near(graph.Image().pixel(p.x, p.y), MicGroupBColour));
  auto* readout = window.findChild<QLabel*>(QStringLiteral("EQlabel"));
  EXPECT_EQ(readout->palette().color(QPalette::WindowText), MicGroupBColour);

  window.ShowPage(3);
  const GraphPoint q = graph.LastPoints()[300];
  EXPECT_TRUE(Near(graph.Image().pixel(q.x, q.y), CurveColourOutputs));
  EXPECT_EQ(readout->palette().color(QPalette::WindowText), ReadoutColourNormal);
  EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("HPF"))->isHidden());
  EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("EP6"))->isHidden());
}

TEST(GraphWindow, ResizeRebuildsTheGridForTheNewSize) {
  TForm1 window;
  window.BindControls();
  window.Params().ParamImage = FlatImage();
  window.ShowPage(3);
  auto* picture = window.findChild<QWidget*>(QStringLiteral("Image1"));
  const QSize before = picture->size();
  const int builds = window.Graph().BackgroundBuilds();
  window.resize(TForm1::ClientWidth + 200, TForm1::ClientHeight + 100);
  QResizeEvent grown(window.size(), QSize(TForm1::ClientWidth, TForm1::ClientHeight));
  QApplication::sendEvent(&window, &grown);
  EXPECT_EQ(picture->size(), before + QSize(200, 100));
  EXPECT_EQ(window.Graph().Image().size(), picture->size());
  EXPECT_EQ(window.Graph().BackgroundBuilds(), builds + 1);
  EXPECT_EQ(window.Graph().LastPoints()[462].x, picture->width());
}

}  // namespace
}  // namespace aec
