// The main window against the simulated processor on a pty: a measured curve
// pasted onto the main output page reaches the device as the fitted bands,
// and the graph draws what the device holds.
#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

#include "DeviceLink.h"
#include "EqExchange.h"
#include "MainWindow.h"
#include "QtSerialPort.h"
#include "SimPty.h"

namespace aec::e2e {
namespace {

// Drives the main window with a DeviceLink on a real pty to the in-process simulator. It pastes a
// filter text from the clipboard onto the main output page, then checks two things: that the
// device ends up holding the bands FitToChannel gives, and that the graph's curve and markers
// match those bands. MainPage is the index ShowPage takes for that page.
constexpr int MainPage = 3;
// Generous limits: a slow machine makes the test slower, never red.
constexpr int ConnectTimeoutMs = 60000;
// This is the limit for the pasted bands to reach the device after PasteEq.
constexpr int SettleTimeoutMs = 30000;

const char* const RoomCurve =
    "Preamp: -5.1 dB\n"
    "Filter 1: ON LSC Fc 80 Hz Gain 4.0 dB Q 0.71\n"
    "Filter 2: ON PK Fc 240 Hz Gain -7.5 dB Q 3.1\n"
    "Filter 3: ON PK Fc 1250 Hz Gain 2.5 dB Q 1.4\n"
    "Filter 4: ON PK Fc 4100 Hz Gain -3.0 dB Q 5.0\n"
    "Filter 5: ON HSC Fc 9000 Hz Gain -2.0 dB Q 0.71\n";

// Reads every field of each of the main channel's bands from a block, giving one EqBandFields per
// band.
std::vector<EqBandFields> MainBands(const ChannelBlockTable& block) {
  std::vector<EqBandFields> bands(static_cast<std::size_t>(EqBandCount[ChannelMain]));
  for (std::size_t b = 0; b < bands.size(); ++b) {
    for (int f = 0; f < EqFieldCount; ++f) {
      // The output channels' bands are the same in both sets.
      bands[b][static_cast<std::size_t>(f)] =
          block.Get(ChannelMain, EqFieldIndex(ChannelMain, static_cast<int>(b), f));
    }
  }
  return bands;
}

TEST(EqPasteWindow, PastedCurveReachesTheDeviceAndTheGraphDrawsIt) {
  // randomState puts distinct values in the cells, so bands landing in the wrong place show.
  SimPty device(SimOptions{.faults = {}, .randomState = true});
  std::string error;
  ASSERT_TRUE(device.Start(&error)) << error;
  const QStringList ports{QString::fromStdString(device.SlavePath())};
  MainWindow window;
  QtSerialPort port;
  DeviceLink link(port, window, [ports] { return ports; });
  QStringList messages;
  int questions = 0;
  // Messages are kept so the test can fail on any at the end. Each question is answered yes and
  // counted.
  window.SetMessageAnswerer([&](const QString&, const QString& text) { messages << text; });
  window.SetQuestionAnswerer([&](const QString&, const QString&, QuestionButtons) {
    ++questions;
    return true;
  });
  window.AttachLink(&link);
  QTemporaryDir programDir;
  window.SetProgramDirectory(programDir.path());
  window.show();
  window.StartUp();
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.IsConnected(); }, ConnectTimeoutMs))
      << messages.join(' ').toStdString();

  window.ShowPage(MainPage);
  const std::vector<EqBandFields> before = MainBands(link.Params().ChannelBlock);
  // The expected bands are the library's fit of the curve, starting from the bands held before the
  // paste. They must differ from those bands, or the check after the paste would show nothing.
  const auto fit =
      FitToChannel(std::get<ParsedEqText>(ParseEqText(RoomCurve)), ChannelMain, before);
  const std::vector<EqBandFields> expected = std::get<EqFitReport>(fit).bands;
  ASSERT_NE(expected, before);

  QGuiApplication::clipboard()->setText(QString::fromLatin1(RoomCurve));
  window.PasteEq();
  // The paste asks exactly one question, answered yes above.
  EXPECT_EQ(questions, 1);

  const bool settled = QTest::qWaitFor(
      [&] {
        // The test counts as settled only when no band frames wait and the device's memory holds
        // the expected bands.
        return link.WaitingBandFrames() == 0 && MainBands(device.Snapshot().memory) == expected;
      },
      SettleTimeoutMs);
  ASSERT_TRUE(settled) << "the device holds other bands";
  EXPECT_EQ(MainBands(link.Params().ChannelBlock), expected);

  // The graph's curve is the one the device's bands make.
  ParamImageTable image = link.Params().ParamImage;
  const ChannelBlockTable held = device.Snapshot().memory;
  for (int b = 0; b < EqBandCount[ChannelMain]; ++b) {
    for (int f = 0; f < EqFieldCount; ++f) {
      const int i = EqFieldIndex(ChannelMain, b, f);
      image.Set(ChannelMain, i, held.Get(ChannelMain, i));
    }
  }
  EqCurveSlots curve;
  const LoadedCurveSlots loaded = curve.LoadEqCurveSlots(image, FullRedrawBand, ChannelMain);
  // Slots 0 through lastSlot inclusive are computed before their sum is read.
  for (int i = 0; i <= loaded.lastSlot; ++i) curve.ComputeSlot(i);
  const GraphAxis& axis = window.Graph().Axis();
  EXPECT_TRUE(CurvePoints(curve.SummedCurve(loaded.lastSlot), axis.width, axis.height) ==
              window.Graph().LastPoints());
  for (int b = 0; b < EqBandCount[ChannelMain]; ++b) {
    EXPECT_EQ(window.Graph().MarkerPlace(b), MarkerTopLeft(curve.Slot(b), BandMarkerSize, axis))
        << "marker " << b;
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
  link.FormCloseQuery();
}

}  // namespace
}  // namespace aec::e2e

int main(int argc, char** argv) {
  // The offscreen platform is used unless one is already set, so the window needs no display.
  // QApplication exists before any test runs.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
