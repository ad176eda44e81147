// The system page's device modes (recall, save) and preset files (list,
// save, load), with scripted answers to the questions.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "Frames.h"
#include "LinkedWindow.h"
#include "PresetFiles.h"

namespace aec::test {
namespace {

class SystemPageTest : public LinkedWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(programDir.isValid());
    window.SetProgramDirectory(programDir.path());
    window.SetQuestionAnswerer(
        [this](const QString& title, const QString& text, QuestionButtons buttons) {
          questions.push_back({title, text, buttons});
          return answer;
        });
    window.PreparePresetDirectory();
    window.RefreshPresetList();
  }
  void Ack() {
    const std::uint8_t ack[2] = {0xFE, 0xBB};
    port.Deliver(ack);
  }
  void SelectMode(int i) {
    auto* modes = Find<QComboBox>("SysModeBox");
    modes->setCurrentIndex(i);
    window.SysModeBoxChange();
  }
  void SetFileName(const QString& name) { Find<QLineEdit>("FileEdit")->setText(name); }

  struct Question {
    QString title;
    QString text;
    QuestionButtons buttons;
  };
  QTemporaryDir programDir;
  std::vector<Question> questions;
  bool answer = true;
};

TEST_F(SystemPageTest, ModeNameEditShowsTheTextAfterTheNumber) {
  auto& names = link.Params().ModeNames;
  names[2] = "KTV";
  names[11] = "Party 2";
  window.RefreshAllControls(AllChannels);
  const struct {
    int index;
    const char* name;
  } cases[] = {{2, "KTV"}, {11, "Party 2"}, {4, ""}};
  for (const auto& c : cases) {
    SelectMode(c.index);
    EXPECT_EQ(Find<QLineEdit>("PresetModeEdit")->text(), c.name) << c.index;
  }
}

TEST_F(SystemPageTest, RecallAsksAndSendsTheModeNumber) {
  Connected();
  link.Params().ModeNames[2] = "KTV";
  window.RefreshAllControls(AllChannels);
  SelectMode(2);
  answer = false;
  Find<PictureButton>("RzBmpButton121")->click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].title, "提示");
  EXPECT_EQ(questions[0].text, "模式切换为3-KTV?");
  EXPECT_EQ(questions[0].buttons, QuestionButtons::YesNo);
  EXPECT_TRUE(port.Frames().empty());
  answer = true;
  Find<PictureButton>("RzBmpButton121")->click();
  const std::vector<Bytes> expected{BuildValueFrame(CmdWrite, AddrCurrentMode, 2)};
  EXPECT_EQ(port.Frames(), expected);
  EXPECT_EQ(peer.PendingEvent(), EventModeSwitched);
}

TEST_F(SystemPageTest, SaveAtTheUserLevelIsRefused) {
  Connected();
  link.Params().StoreWrite(AddrAccessLevel, 0);
  window.RzBmpButton121Click(Find<PictureButton>("RzBmpButton138"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "用户模式无法执行保存操作!");
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(port.Frames().empty());
}

TEST_F(SystemPageTest, SaveSendsTheNameAndReportsSuccessOnlyAfterItsOwnAcknowledgement) {
  Connected();
  link.Params().StoreWrite(AddrAccessLevel, 1);
  window.RefreshAllControls(AllChannels);
  SelectMode(0);
  Find<QLineEdit>("PresetModeEdit")->setText(QStringLiteral("KTV"));
  window.RzBmpButton121Click(Find<PictureButton>("RzBmpButton138"));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "保存当前模式为 1-KTV?");
  Bytes payload{0x00, 0x00, 0x2B, 0x34, 0x36};
  payload.resize(NameTextLength, 0x00);
  const std::vector<Bytes> expected{BuildBlockFrame(CmdWrite, AddrModeSave, payload).value()};
  EXPECT_EQ(port.Frames(), expected);
  EXPECT_EQ(link.LinkStatusText(), "保存中...");
  EXPECT_EQ(link.Params().ModeNames[0], "KTV");

  // The acknowledgement of an earlier write was already in: it must not count.
  for (int i = 0; i < 5; ++i) link.HoldTimerTimer();
  EXPECT_TRUE(messages.empty());
  Ack();
  link.HoldTimerTimer();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "保存成功!");
  EXPECT_TRUE(link.IsConnected());
  EXPECT_EQ(Find<QComboBox>("SysModeBox")->itemText(0), "1-KTV");
}

TEST_F(SystemPageTest, UnansweredSaveEndsTheLinkAsLost) {
  Connected();
  link.Params().StoreWrite(AddrAccessLevel, 1);
  window.RefreshAllControls(AllChannels);
  SelectMode(0);
  window.RzBmpButton121Click(Find<PictureButton>("RzBmpButton138"));
  for (int i = 0; i < 3000 && messages.empty(); ++i) link.HoldTimerTimer();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "已断开连接!");
}

TEST_F(SystemPageTest, SavedPresetIsListedAndOverwritingAsksFirst) {
  const QString path = PresetFilePath(programDir.path(), QStringLiteral("club"));
  EXPECT_EQ(window.PresetBaseDirectory(), programDir.path());
  SetFileName(QStringLiteral("club"));
  link.Params().ChannelBlock.Set(5, 0, 33);
  window.RzBmpButton120Click();
  EXPECT_TRUE(questions.empty());
  ASSERT_TRUE(QFile::exists(path));
  auto* grid = Find<QTableWidget>("ValueListEditor1");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 1)->text(), "club");
  EXPECT_EQ(window.FileNameTable, QStringList{QStringLiteral("club")});

  // Cancel keeps the file as it was; OK replaces it.
  link.Params().ChannelBlock.Set(5, 0, 44);
  answer = false;
  window.RzBmpButton120Click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].title, "*系统提示*");
  EXPECT_EQ(questions[0].text, "文件已存在,覆盖它吗?");
  EXPECT_EQ(questions[0].buttons, QuestionButtons::OkCancel);
  ParamStore check;
  ASSERT_TRUE(LoadPresetFile(path, check).ok());
  EXPECT_EQ(check.ChannelBlock.Get(5, 0), 33);
  answer = true;
  window.RzBmpButton120Click();
  ASSERT_TRUE(LoadPresetFile(path, check).ok());
  EXPECT_EQ(check.ChannelBlock.Get(5, 0), 44);
}

TEST_F(SystemPageTest, GridClickFillsTheNameAndKeysAreDropped) {
  for (const char* name : {"b", "A", "c"}) {
    ASSERT_TRUE(SavePreset(programDir.path(), QString::fromLatin1(name), link.Params()).ok());
  }
  window.RefreshPresetList();
  auto* grid = Find<QTableWidget>("ValueListEditor1");
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(0, 1)->text(), "A");  // sorted ignoring case
  EXPECT_EQ(Find<QLineEdit>("FileEdit")->text(), "A");
  window.ValueListEditor1Click(2);
  EXPECT_EQ(Find<QLineEdit>("FileEdit")->text(), "c");
  grid->setCurrentCell(1, 1);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(grid->currentRow(), 1);
}

TEST_F(SystemPageTest, LoadWhileConnectedUploadsTheFile) {
  Connected();
  ParamStore saved;
  saved.ChannelBlock.Set(5, 0, 77);
  saved.ChannelBlock.Set(8, 3, 5);
  ASSERT_TRUE(SavePreset(programDir.path(), QStringLiteral("gig"), saved).ok());
  SetFileName(QStringLiteral("gig"));
  window.RzBmpButton119Click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].title, "Confirm");
  EXPECT_EQ(questions[0].text, "加载模式：gig ?");
  for (int c = 0; c < EqChannelCount; ++c) {
    for (int j = 0; j <= PresetLastColumn(c); ++j) {
      ASSERT_EQ(link.Params().ChannelBlock.Get(c, j), saved.ChannelBlock.Get(c, j))
          << c << "," << j;
    }
  }
  EXPECT_EQ(link.LinkStatusText(), "下载数据...");
  // Channel 0 goes first, from the loaded block.
  const std::vector<Bytes> expected{
      BuildBlockFrame(CmdWrite, AddrChannelUpload, ChannelUploadPayload(saved.ChannelBlock, 0))
          .value()};
  EXPECT_EQ(port.Frames(), expected);
  EXPECT_TRUE(messages.empty());
}

TEST_F(SystemPageTest, LoadWhileNotConnectedOnlyChangesTheBlock) {
  ParamStore saved;
  saved.ChannelBlock.Set(5, 0, 77);
  ASSERT_TRUE(SavePreset(programDir.path(), QStringLiteral("gig"), saved).ok());
  SetFileName(QStringLiteral("gig"));
  window.RzBmpButton119Click();
  EXPECT_EQ(link.Params().ChannelBlock.Get(5, 0), 77);
  EXPECT_TRUE(port.Frames().empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(SystemPageTest, RefusedFilesLeaveTheBlockAndSayWhy) {
  Connected();
  ParamStore saved;
  saved.ChannelBlock.Set(5, 0, 77);
  // A value changed after the checksum was made.
  std::vector<std::string> lines = PresetLines(saved.ChannelBlock);
  lines[2] = ScrambleLine("2 " + std::to_string(99 ^ 2));
  QFile file(PresetFilePath(programDir.path(), QStringLiteral("bad")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(JoinPresetLines(lines)));
  file.close();

  const ChannelBlockTable before = link.Params().ChannelBlock;
  for (const char* name : {"bad", "missing"}) {
    SetFileName(QString::fromLatin1(name));
    window.RzBmpButton119Click();
  }
  ASSERT_EQ(messages.size(), 2u) << messages.back().text.toStdString();
  EXPECT_EQ(messages[0].text, "数据文件损坏!");
  EXPECT_EQ(messages[1].text, "文件不存在");
  EXPECT_EQ(link.Params().ChannelBlock, before);
  EXPECT_TRUE(port.Frames().empty());
}

TEST_F(SystemPageTest, AProgramDirectoryThatCannotHoldPresetsFallsBackToTheUserDirectory) {
  QStandardPaths::setTestModeEnabled(true);
  QFile blocker(programDir.filePath(QStringLiteral("not-a-dir")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  window.SetProgramDirectory(blocker.fileName());
  window.PreparePresetDirectory();
  EXPECT_EQ(window.PresetBaseDirectory(),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  EXPECT_TRUE(QFileInfo(PresetDirectoryPath(window.PresetBaseDirectory())).isDir());
  EXPECT_EQ(Find("ValueListEditor1")->toolTip(),
            QDir::toNativeSeparators(PresetDirectoryPath(window.PresetBaseDirectory())));
}

}  // namespace
}  // namespace aec::test
