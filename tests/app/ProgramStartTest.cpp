// What the program sets up before its window: Qt's own texts in Chinese and
// the one-window guard.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <unistd.h>

#include "QtTranslations.h"
#include "SingleInstance.h"

namespace aec {
namespace {

// The message boxes' standard buttons read as the rest of the window.
TEST(QtTranslations, StandardButtonsSpeakChinese) {
  QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance());
  ASSERT_NE(translator, nullptr) << "no Qt catalogue in " << QtTranslationsFolder().toStdString();
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok |
                         QMessageBox::Cancel);
  const struct {
    QMessageBox::StandardButton button;
    const char* text;
  } cases[] = {{QMessageBox::Yes, "是"},
               {QMessageBox::No, "否"},
               {QMessageBox::Ok, "确定"},
               {QMessageBox::Cancel, "取消"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(box.button(c.button)->text().startsWith(QString::fromUtf8(c.text)))
        << box.button(c.button)->text().toStdString();
  }
  QCoreApplication::removeTranslator(translator);
  delete translator;
  EXPECT_EQ(QMessageBox().addButton(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
}

QString TestInstanceName() {
  return QStringLiteral("aec-test-instance-%1").arg(::getpid());
}

// A second start finds the first, asks it to show its window and is told to
// end; once the first has ended, the next start runs.
TEST(SingleInstance, ASecondStartAsksTheRunningOneToShowItself) {
  const QString name = TestInstanceName();
  {
    int shown = 0;
    SingleInstance first(name);
    ASSERT_TRUE(first.Claim([&shown] { ++shown; }));
    SingleInstance second(name);
    EXPECT_FALSE(second.Claim([] { ADD_FAILURE() << "the second copy was asked to show itself"; }));
    EXPECT_TRUE(QTest::qWaitFor([&shown] { return shown == 1; }, 5000));
  }
  SingleInstance next(name);
  EXPECT_TRUE(next.Claim([] {}));
}

// A copy that crashed leaves its socket behind: nobody answers there, so the
// next start takes the name over.
TEST(SingleInstance, ASocketLeftByACrashedCopyDoesNotStopTheNextStart) {
  const QString name = TestInstanceName() + QStringLiteral("-stale");
  QFile leftover(QDir::temp().filePath(name));
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.close();
  int shown = 0;
  SingleInstance start(name);
  EXPECT_TRUE(start.Claim([&shown] { ++shown; }));
  SingleInstance second(name);
  EXPECT_FALSE(second.Claim([] {}));
  EXPECT_TRUE(QTest::qWaitFor([&shown] { return shown == 1; }, 5000));
}

}  // namespace
}  // namespace aec
