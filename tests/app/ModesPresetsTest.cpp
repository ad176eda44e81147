// The system page's device modes (recall, save) and preset files (list,
// save, load), with scripted answers to the questions.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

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
  QString FileName() { return Find<QLineEdit>("FileEdit")->text(); }
  // The link ends a download, reload or upload by refreshing every page: from
  // then on the window holds the device's values.
  void DeviceValuesShown() { link.ConnectionEvent(EventConnected); }
  QString PresetPath(const char* name) const {
    return PresetFilePath(programDir.path(), QString::fromUtf8(name));
  }
  static QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QString GridCurrentName() {
    auto* grid = Find<QTableWidget>("ValueListEditor1");
    const QTableWidgetItem* item =
        grid->currentRow() >= 0 ? grid->item(grid->currentRow(), 1) : nullptr;
    return item ? item->text() : QString();
  }
  std::vector<QString> MessageTexts() const {
    std::vector<QString> texts;
    for (const Message& m : messages) texts.push_back(m.text);
    return texts;
  }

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
  for (int i = 0; i < 5; ++i) link.OnPaceTick();
  EXPECT_TRUE(messages.empty());
  Ack();
  link.OnPaceTick();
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
  for (int i = 0; i < 3000 && messages.empty(); ++i) link.OnPaceTick();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "已断开连接!");
}

TEST_F(SystemPageTest, SavedPresetIsListedAndOverwritingAsksFirst) {
  DeviceValuesShown();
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

TEST_F(SystemPageTest, GridClickFillsTheName) {
  for (const char* name : {"b", "A", "c"}) {
    ASSERT_TRUE(SavePreset(programDir.path(), QString::fromLatin1(name), link.Params()).ok());
  }
  window.RefreshPresetList();
  auto* grid = Find<QTableWidget>("ValueListEditor1");
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(0, 1)->text(), "A");  // sorted ignoring case
  EXPECT_EQ(FileName(), "A");
  window.ValueListEditor1Click(2);
  EXPECT_EQ(FileName(), "c");
}

// The grid's names are not edited and a typed letter does not jump to a row;
// the row keys move the current row (the name box follows) and Tab moves on.
TEST_F(SystemPageTest, GridKeysMoveTheRowAndTheFocusButTypeNothing) {
  for (const char* name : {"a1", "b1", "c1", "d1"}) {
    ASSERT_TRUE(SavePreset(programDir.path(), QString::fromLatin1(name), link.Params()).ok());
  }
  window.RefreshPresetList();
  window.show();
  auto* grid = Find<QTableWidget>("ValueListEditor1");
  ASSERT_EQ(grid->rowCount(), 4);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;  // what the key types, if anything
    int row;           // the current row afterwards
  } keys[] = {
      {Qt::Key_Down, Qt::NoModifier, "", 1},  {Qt::Key_End, Qt::ControlModifier, "", 3},
      {Qt::Key_Up, Qt::NoModifier, "", 2},    {Qt::Key_Home, Qt::ControlModifier, "", 0},
      {Qt::Key_2, Qt::NoModifier, "2", 0},    {Qt::Key_Right, Qt::NoModifier, "", 0},
      {Qt::Key_C, Qt::NoModifier, "c", 0},    {Qt::Key_PageDown, Qt::NoModifier, "", 3},
      {Qt::Key_A, Qt::NoModifier, "a", 3},    {Qt::Key_Delete, Qt::NoModifier, "", 3},
      {Qt::Key_B, Qt::ShiftModifier, "B", 3}, {Qt::Key_PageUp, Qt::NoModifier, "", 0},
  };
  grid->setFocus();
  for (const auto& k : keys) {
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, QString::fromLatin1(k.text));
    QCoreApplication::sendEvent(grid, &press);
    EXPECT_EQ(grid->currentRow(), k.row) << k.key << " in column " << grid->currentColumn();
    EXPECT_EQ(FileName(), GridCurrentName()) << k.key;
  }
  EXPECT_EQ(grid->item(0, 1)->text(), "a1");

  for (const Qt::Key focusKey : {Qt::Key_Tab, Qt::Key_Backtab}) {
    grid->setFocus();
    ASSERT_EQ(window.focusWidget(), grid);
    QTest::keyClick(grid, focusKey,
                    focusKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_NE(window.focusWidget(), grid) << focusKey;
  }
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

// Recall, mode save and preset load need the device: without it each says so
// and changes nothing, also when the link goes while its question is open.
TEST_F(SystemPageTest, RecallSaveAndLoadWhileNotConnectedChangeNothing) {
  ParamStore file;
  file.ChannelBlock.Set(5, 0, 77);
  ASSERT_TRUE(SavePreset(programDir.path(), QStringLiteral("gig"), file).ok());
  const struct {
    const char* what;
    std::function<void()> press;
  } actions[] = {
      {"recall", [&] { Find<PictureButton>("RzBmpButton121")->click(); }},
      {"mode save", [&] { window.RzBmpButton121Click(Find<PictureButton>("RzBmpButton138")); }},
      {"preset load", [&] { window.RzBmpButton119Click(); }},
  };
  for (const bool dropsDuringQuestion : {false, true}) {
    for (const auto& action : actions) {
      SCOPED_TRACE(std::string(action.what) + (dropsDuringQuestion ? ", dropped" : ""));
      Connected();
      // Each row starts from mode 1 at the manager level, no file loaded.
      link.Params().StoreWrite(AddrAccessLevel, 1);
      link.Params().StoreWrite(AddrCurrentMode, 0);
      link.Params().StoreWrite(MakeAddress(5, 0), 0);
      link.Params().ModeNames[2] = "KTV";
      window.RefreshAllControls(AllChannels);
      SelectMode(2);
      Find<QLineEdit>("PresetModeEdit")->setText(QStringLiteral("Party"));
      SetFileName(QStringLiteral("gig"));
      if (!dropsDuringQuestion) peer.LinkState() = LinkNotReady;
      window.SetQuestionAnswerer([&](const QString&, const QString& text, QuestionButtons) {
        questions.push_back({QString(), text, QuestionButtons::YesNo});
        peer.LinkState() = LinkNotReady;  // the device went while the operator read
        return true;
      });
      questions.clear();
      messages.clear();
      port.ClearWrites();
      const ParamStore before = link.Params();

      action.press();

      EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("设备未连接!")});
      for (const Message& m : messages) EXPECT_EQ(m.title, "提示");
      EXPECT_EQ(questions.size(), dropsDuringQuestion ? 1u : 0u);
      EXPECT_TRUE(port.Frames().empty());
      EXPECT_EQ(link.Params().ChannelBlock, before.ChannelBlock);
      EXPECT_EQ(link.Params().ParamImage, before.ParamImage);
      EXPECT_EQ(link.Params().ModeNames, before.ModeNames);
      port.Close();
    }
  }
}

// A preset is applied only where the upload reaches the device: a hand-made
// file that sets the manager level, a volume and the keypad lock is accepted,
// uploads its audio values, and the level shown stays the device's.
TEST_F(SystemPageTest, AFileNeverChangesWhatTheUploadDoesNotSend) {
  Connected();
  link.Params().ChannelBlock.Set(ChannelSystem, 32, 40);  // music volume, as downloaded
  DeviceValuesShown();
  ASSERT_FALSE(Find("RzBmpButton138")->isEnabled());  // user level
  ASSERT_TRUE(link.IsConnected());
  const struct {
    int address;
    std::int32_t value;
  } cells[] = {{0x090C, 1}, {0x0920, 70}, {0x090D, 1}, {0x0500, 33}};
  std::vector<std::string> plain{"Q7 233", "Orvel 89"};
  std::int32_t sum = 0;
  int k = 2;
  for (const auto& cell : cells) {
    plain.push_back(std::to_string(cell.address ^ k) + " " + std::to_string(cell.value ^ k));
    sum += cell.value;
    ++k;
  }
  plain.push_back("Intoal: " + std::to_string(k));
  plain.push_back("CCCCK: " + std::to_string(PresetChecksum(sum)));
  std::vector<std::string> stored;
  for (const std::string& line : plain) stored.push_back(ScrambleLine(line));
  QFile file(PresetPath("manager"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(JoinPresetLines(stored)));
  file.close();
  const ChannelBlockTable before = link.Params().ChannelBlock;

  SetFileName(QStringLiteral("manager"));
  window.RzBmpButton119Click();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(link.LinkStatusText(), "下载数据...");  // the upload runs
  ChannelBlockTable expected = before;
  expected.Set(5, 0, 33);
  EXPECT_EQ(link.Params().ChannelBlock, expected);

  // The upload ends with the refresh of every page: still the user level.
  DeviceValuesShown();
  EXPECT_EQ(link.Params().ParamImage.Get(ChannelSystem, 12), 0);
  EXPECT_FALSE(Find("RzBmpButton138")->isEnabled());
  EXPECT_FALSE(Find("SignRzGroup")->isEnabled());
  EXPECT_EQ(Find<QSlider>("SysMusNormalVolBar")->value(), 40);
}

// Before any device's values have been shown, "保存数据到电脑" would write
// start-up values that look like a backup: it says so and writes nothing.
// Once a transfer has shown the device, saving works, also disconnected.
TEST_F(SystemPageTest, NothingIsSavedBeforeTheWindowHoldsADevice) {
  SetFileName(QStringLiteral("empty"));
  window.RzBmpButton120Click();
  EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("设备未连接!")});
  for (const Message& m : messages) EXPECT_EQ(m.title, "提示");
  EXPECT_TRUE(questions.empty());
  EXPECT_FALSE(QFile::exists(PresetPath("empty")));
  EXPECT_TRUE(window.FileNameTable.isEmpty());

  Connected();
  DeviceValuesShown();
  peer.LinkState() = LinkNotReady;  // the link has gone since
  messages.clear();
  window.RzBmpButton120Click();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(QFile::exists(PresetPath("empty")));
  EXPECT_EQ(window.FileNameTable, QStringList{QStringLiteral("empty")});
}

// After a save the list points at the saved name and the box keeps it: a
// second save replaces that file, never the first one listed.
TEST_F(SystemPageTest, ASecondSaveGoesToTheSameFile) {
  DeviceValuesShown();
  for (const char* name : {"alpha", "beta"}) {
    ASSERT_TRUE(SavePreset(programDir.path(), QString::fromLatin1(name), link.Params()).ok());
  }
  window.RefreshPresetList();
  const QByteArray alpha = FileBytes(PresetPath("alpha"));

  link.Params().ChannelBlock.Set(5, 0, 11);
  SetFileName(QStringLiteral("club"));
  window.RzBmpButton120Click();
  EXPECT_EQ(FileName(), "club");
  EXPECT_EQ(GridCurrentName(), "club");

  link.Params().ChannelBlock.Set(5, 0, 22);
  window.RzBmpButton120Click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "文件已存在,覆盖它吗?");
  ParamStore club;
  ASSERT_TRUE(LoadPresetFile(PresetPath("club"), club).ok());
  EXPECT_EQ(club.ChannelBlock.Get(5, 0), 22);
  EXPECT_EQ(FileBytes(PresetPath("alpha")), alpha);
  EXPECT_EQ(FileName(), "club");

  // A name listed shorter (x.y is listed as x) stays as typed as well.
  SetFileName(QStringLiteral("x.y"));
  window.RzBmpButton120Click();
  EXPECT_EQ(FileName(), "x.y");
  EXPECT_EQ(GridCurrentName(), "x");
}

// Files another program adds, removes or renames in the presets folder show
// in the list without a restart. The selected file stays selected while it
// exists and the name box keeps what it holds; when the selected file goes,
// the box follows the row selected instead.
TEST_F(SystemPageTest, TheListFollowsTheFolder) {
  for (const char* name : {"alpha", "gamma"}) {
    ASSERT_TRUE(SavePreset(programDir.path(), QString::fromLatin1(name), link.Params()).ok());
  }
  window.RefreshPresetList();
  Find<QTableWidget>("ValueListEditor1")->setCurrentCell(1, 1);
  ASSERT_EQ(FileName(), "gamma");
  const QString folder = PresetDirectoryPath(programDir.path());
  const auto rename = [&](const char* from, const char* to) {
    return QFile::rename(PresetPath(from), PresetPath(to));
  };
  const struct {
    const char* what;
    std::function<bool()> change;
    QStringList listed;
    const char* current;
    const char* box;
  } steps[] = {
      {"created",
       [&] { return SavePreset(programDir.path(), QStringLiteral("beta"), ParamStore{}).ok(); },
       {"alpha", "beta", "gamma"},
       "gamma",
       "gamma"},
      {"removed",
       [&] { return QFile::remove(PresetPath("alpha")); },
       {"beta", "gamma"},
       "gamma",
       "gamma"},
      {"renamed", [&] { return rename("beta", "delta"); }, {"delta", "gamma"}, "gamma", "gamma"},
      {"typed name kept",
       [&] {
         SetFileName(QStringLiteral("mine"));
         return rename("delta", "beta");
       },
       {"beta", "gamma"},
       "gamma",
       "mine"},
      {"selected renamed",
       [&] {
         SetFileName(QStringLiteral("gamma"));
         return rename("gamma", "alpha");
       },
       {"alpha", "beta"},
       "beta",
       "beta"},
  };
  const QFileSystemWatcher* watcher = window.PresetFolderWatcher();
  ASSERT_NE(watcher, nullptr);
  ASSERT_EQ(watcher->directories(), QStringList{folder});
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    QSignalSpy changed(watcher, &QFileSystemWatcher::directoryChanged);
    ASSERT_TRUE(step.change());
    // Each report of the folder is followed before the spy hears it.
    while (window.FileNameTable != step.listed && changed.wait(10000)) {
    }
    EXPECT_EQ(window.FileNameTable.join(' ').toStdString(), step.listed.join(' ').toStdString());
    EXPECT_EQ(GridCurrentName().toStdString(), step.current);
    EXPECT_EQ(FileName().toStdString(), step.box);
  }
  EXPECT_TRUE(messages.empty());
}

// "保存数据到电脑" with a blank name says what is missing and writes nothing.
TEST_F(SystemPageTest, ABlankBackupNameIsAskedForAndNothingIsWritten) {
  DeviceValuesShown();
  for (const char* blank : {"", "   "}) {
    messages.clear();
    SetFileName(QString::fromLatin1(blank));
    window.RzBmpButton120Click();
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("请输入备份文件名称!")});
    for (const Message& m : messages) EXPECT_EQ(m.title, "提示");
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(QDir(PresetDirectoryPath(programDir.path())).isEmpty()) << '"' << blank << '"';
    EXPECT_TRUE(window.FileNameTable.isEmpty());
  }
}

// A file made on disk since the list was read is not in the list, yet saving
// under its name asks first, and Cancel leaves it as it was.
TEST_F(SystemPageTest, AFileTheListDoesNotShowIsAskedAboutToo) {
  DeviceValuesShown();
  ASSERT_TRUE(window.FileNameTable.isEmpty());
  ParamStore other;
  other.ChannelBlock.Set(5, 0, 99);
  ASSERT_TRUE(SavePreset(programDir.path(), QStringLiteral("late"), other).ok());
  const QByteArray onDisk = FileBytes(PresetPath("late"));
  ASSERT_FALSE(window.FileNameTable.contains(QStringLiteral("late")));

  SetFileName(QStringLiteral("late"));
  answer = false;
  window.RzBmpButton120Click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].title, "*系统提示*");
  EXPECT_EQ(questions[0].text, "文件已存在,覆盖它吗?");
  EXPECT_EQ(FileBytes(PresetPath("late")), onDisk);
}

// The mode name box takes only what the name frame can carry; a name that
// reaches it another way is refused by the save with a message.
TEST_F(SystemPageTest, ModeNamesHoldOnlyWhatTheDeviceStores) {
  auto* edit = Find<QLineEdit>("PresetModeEdit");
  edit->clear();
  QTest::keyClicks(edit, "KTV 2~");
  for (const QString& typed : {QStringLiteral("歌"), QStringLiteral("é")}) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QCoreApplication::sendEvent(edit, &key);
  }
  edit->insert(QStringLiteral("厅"));  // as a paste or drop would
  QInputMethodEvent composed;
  composed.setCommitString(QStringLiteral("歌厅"));
  QCoreApplication::sendEvent(edit, &composed);
  EXPECT_EQ(edit->text(), "KTV 2~");
  EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));

  Connected();
  link.Params().StoreWrite(AddrAccessLevel, 1);
  window.RefreshAllControls(AllChannels);
  SelectMode(0);
  const std::string before = link.Params().ModeNames[0];
  for (const QString& name : {QStringLiteral("KTV歌厅"), QStringLiteral("Ca\u00f1a")}) {
    SCOPED_TRACE(name.toStdString());
    edit->setText(name);  // not typed: set by the program
    messages.clear();
    window.RzBmpButton121Click(Find<PictureButton>("RzBmpButton138"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "提示");
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("模式名称只能包含英文字母")));
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(port.Frames().empty());
    EXPECT_EQ(link.Params().ModeNames[0], before);
  }

  // Every character the frame carries, up to twenty of them, is saved.
  const QString longest = QStringLiteral(" !~") + QChar(0x7F) + QStringLiteral("0123456789AZaz_.");
  ASSERT_EQ(longest.size(), 20);
  edit->setText(longest);
  messages.clear();
  window.RzBmpButton121Click(Find<PictureButton>("RzBmpButton138"));
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(port.Frames().size(), 1u);
  EXPECT_EQ(link.Params().ModeNames[0], longest.toStdString());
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

// An installed program keeps its presets in the user's data directory even
// where it could write beside itself (run as root from a package).
TEST_F(SystemPageTest, AnInstalledProgramWritesNothingBesideItself) {
  QStandardPaths::setTestModeEnabled(true);
  QTemporaryDir prefix;
  ASSERT_TRUE(prefix.isValid());
  const QString programDirectory = prefix.filePath(QStringLiteral("bin"));
  ASSERT_TRUE(QDir().mkpath(programDirectory));
  window.SystemPrefixes = {prefix.path()};
  window.SetProgramDirectory(programDirectory);
  window.PreparePresetDirectory();
  EXPECT_EQ(window.PresetBaseDirectory(),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  EXPECT_TRUE(QFileInfo(PresetDirectoryPath(window.PresetBaseDirectory())).isDir());
  EXPECT_EQ(QDir(programDirectory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());

  // The same tree is a portable copy when it lies outside every system prefix.
  window.SystemPrefixes = SystemInstallPrefixes();
  window.PreparePresetDirectory();
  EXPECT_EQ(window.PresetBaseDirectory(), programDirectory);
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
