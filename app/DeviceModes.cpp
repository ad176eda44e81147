// Recalling and saving the device's stored modes from the system page.
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include "DeviceLink.h"
#include "Frames.h"
#include "MainWindow.h"
#include "WindowParamLink.h"

namespace aec {

namespace {

// The name frame carries each character as its code minus 0x20 in one byte.
constexpr char16_t FirstNameCharacter = 0x20;
constexpr char16_t LastNameCharacter = 0x7F;

}  // namespace

bool IsStorableModeName(const QString& name) {
  return static_cast<std::size_t>(name.size()) <= ModeNameChars &&
         std::all_of(name.begin(), name.end(), [](QChar c) {
           return c.unicode() >= FirstNameCharacter && c.unicode() <= LastNameCharacter;
         });
}

void MainWindow::RzBmpButton121Click(PictureButton* button) {
  auto* modes = qobject_cast<QComboBox*>(binding_->Main(AddrCurrentMode));
  if (!button || !modes) return;
  const int i = modes->currentIndex();
  if (i < 0) return;  // an empty list names no mode
  const QString title = QStringLiteral("提示");
  // Without the device a recall or save would only change what the host
  // holds (the mode number, a name) and the next download would undo it.
  if (RefusedWhileNotConnected()) return;

  if (button->objectName() == QLatin1String("RzBmpButton121")) {
    if (!Ask(title, QStringLiteral("模式切换为") + modes->currentText() + QStringLiteral("?"),
             QuestionButtons::YesNo)) {
      return;
    }
    if (RefusedWhileNotConnected()) return;  // the link went while the question was open
    link_->WriteParam(AddrCurrentMode, i);
    return;
  }

  if (Params().ParamImage.Get(ChannelSystem, IndexOf(AddrAccessLevel)) != 1) {
    ShowMessage(QStringLiteral("用户模式无法执行保存操作!"));
    return;
  }
  const auto* nameEdit = Child<QLineEdit>("PresetModeEdit");
  const QString name = nameEdit ? nameEdit->text() : QString();
  // The name box takes nothing else; a name put there another way is refused
  // rather than stored as something the device would give back changed.
  if (!IsStorableModeName(name)) {
    ShowMessage(QStringLiteral("模式名称只能包含英文字母、数字、空格和符号,最多20个!"));
    return;
  }
  if (!Ask(title, QStringLiteral("保存当前模式为 %1-%2?").arg(i + 1).arg(name),
           QuestionButtons::YesNo)) {
    return;
  }
  if (RefusedWhileNotConnected()) return;
  link_->Attached()->StartModeSave(i, name.toStdString());
}

bool MainWindow::Ask(const QString& title, const QString& text, QuestionButtons buttons) {
  return questioner_ && questioner_(title, text, buttons);
}

}  // namespace aec
