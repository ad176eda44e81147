#include "Access.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QWidget>

#include "DeviceLink.h"

namespace aec {

namespace {

bool MovesFocus(const QKeyEvent& key) {
  return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}

}  // namespace

UserAccess::UserAccess(QWidget* root, LinkGetter link, MessageShower showMessage)
    : QObject(root), root_(root), link_(std::move(link)), showMessage_(std::move(showMessage)) {
  sysPass_ = Field("SysPassEdit");
  if (root) {
    unlockButton_ = root->findChild<QAbstractButton*>(QStringLiteral("RzBmpButton118"));
    levels_ = root->findChild<QWidget*>(QStringLiteral("SysUserMangerGrop"));
  }
  system_ = {Field("SysPanelLabel1"),     Field("NewSysPassLabel1"), Field("NewSysPassLabel2"),
             &ParamStore::SystemPassword, SystemPasswordLength,      AddrSystemPassword};
  keyLock_ = {Field("PassPanelLabel1"),     Field("NewPassLabel1"), Field("NewPassLabel2"),
              &ParamStore::KeyLockPassword, KeyLockPasswordLength,  AddrKeyLockPassword};
}

QLineEdit* UserAccess::Field(const char* name) const {
  return root_ ? root_->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
}

void UserAccess::Connect() {
  QLineEdit* const fields[] = {sysPass_,     system_.old,    system_.fresh,   system_.confirm,
                               keyLock_.old, keyLock_.fresh, keyLock_.confirm};
  for (QLineEdit* field : fields) {
    if (!field) continue;
    field->installEventFilter(this);
    // Keys are filtered below; this keeps pasted or dropped text to digits
    // too, and with no input method every digit arrives as a key press.
    if (!field->validator()) {
      field->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    }
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
  }
  if (unlockButton_) {
    connect(unlockButton_, &QAbstractButton::clicked, this, &UserAccess::RzBmpButton118Click,
            Qt::UniqueConnection);
  }
}

bool UserAccess::IsPasswordKey(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    default:
      break;
  }
  const QString text = key.text();
  return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

bool UserAccess::SysPassEditKeyPress(const QKeyEvent& key) {
  return IsPasswordKey(key);
}

bool UserAccess::SysPanelLabel1KeyPress(const QKeyEvent& key) {
  ChangePassword(system_);
  return IsPasswordKey(key);
}

bool UserAccess::PassPanelLabel1KeyPress(const QKeyEvent& key) {
  ChangePassword(keyLock_);
  return IsPasswordKey(key);
}

bool UserAccess::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* field = qobject_cast<QLineEdit*>(watched);
  // A disabled field takes no keys, so it starts nothing either.
  if (!field || !field->isEnabled()) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  bool typed = false;
  if (field == sysPass_) {
    typed = SysPassEditKeyPress(key);
  } else if (system_.Holds(field)) {
    typed = SysPanelLabel1KeyPress(key);
  } else if (keyLock_.Holds(field)) {
    typed = PassPanelLabel1KeyPress(key);
  } else {
    return false;
  }
  // Tab types nothing; it still moves on to the next field.
  return !(typed || MovesFocus(key));
}

void UserAccess::RzBmpButton118Click() {
  if (!sysPass_) return;
  const QString typed = sysPass_->text();
  DeviceLink* link = link_ ? link_() : nullptr;
  // Before the download the stored password is empty and nothing matches.
  const QString stored = link ? QString::fromStdString(link->Params().SystemPassword) : QString();
  sysPass_->clear();
  if (typed.size() != SystemPasswordLength || typed != stored) {
    if (showMessage_) showMessage_(QStringLiteral("密码错误!"));
    return;
  }
  if (!link->IsConnected()) return;
  if (levels_) levels_->setEnabled(true);
  link->SendTextCommand(AddrSystemPassword, typed.toStdString());
}

void UserAccess::ChangePassword(const PasswordSet& set) {
  DeviceLink* link = link_ ? link_() : nullptr;
  if (!link || !set.old || !set.fresh || !set.confirm) return;
  std::string& stored = link->Params().*set.stored;
  const QString current = QString::fromStdString(stored);
  if (set.old->text() != current || current.size() != set.length || !link->IsConnected()) {
    return;
  }
  set.fresh->setEnabled(true);
  if (set.fresh->text().size() == set.length) set.confirm->setEnabled(true);

  const QString fresh = set.fresh->text();
  const QString confirm = set.confirm->text();
  if (fresh.size() != set.length || confirm.size() != set.length) return;
  if (fresh != current && fresh == confirm) {
    // The device keeps its password until it has the frame, so the host takes
    // the new one only once the frame went out. Otherwise both keep the old
    // one, the operator is told, and the fields stay for another try.
    if (!link->SendTextCommand(set.address, fresh.toStdString())) {
      if (showMessage_) showMessage_(QStringLiteral("密码修改失败!"));
      return;
    }
    stored = fresh.toStdString();
  } else if (fresh != confirm) {
    if (showMessage_) showMessage_(QStringLiteral("密码不一致!"));
  }
  // The third case, the new password equal to the old, just starts over.
  ResetPasswordSet(set);
}

void UserAccess::ResetPasswordSet(const PasswordSet& set) {
  set.fresh->setEnabled(false);
  set.confirm->setEnabled(false);
  set.fresh->clear();
  set.confirm->clear();
  set.old->clear();
}

}  // namespace aec
