// The preset files on the system page: where they live, the list, saving the
// host's copy of the device to a file and loading a file back (which uploads
// it when the device is connected).
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableWidget>

#include <algorithm>
#include <array>

#include "DeviceLink.h"
#include "MainWindow.h"
#include "PresetFiles.h"
#include "WindowParamLink.h"

namespace aec {

namespace {

bool WritableDirectory(const QString& path) {
  const QFileInfo info(path);
  return info.isDir() && info.isWritable();
}

// Keys that keep working in the preset grid: Tab and Shift+Tab move on to
// the next control, the rest move the current row.
constexpr std::array<int, 10> GridNavigationKeys{
    Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Left,
    Qt::Key_Right, Qt::Key_Home,    Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};

// The grid lists names; they are not edited there, and a typed letter must
// not jump to a row either. Every other key press is dropped.
class GridKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return std::ranges::find(GridNavigationKeys, key) == GridNavigationKeys.end();
  }
};

// The first row listing `name` (as the list shows it, cut at its first ".")
// becomes the current one; false when it is not listed.
bool SelectListedName(QTableWidget& grid, const QString& name) {
  const QString listed = TextBeforeDot(name);
  for (int row = 0; row < grid.rowCount(); ++row) {
    const QTableWidgetItem* item = grid.item(row, 1);
    if (item && item->text() == listed) {
      grid.setCurrentCell(row, 1);
      return true;
    }
  }
  return false;
}

// The name the current row lists; empty without one.
QString CurrentListedName(const QTableWidget& grid) {
  const int row = grid.currentRow();
  const QTableWidgetItem* item = row >= 0 ? grid.item(row, 1) : nullptr;
  return item ? item->text() : QString();
}

}  // namespace

void MainWindow::PreparePresetDirectory() {
  // A portable copy (an unpacked or built tree) keeps its presets beside the
  // program when it can; an installed one never writes beside itself, even
  // when it could (run as root), and keeps them in the user's data directory.
  if (!IsUnderPrefix(programDirectory_, SystemPrefixes) &&
      EnsurePresetDirectory(programDirectory_) &&
      WritableDirectory(PresetDirectoryPath(programDirectory_))) {
    presetBase_ = programDirectory_;
  } else {
    presetBase_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EnsurePresetDirectory(presetBase_);
  }
  if (auto* grid = Child<QWidget>("ValueListEditor1")) {
    grid->setToolTip(QDir::toNativeSeparators(PresetDirectoryPath(presetBase_)));
  }
  WatchPresetFolder();
}

void MainWindow::WatchPresetFolder() {
  if (!presetWatcher_) {
    presetWatcher_ = new QFileSystemWatcher(this);
    connect(presetWatcher_, &QFileSystemWatcher::directoryChanged, this,
            [this] { FollowPresetFolder(); });
  }
  if (const QStringList watched = presetWatcher_->directories(); !watched.isEmpty()) {
    presetWatcher_->removePaths(watched);
  }
  const QString folder = PresetDirectoryPath(presetBase_);
  if (!presetBase_.isEmpty() && QFileInfo(folder).isDir()) presetWatcher_->addPath(folder);
}

void MainWindow::FillPresetList() {
  FileNameTable =
      presetBase_.isEmpty() ? QStringList() : ListPresetNames(PresetDirectoryPath(presetBase_));
  auto* grid = Child<QTableWidget>("ValueListEditor1");
  if (!grid) return;
  grid->clearContents();
  grid->setRowCount(static_cast<int>(FileNameTable.size()));
  for (int i = 0; i < FileNameTable.size(); ++i) {
    grid->setItem(i, 0, new QTableWidgetItem(QString::number(i)));
    grid->setItem(i, 1, new QTableWidgetItem(FileNameTable[i]));
  }
}

void MainWindow::RefreshPresetList() {
  FillPresetList();
  auto* grid = Child<QTableWidget>("ValueListEditor1");
  if (!grid) return;
  if (grid->rowCount() > 0 && grid->currentRow() < 0) grid->setCurrentCell(0, 1);
  if (auto* edit = Child<QLineEdit>("FileEdit")) {
    edit->setText(TextBeforeDot(CurrentListedName(*grid)));
  }
}

void MainWindow::FollowPresetFolder() {
  auto* grid = Child<QTableWidget>("ValueListEditor1");
  if (!grid) {
    FillPresetList();
    return;
  }
  const QString selected = CurrentListedName(*grid);
  const int row = grid->currentRow();
  {
    // The rows change under the operator: the name box is not rewritten on
    // the way, so a name being typed stays.
    const QSignalBlocker quiet(grid);
    FillPresetList();
    if (!SelectListedName(*grid, selected) && grid->rowCount() > 0) {
      grid->setCurrentCell(std::clamp(row, 0, grid->rowCount() - 1), 1);
    }
  }
  // The selected file went (removed or renamed): the box showed its name
  // and now shows the row selected instead.
  auto* edit = Child<QLineEdit>("FileEdit");
  const QString now = CurrentListedName(*grid);
  if (edit && now != selected && edit->text() == TextBeforeDot(selected)) {
    edit->setText(TextBeforeDot(now));
  }
}

void MainWindow::ValueListEditor1Click(int row) {
  auto* grid = Child<QTableWidget>("ValueListEditor1");
  auto* edit = Child<QLineEdit>("FileEdit");
  if (!grid || !edit || row < 0) return;
  const QTableWidgetItem* item = grid->item(row, 1);
  if (!item) return;
  edit->setText(TextBeforeDot(item->text()));
  if (WindowReady) edit->setFocus();
}

void MainWindow::RzBmpButton120Click() {
  auto* edit = Child<QLineEdit>("FileEdit");
  const QString name = edit ? edit->text() : QString();
  // Before any device (or file) has been shown the window holds start-up
  // values only: a file of them would look like a backup and be none.
  if (!HoldsDeviceValues) {
    ShowMessage(QStringLiteral("设备未连接!"));
    return;
  }
  // A blank name would make a file the list shows as nothing.
  if (name.trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("请输入备份文件名称!"));
    return;
  }
  // Asked of the list and of the file system: a file made since the list was
  // read, or a case-blind file system, would otherwise be replaced without a
  // question.
  if (FileNameTable.contains(name) || PresetFileExists(presetBase_, name)) {
    if (!Ask(QStringLiteral("*系统提示*"), QStringLiteral("文件已存在,覆盖它吗?"),
             QuestionButtons::OkCancel)) {
      return;
    }
  }
  const PresetWriteResult written = SavePreset(presetBase_, name, Params());
  if (!written.ok()) {
    QString text = QString::fromUtf8(PresetErrorText(written.error));
    if (!written.detail.isEmpty()) text += QStringLiteral("\n") + written.detail;
    ShowPlainMessage(text);
  }
  RefreshPresetList();
  // The list points at what was saved and the box keeps its name, so a
  // second save goes to the same file, not to whichever row came first.
  if (auto* grid = Child<QTableWidget>("ValueListEditor1")) SelectListedName(*grid, name);
  if (edit) edit->setText(name);
}

void MainWindow::RzBmpButton119Click() {
  // A file loaded while not connected could only reach the tables, where the
  // next download discards it: nothing is taken in then.
  if (RefusedWhileNotConnected()) return;
  const auto* edit = Child<QLineEdit>("FileEdit");
  const QString name = edit ? edit->text() : QString();
  if (!Ask(QStringLiteral("Confirm"), QStringLiteral("加载模式：") + name + QStringLiteral(" ?"),
           QuestionButtons::YesNo)) {
    return;
  }
  if (RefusedWhileNotConnected()) return;  // the link went while the question was open
  const PresetReadResult read = LoadPreset(presetBase_, name, Params());
  if (!read.ok()) {
    ShowPlainMessage(QString::fromUtf8(PresetErrorText(read.error)));
    return;
  }
  HoldsDeviceValues = true;
  // Uploads channels 0 to 8; the pages show them when the upload ends.
  link_->Attached()->ConnectionEvent(EventUpload);
}

bool MainWindow::RefusedWhileNotConnected() {
  const DeviceLink* link = link_->Attached();
  if (link && link->IsConnected()) return false;
  ShowMessage(QStringLiteral("设备未连接!"));
  return true;
}

void MainWindow::ShowPlainMessage(const QString& text) {
  if (answerer_) answerer_(windowTitle(), text);
}

void MainWindow::ConnectModesAndPresets() {
  for (const char* name : {"RzBmpButton121", "RzBmpButton138"}) {
    if (auto* button = Child<PictureButton>(name)) {
      connect(button, &QAbstractButton::clicked, this,
              [this, button] { RzBmpButton121Click(button); });
    }
  }
  if (auto* save = Child<PictureButton>("RzBmpButton120")) {
    connect(save, &QAbstractButton::clicked, this, [this] { RzBmpButton120Click(); });
  }
  if (auto* load = Child<PictureButton>("RzBmpButton119")) {
    connect(load, &QAbstractButton::clicked, this, [this] { RzBmpButton119Click(); });
  }
  if (auto* grid = Child<QTableWidget>("ValueListEditor1")) {
    connect(grid, &QTableWidget::cellClicked, this,
            [this](int row, int) { ValueListEditor1Click(row); });
    // The name box follows the current row however it moved (keys too).
    connect(grid, &QTableWidget::currentCellChanged, this, [this, grid](int row) {
      const QTableWidgetItem* item = row >= 0 ? grid->item(row, 1) : nullptr;
      auto* edit = Child<QLineEdit>("FileEdit");
      if (item && edit) edit->setText(TextBeforeDot(item->text()));
    });
    grid->installEventFilter(new GridKeyFilter(grid));
  }
}

}  // namespace aec
