// The graph's context menu: the bands on show exchanged with the
// one-line-per-filter text that measurement programs write, through a file
// or the clipboard. A text read in is fitted to the bands, the operator sees
// how closely, and on "是" the bands are written like any other band edit.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QSaveFile>

#include "MainWindow.h"
#include "NumberFormat.h"
#include "WindowParamLink.h"

namespace aec {

namespace {

const QString EqFileFilter = QStringLiteral("*.txt");
// Lines of each list the report shows before it only counts the rest.
constexpr std::size_t ReportListLines = 3;

// The channel as the pages name it, with the Sing/Dance set on show where the
// channel's bands have one.
QString ChannelCaption(int channel, bool dance) {
  static constexpr const char* Captions[EqChannelCount] = {"音乐",       "麦克风A组", "麦克风B组",
                                                           "效果",       "混响",      "主输出",
                                                           "超低音输出", "中置输出",  "后置输出"};
  QString caption = QString::fromUtf8(Captions[static_cast<std::size_t>(channel)]);
  const int first = EqFieldIndex(channel, 0, EqFieldType);
  if (BlockIndexOf(channel, first, 1) != BlockIndexOf(channel, first, 0)) {
    caption += dance ? QStringLiteral("（舞蹈）") : QStringLiteral("（唱歌）");
  }
  return caption;
}

// A heading and the first lines of a list, indented; nothing for an empty list.
QString ReportList(const QString& heading, const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  QString text = heading + QLatin1Char('\n');
  for (std::size_t i = 0; i < lines.size() && i < ReportListLines; ++i) {
    text += QStringLiteral("  ") + QString::fromStdString(lines[i]) + QLatin1Char('\n');
  }
  if (lines.size() > ReportListLines) {
    text += QStringLiteral("  ……另有%1条\n").arg(lines.size() - ReportListLines);
  }
  return text;
}

QString ReportText(const QString& target, const EqFitReport& report) {
  // The header and note lines a measurement program writes above its filters
  // are only counted: the lines that change what is applied (filters that are
  // off, the preamp) are the ones to read.
  std::vector<std::string> notUsed;
  std::size_t readPast = 0;
  for (const std::string& line : report.skipped) {
    if (line.ends_with(ReadPastNote)) {
      ++readPast;
    } else {
      notUsed.push_back(line);
    }
  }
  QString text = QStringLiteral("导入到：%1\n").arg(target) +
                 QStringLiteral("最大偏差：%1 dB\n")
                     .arg(QString::fromStdString(FormatFixed(report.maxDeviationDb, 1))) +
                 ReportList(QStringLiteral("超出设备范围："), report.clamped) +
                 ReportList(QStringLiteral("未导入的行："), notUsed);
  if (readPast > 0) text += QStringLiteral("已略过%1行说明文字\n").arg(readPast);
  return text + QStringLiteral("应用这些EQ设置吗?");
}

QString RefusalText(const std::string& reason) {
  return QStringLiteral("无法导入EQ：\n") + QString::fromStdString(reason);
}

}  // namespace

void MainWindow::BuildEqExchangeMenu() {
  eqMenu_ = new QMenu(this);
  eqMenu_->setObjectName(QStringLiteral("EqExchangeMenu"));
  const struct {
    const char* caption;
    void (MainWindow::*run)();
  } entries[] = {{"导入EQ...", &MainWindow::ImportEqFile},
                 {"导出EQ...", &MainWindow::ExportEqFile},
                 {"复制EQ", &MainWindow::CopyEq},
                 {"粘贴EQ", &MainWindow::PasteEq}};
  for (const auto& entry : entries) {
    QAction* action = eqMenu_->addAction(QString::fromUtf8(entry.caption));
    connect(action, &QAction::triggered, this, [this, run = entry.run] { (this->*run)(); });
  }
  eqFolder_ = QDir::homePath();
  chooser_ = [this](FileDialogKind kind, const QString& title, const QString& start,
                    const QString& filter) {
    return kind == FileDialogKind::Open ? QFileDialog::getOpenFileName(this, title, start, filter)
                                        : QFileDialog::getSaveFileName(this, title, start, filter);
  };
}

void MainWindow::ShowEqExchangeMenu(QPoint globalAt) {
  const bool withBands = EqExchangeChannel() >= 0;
  for (QAction* action : eqMenu_->actions()) {
    if (action != undoAction_ && action != redoAction_) action->setEnabled(withBands);
  }
  eqMenu_->popup(globalAt);
}

int MainWindow::EqExchangeChannel() {
  const int page = binding_->ShownPage();
  int channel = binding_->ShownChannel();
  if (page < 0 || page >= EqGroupCount || channel < 0 || channel >= EqChannelCount) return -1;
  if (channel == ChannelMicA && Params().MicBSelected != 0) channel = ChannelMicB;
  return EqBandCount[static_cast<std::size_t>(channel)] > 0 ? channel : -1;
}

QString MainWindow::ChooseEqFile(FileDialogKind kind, const QString& title, const QString& start) {
  const QString path = chooser_ ? chooser_(kind, title, start, EqFileFilter) : QString();
  if (!path.isEmpty()) eqFolder_ = QFileInfo(path).absolutePath();
  return path;
}

bool MainWindow::RefusedEqImport() {
  if (EqExchangeChannel() < 0) return true;  // the menu's entries are disabled there
  // Like a drag: the music EQ follows the automatic mode, not the operator.
  if (!EqEditable()) {
    ShowMessage(QStringLiteral("自动模式下不能修改音乐EQ!"));
    return true;
  }
  return false;
}

void MainWindow::ImportEqFile() {
  if (RefusedEqImport()) return;
  const QString path = ChooseEqFile(FileDialogKind::Open, QStringLiteral("导入EQ"), eqFolder_);
  if (path.isEmpty()) return;
  ImportEqText(ReadEqTextFile(QFile::encodeName(path).toStdString()));
}

void MainWindow::PasteEq() {
  if (RefusedEqImport()) return;
  const QString text = QGuiApplication::clipboard()->text();
  if (text.trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("剪贴板中没有EQ文本!"));
    return;
  }
  ImportEqText(ParseEqText(text.toStdString()));
}

void MainWindow::ExportEqFile() {
  const int channel = EqExchangeChannel();
  if (channel < 0) return;
  const QString suggested =
      QString::fromStdString(EqChannelName(channel)) + QStringLiteral("-eq.txt");
  QString path = ChooseEqFile(FileDialogKind::Save, QStringLiteral("导出EQ"),
                              QDir(eqFolder_).filePath(suggested));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
  QSaveFile file(path);
  const std::string text = ExportEqText(HeldBands(Params(), channel));
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(text.data(), static_cast<qint64>(text.size())) ==
                           static_cast<qint64>(text.size()) &&
                       file.commit();
  if (!written) ShowMessage(QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(path));
}

void MainWindow::CopyEq() {
  const int channel = EqExchangeChannel();
  if (channel < 0) return;
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(ExportEqText(HeldBands(Params(), channel))));
}

void MainWindow::ImportEqText(const std::variant<ParsedEqText, EqTextError>& read) {
  if (const auto* refused = std::get_if<EqTextError>(&read)) {
    ShowMessage(RefusalText(refused->Message()));
    return;
  }
  const int channel = EqExchangeChannel();
  if (channel < 0) return;
  const auto fit =
      FitToChannel(std::get<ParsedEqText>(read), channel, HeldBands(Params(), channel));
  if (const auto* refused = std::get_if<EqFitError>(&fit)) {
    ShowMessage(RefusalText(refused->reason));
    return;
  }
  const EqFitReport& report = std::get<EqFitReport>(fit);
  const QString target = ChannelCaption(channel, Params().DanceMode != 0);
  if (!Ask(QStringLiteral("导入EQ"), ReportText(target, report), QuestionButtons::YesNo)) return;
  // The device may have switched to automatic mode while the box was open.
  if (RefusedEqImport() || EqExchangeChannel() != channel) return;
  ApplyFittedBands(channel, report.bands);
}

void MainWindow::ApplyFittedBands(int channel, const std::vector<EqBandFields>& bands) {
  const std::vector<EqBandFields> before = HeldBands(Params(), channel);
  for (std::size_t b = 0; b < bands.size() && b < before.size(); ++b) {
    if (bands[b] != before[b]) link_->WriteBand(channel, static_cast<int>(b), bands[b]);
  }
  // The boxes, bars and graph, as after "EQ重置".
  RefreshAllControls(channel);
  RedrawSelectedBand();
}

}  // namespace aec
