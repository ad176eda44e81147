// Recalling and saving the device's stored modes from the system page.
#include <QComboBox>
#include <QLineEdit>

#include "MainFrm.h"
#include "Unit3.h"
#include "WindowParamLink.h"

namespace aec {

void TForm1::RzBmpButton121Click(PictureButton* button) {
  auto* modes = qobject_cast<QComboBox*>(binding_->Main(AddrCurrentMode));
  if (!button || !modes) return;
  const int i = modes->currentIndex();
  if (i < 0) return;  // an empty list names no mode
  const QString title = QStringLiteral("提示");

  if (button->objectName() == QLatin1String("RzBmpButton121")) {
    if (!Ask(title, QStringLiteral("模式切换为") + modes->currentText() + QStringLiteral("?"),
             QuestionButtons::YesNo)) {
      return;
    }
    link_->WriteParam(AddrCurrentMode, i);
    return;
  }

  if (Params().ParamImage.Get(ChannelSystem, IndexOf(AddrAccessLevel)) != 1) {
    ShowMessage(QStringLiteral("用户模式无法执行保存操作!"));
    return;
  }
  const auto* nameEdit = Child<QLineEdit>("PresetModeEdit");
  const QString name = nameEdit ? nameEdit->text() : QString();
  if (!Ask(title, QStringLiteral("保存当前模式为 %1-%2?").arg(i + 1).arg(name),
           QuestionButtons::YesNo)) {
    return;
  }
  if (TForm3* link = link_->Attached()) {
    link->StartModeSave(i, name.toStdString());
  } else {
    Params().ModeNames[static_cast<std::size_t>(std::min(i, ModeCount - 1))] = name.toStdString();
  }
}

bool TForm1::Ask(const QString& title, const QString& text, QuestionButtons buttons) {
  return questioner_ && questioner_(title, text, buttons);
}

}  // namespace aec
