// The device status dialog.
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include "StatusDialog.h"

namespace aec {
namespace {

// Checks the dialog as built, before any call: title, fixed size, flags that give a title bar with
// no close or minimize button, and the grey background.
TEST(StatusDialog, LooksAsTheLinkExpects) {
  StatusDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设备状态"));
  EXPECT_EQ(dialog.size(), QSize(306, 85));
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(0xE8, 0xE8, 0xE8));

  // The children are found by object name, so renaming one in the dialog makes its lookup return
  // null and the test stop at the ASSERTs below.
  auto* label = dialog.findChild<QLabel*>(QStringLiteral("LinkLabel"));
  auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("RzProgressStatus1"));
  auto* hint = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
  ASSERT_NE(label, nullptr);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("设备未连接"));
  EXPECT_EQ(hint->text(), QStringLiteral("请稍等,可能需要几秒钟才能完成操作！"));
  EXPECT_EQ(bar->width(), 265);
  EXPECT_EQ(bar->value(), 0);

  // Geometry is compared only after show(), once the widgets are placed; the order must be label
  // above bar above hint.
  dialog.show();
  EXPECT_LT(label->geometry().top(), bar->geometry().top());
  EXPECT_LT(bar->geometry().top(), hint->geometry().top());
}

// SetStatus sets the label text and the bar value; the bar shows the value with a percent sign, so
// 33 reads "33%".
TEST(StatusDialog, ShowsTextAndPercentAndCannotBeClosedByTheOperator) {
  StatusDialog dialog;
  dialog.SetStatus(QStringLiteral("连接中..."), 33);
  EXPECT_EQ(dialog.LinkLabel->text(), QStringLiteral("连接中..."));
  EXPECT_EQ(dialog.RzProgressStatus1->value(), 33);
  EXPECT_EQ(dialog.RzProgressStatus1->text(), QStringLiteral("33%"));

  dialog.show();
  // close() returns false because the dialog refuses the close event; reject() also leaves it
  // shown, and only hide() takes it away.
  EXPECT_FALSE(dialog.close());
  EXPECT_TRUE(dialog.isVisible());
  dialog.reject();
  EXPECT_TRUE(dialog.isVisible());
  dialog.hide();
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace aec
