// The system page: volume limits, preset files, device modes, key lock and
// access level, the device identifier. Bound controls are registered with
// the window's binding where they are made.
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QValidator>

#include "LevelRow.h"
#include "MainWindow.h"

namespace aec {

namespace {

// Makes a named line edit at a fixed place. The callers pass enabled as false only for the
// new-password rows, so every other edit starts enabled.
QLineEdit* MakeLineEdit(QWidget* parent, const char* name, int maxLength, bool masked, QRect place,
                        bool enabled = true) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(maxLength);
  if (masked) edit->setEchoMode(QLineEdit::Password);
  edit->setGeometry(place);
  edit->setEnabled(enabled);
  return edit;
}

// Lets into the mode name box only what the device can store, however it
// arrives (typed, pasted, dropped or from an input method): a character the
// name frame cannot carry is refused as it is entered.
class ModeNameValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // The whole text is checked on every change, so a paste holding a single unstorable character is
  // refused outright rather than trimmed. The cursor position is ignored.
  State validate(QString& input, int&) const override {
    return IsStorableModeName(input) ? Acceptable : Invalid;
  }
};

// One row of a password-change group: its caption, the object name of its edit, whether the edit
// hides its text and whether it starts enabled.
struct PasswordRow {
  const char* caption;
  const char* name;
  bool masked;
  bool enabled;
};

}  // namespace

// Builds every group at fixed pixel positions. The bars, mode list and radio choices bound here
// are looked up by address in the switch handlers, so an address changed here must change there
// too.
void MainWindow::BuildSystemPage(QWidget* page) {
  Binding& binding = *binding_;
  // Volume limits: "<name>Bar" and "<name>Pane" at their slot.
  QGroupBox* volumes =
      make_.Group(page, QString(), QStringLiteral("音量管理"), QRect(10, 8, 430, 196));
  // Addresses 0x0906 to 0x090B are the start and maximum slots of the music, microphone and effect
  // rows in the switch handlers' VolumeSlots table, and they must stay in step with it.
  const struct {
    const char* caption;
    const char* name;
    ParamAddress address;
    VolumeRole volume;
  } volumeRows[6] = {{"音乐起始音量：", "SysMusStartVol", 0x0906, VolumeRole::Start},
                     {"音乐最大音量：", "SysMusMaxVol", 0x0907, VolumeRole::Maximum},
                     {"话筒起始音量：", "SysMicStartVol", 0x0908, VolumeRole::Start},
                     {"话筒最大音量：", "SysMicMaxVol", 0x0909, VolumeRole::Maximum},
                     {"效果起始音量：", "SysEffStartVol", 0x090A, VolumeRole::Start},
                     {"效果最大音量：", "SysEffMaxVol", 0x090B, VolumeRole::Maximum}};
  const RowGeometry volumeGeometry{100, 220, 0, 52, 0};
  // The rows step down 27 pixels each, so the six rows sit at y = 26, 53, 80, 107, 134 and 161
  // inside the 196-pixel group.
  int y = 26;
  for (const auto& row : volumeRows) {
    const QString base = QString::fromLatin1(row.name);
    // Each row gets a bar named "<name>Bar" and a pane named "<name>Pane" that first shows "100";
    // the row is then tagged with its volume role.
    LevelRowSpec layout(QString::fromUtf8(row.caption), row.address, base + "Bar", 84, 50,
                        base + "Pane", "100", ControlRole::None);
    layout.volume = row.volume;
    BuildLevelRow(make_, binding, volumes, layout, QPoint(10, y), volumeGeometry);
    y += 27;
  }

  // Device modes.
  QGroupBox* modes =
      make_.Group(page, QString(), QStringLiteral("设备模式管理"), QRect(10, 214, 430, 176));
  auto* current = make_.Label(modes, QStringLiteral("(当前模式：1)"), QRect(20, 24, 200, 20));
  current->setObjectName(QStringLiteral("CurrentModeLabel"));
  make_.Label(modes, QStringLiteral("设备模式："), QRect(10, 54, 90, 22),
              Qt::AlignRight | Qt::AlignVCenter);
  QStringList designModes;
  // The items run from "1-" to "16-". SysModeBoxChange drops the first two characters of items 0
  // to 8 and three after that, so "12-Live" gives the name "Live".
  for (int i = 1; i <= 16; ++i) designModes << QStringLiteral("%1-").arg(i);
  binding.Bind(
      make_.List(modes, QStringLiteral("SysModeBox"), designModes, 0, QRect(104, 54, 220, 22)),
      AddrCurrentMode);
  make_.Label(modes, QStringLiteral("模式名称："), QRect(10, 86, 90, 22),
              Qt::AlignRight | Qt::AlignVCenter);
  // The 20-character cap matches the maximum the tooltip states. The validator is parented to the
  // edit, so it goes when the edit does.
  QLineEdit* modeName = MakeLineEdit(modes, "PresetModeEdit", 20, false, QRect(104, 86, 220, 22));
  modeName->setValidator(new ModeNameValidator(modeName));
  // Chinese and other characters outside ASCII cannot be stored in a mode
  // name, so no input method is offered here.
  modeName->setAttribute(Qt::WA_InputMethodEnabled, false);
  modeName->setToolTip(QStringLiteral("模式名称只能包含英文字母、数字、空格和符号,最多20个"));
  make_.Command(modes, QStringLiteral("RzBmpButton121"), QStringLiteral("调用设备模式"),
                QRect(104, 126, 104, 28));
  // The save button starts disabled. ShowAccessLevel enables it, together with the gain group,
  // only when the stored access level is nonzero.
  make_
      .Command(modes, QStringLiteral("RzBmpButton138"), QStringLiteral("保存设备模式"),
               QRect(220, 126, 104, 28))
      ->setEnabled(false);

  // Device identifier (no frame).
  make_.Label(page, QStringLiteral("设备管理码："), QRect(20, 404, 100, 22),
              Qt::AlignRight | Qt::AlignVCenter);
  make_.Pane(page, QStringLiteral("DeviceIDLabel"), QStringLiteral("00000000"), std::nullopt,
             QRect(124, 404, 110, 22));

  // Preset files on the computer.
  QGroupBox* files =
      make_.Group(page, QString(), QStringLiteral("电脑数据备份管理"), QRect(452, 8, 668, 330));
  // The grid starts with no rows and is read-only, and a click selects a whole row. The column
  // widths 64 + 511 = 575 in a 600-pixel grid leave room for the scroll bar that is always shown.
  auto* grid = new QTableWidget(0, 2, files);
  grid->setObjectName(QStringLiteral("ValueListEditor1"));
  grid->setHorizontalHeaderLabels(
      {QStringLiteral("      序号"), QStringLiteral("                   （电脑）数据名称")});
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid->setColumnWidth(0, 64);
  grid->setColumnWidth(1, 511);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(20);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Tab leaves the grid for the next control instead of walking its cells.
  grid->setTabKeyNavigation(false);
  grid->setGeometry(12, 24, 600, 236);
  make_.Label(files, QStringLiteral("备份文件名称："), QRect(12, 274, 100, 22),
              Qt::AlignRight | Qt::AlignVCenter);
  // 32767 is QLineEdit's default maximum length, so the file name has no practical cap.
  MakeLineEdit(files, "FileEdit", 32767, false, QRect(116, 274, 220, 22));
  make_.Command(files, QStringLiteral("RzBmpButton119"), QStringLiteral("上传数据到设备"),
                QRect(350, 270, 120, 28));
  make_.Command(files, QStringLiteral("RzBmpButton120"), QStringLiteral("保存数据到电脑"),
                QRect(482, 270, 120, 28));
  auto* fileList = new QListWidget(files);
  fileList->setObjectName(QStringLiteral("FileListBox1"));
  fileList->hide();
  auto* fileMemo = new QPlainTextEdit(files);
  fileMemo->setObjectName(QStringLiteral("Memo1"));
  fileMemo->hide();

  // Key lock.
  QGroupBox* keyLock =
      make_.Group(page, QString(), QStringLiteral("自动键盘锁"), QRect(452, 346, 320, 250));
  // Only the first radio is bound to the address. RegisterChoice ties both buttons to AddrKeyLock,
  // and SysMusInputLevelClick numbers the members by their place in this list, so the order {off,
  // on} gives the values 0 and 1.
  PictureButton* lockOff = binding.Bind(make_.Radio(keyLock, QStringLiteral("SysPanelBtn1"), 0,
                                                    QStringLiteral("禁用"), QPoint(40, 34), 40),
                                        AddrKeyLock);
  PictureButton* lockOn = make_.Radio(keyLock, QStringLiteral("SysPanelBtn2"), 1,
                                      QStringLiteral("开启"), QPoint(140, 34), 40);
  binding.RegisterChoice(AddrKeyLock, {lockOff, lockOn});
  QGroupBox* keyPassword = make_.Group(keyLock, QString(), QStringLiteral("自动键盘锁密码修改"),
                                       QRect(10, 64, 300, 170));
  // The old key-lock password shows in clear and its edit is enabled. The two new-password edits
  // are masked and start disabled, and each edit takes at most 4 characters.
  const PasswordRow keyRows[3] = {{"旧密码：", "PassPanelLabel1", false, true},
                                  {"新密码输入：", "NewPassLabel1", true, false},
                                  {"新密码确定：", "NewPassLabel2", true, false}};
  // y is reused from the volume rows and reset here, so with 40-pixel spacing the rows sit at 30,
  // 70 and 110.
  y = 30;
  for (const PasswordRow& row : keyRows) {
    make_.Label(keyPassword, QString::fromUtf8(row.caption), QRect(10, y, 100, 22),
                Qt::AlignRight | Qt::AlignVCenter);
    MakeLineEdit(keyPassword, row.name, 4, row.masked, QRect(114, y, 150, 22), row.enabled);
    y += 40;
  }

  // Access level and system password.
  QGroupBox* users =
      make_.Group(page, QString(), QStringLiteral("系统用户设置"), QRect(782, 346, 338, 250));
  make_.Label(users, QStringLiteral("系统密码："), QRect(10, 28, 80, 22),
              Qt::AlignRight | Qt::AlignVCenter);
  MakeLineEdit(users, "SysPassEdit", 6, true, QRect(94, 28, 140, 22));
  make_.Command(users, QStringLiteral("RzBmpButton118"), QStringLiteral("确定"),
                QRect(244, 25, 70, 28));
  QGroupBox* level =
      make_.Group(users, QStringLiteral("SysUserMangerGrop"), QString(), QRect(10, 58, 318, 34));
  PictureButton* user = binding.Bind(make_.Radio(level, QStringLiteral("SysUserBtn"), 0,
                                                 QStringLiteral("用户"), QPoint(84, 12), 40),
                                     AddrAccessLevel);
  PictureButton* manager = make_.Radio(level, QStringLiteral("SysManagerBtn"), 1,
                                       QStringLiteral("管理员"), QPoint(184, 12), 50);
  // The user button is 0 and the manager button is 1. Writing this choice disables the
  // SysUserMangerGrop group, and ShowAccessLevel treats any nonzero value as manager.
  binding.RegisterChoice(AddrAccessLevel, {user, manager});
  QGroupBox* sysPassword =
      make_.Group(users, QString(), QStringLiteral("系统密码修改"), QRect(10, 98, 318, 142));
  // Unlike the key-lock rows, the old system password is masked too. Every edit here takes 6
  // characters, as SysPassEdit does, and with 36-pixel spacing the rows sit at 26, 62 and 98.
  const PasswordRow sysRows[3] = {{"旧密码：", "SysPanelLabel1", true, true},
                                  {"新密码输入：", "NewSysPassLabel1", true, false},
                                  {"新密码确定：", "NewSysPassLabel2", true, false}};
  y = 26;
  for (const PasswordRow& row : sysRows) {
    make_.Label(sysPassword, QString::fromUtf8(row.caption), QRect(10, y, 100, 22),
                Qt::AlignRight | Qt::AlignVCenter);
    MakeLineEdit(sysPassword, row.name, 6, row.masked, QRect(114, y, 150, 22), row.enabled);
    y += 36;
  }
}

}  // namespace aec
