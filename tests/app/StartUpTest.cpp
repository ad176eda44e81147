// Start-up on a machine without serial ports: the window still comes up on
// page 0 with the reset EQ values shown, the graph pump running and the
// window ready, and nothing goes to any port.
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "DeviceLink.h"
#include "FakeSerialPort.h"
#include "MainWindow.h"
#include "PresetFiles.h"
#include "ScaleTables.h"

namespace aec {
namespace {

TEST(StartUp, WithoutSerialPortsComesUpReadyOnPageZeroWithResetBands) {
  MainWindow window;
  QStringList messages;
  window.SetMessageAnswerer([&](const QString&, const QString& text) { messages << text; });
  FakeSerialPort port;
  DeviceLink link(port, window, [] { return QStringList(); });
  window.AttachLink(&link);
  QTemporaryDir programDir;
  ASSERT_TRUE(programDir.isValid());
  ASSERT_TRUE(EnsurePresetDirectory(programDir.path()));
  ASSERT_TRUE(SavePreset(programDir.path(), QStringLiteral("stage"), ParamStore()).ok());
  window.SetProgramDirectory(programDir.path());
  auto* access = window.findChild<QWidget*>(QStringLiteral("SysUserMangerGrop"));
  ASSERT_NE(access, nullptr);
  EXPECT_TRUE(access->isEnabled());  // as designed, until start-up

  window.StartUp();

  EXPECT_TRUE(window.WindowReady);
  EXPECT_EQ(window.CurrentPage(), 0);
  EXPECT_EQ(window.Bindings().PageSelector, 0);
  EXPECT_TRUE(window.graphPumpTimer->isActive());
  EXPECT_EQ(window.graphPumpTimer->interval(), 15);
  EXPECT_FALSE(access->isEnabled());
  const int musicBands[3] = {5, 41, 77};
  for (int b = 0; b < 3; ++b) {
    auto* edit = window.findChild<QLineEdit*>(QStringLiteral("MusFreEdit%1").arg(b + 1));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString::fromLatin1(FreqScale.Text(musicBands[b])));
  }
  EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("MusGainEdit1"))->text(), "0.0");
  EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("SysModeBox"))->count(), ModeCount);
  EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("ComComboBox1"))->count(), 0);
  // The preset directory exists and its list is shown.
  EXPECT_EQ(window.PresetBaseDirectory(), programDir.path());
  EXPECT_EQ(window.FileNameTable, QStringList{QStringLiteral("stage")});
  EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("FileEdit"))->text(), "stage");
  EXPECT_EQ(window.focusWidget(), window.findChild<QWidget*>(QStringLiteral("FormTabBtn1")));
  EXPECT_TRUE(port.Writes().empty());
  // The graph shows the reset bands: flat.
  EXPECT_EQ(window.Graph().Slots().Slot(0).frequency, static_cast<float>(FreqScale.Value(5)));
}

}  // namespace
}  // namespace aec
