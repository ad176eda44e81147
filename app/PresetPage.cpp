// The preset files on the system page: where they live, the list, saving the
// host's copy of the device to a file and loading a file back (which uploads
// it when the device is connected).
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableWidget>

#include "MainFrm.h"
#include "PresetFiles.h"
#include "Unit3.h"
#include "WindowParamLink.h"

namespace aec {

namespace {

bool WritableDirectory(const QString& path) {
  const QFileInfo info(path);
  return info.isDir() && info.isWritable();
}

}  // namespace

void TForm1::PreparePresetDirectory() {
  // A portable copy keeps its presets beside the program; an installed one
  // cannot write there and keeps them in the user's data directory.
  if (EnsurePresetDirectory(programDirectory_) &&
      WritableDirectory(PresetDirectoryPath(programDirectory_))) {
    presetBase_ = programDirectory_;
  } else {
    presetBase_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EnsurePresetDirectory(presetBase_);
  }
  if (auto* grid = Child<QWidget>("ValueListEditor1")) {
    grid->setToolTip(QDir::toNativeSeparators(PresetDirectoryPath(presetBase_)));
  }
}

void TForm1::RefreshPresetList() {
  auto* grid = Child<QTableWidget>("ValueListEditor1");
  FileNameTable =
      presetBase_.isEmpty() ? QStringList() : ListPresetNames(PresetDirectoryPath(presetBase_));
  if (!grid) return;
  grid->clearContents();
  grid->setRowCount(static_cast<int>(FileNameTable.size()));
  for (int i = 0; i < FileNameTable.size(); ++i) {
    grid->setItem(i, 0, new QTableWidgetItem(QString::number(i)));
    grid->setItem(i, 1, new QTableWidgetItem(FileNameTable[i]));
  }
  if (grid->rowCount() > 0 && grid->currentRow() < 0) grid->setCurrentCell(0, 1);
  if (auto* edit = Child<QLineEdit>("FileEdit")) {
    const int row = grid->currentRow();
    const QTableWidgetItem* item = row >= 0 ? grid->item(row, 1) : nullptr;
    edit->setText(item ? TextBeforeDot(item->text()) : QString());
  }
}

void TForm1::ValueListEditor1Click(int row) {
  auto* grid = Child<QTableWidget>("ValueListEditor1");
  auto* edit = Child<QLineEdit>("FileEdit");
  if (!grid || !edit || row < 0) return;
  const QTableWidgetItem* item = grid->item(row, 1);
  if (!item) return;
  edit->setText(TextBeforeDot(item->text()));
  if (WindowReady) edit->setFocus();
}

void TForm1::RzBmpButton120Click() {
  const auto* edit = Child<QLineEdit>("FileEdit");
  const QString name = edit ? edit->text() : QString();
  if (name.isEmpty()) return;
  // Asked of the list and of the file system: a case-blind file system would
  // otherwise replace another file without a question.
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
}

void TForm1::RzBmpButton119Click() {
  const auto* edit = Child<QLineEdit>("FileEdit");
  const QString name = edit ? edit->text() : QString();
  if (!Ask(QStringLiteral("Confirm"), QStringLiteral("加载模式：") + name + QStringLiteral(" ?"),
           QuestionButtons::YesNo)) {
    return;
  }
  const PresetReadResult read = LoadPreset(presetBase_, name, Params());
  if (!read.ok()) {
    ShowPlainMessage(QString::fromUtf8(PresetErrorText(read.error)));
    return;
  }
  // Uploads channels 0 to 8 when connected; otherwise only the block changed.
  if (TForm3* link = link_->Attached()) link->ConnectionEvent(EventUpload);
}

void TForm1::ShowPlainMessage(const QString& text) {
  if (answerer_) answerer_(windowTitle(), text);
}

void TForm1::ConnectModesAndPresets() {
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
    // Names are not edited in the grid: every key typed there is dropped.
    grid->installEventFilter(this);
  }
}

}  // namespace aec
