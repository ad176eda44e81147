// User and manager access on the system page: the system password unlocks
// the level choice ("用户" / "管理员") for one press, and both device
// passwords (system, keypad lock) can be changed. The passwords are the
// device's own, as read by the download; nothing is kept on the PC.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "ParamTables.h"

class QAbstractButton;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace aec {

class DeviceLink;

class UserAccess : public QObject {
  Q_OBJECT

 public:
  // The link object, or null while none is attached (then nothing unlocks).
  using LinkGetter = std::function<DeviceLink*()>;
  // A message box titled "提示" with one OK button.
  using MessageShower = std::function<void(const QString& text)>;

  static constexpr int SystemPasswordLength = 6;
  static constexpr int KeyLockPasswordLength = 4;

  // Finds the password fields, "确定" and the level group by name under
  // root, which owns the object.
  UserAccess(QWidget* root, LinkGetter link, MessageShower showMessage);

  // Installs the key filters on the seven password fields and connects "确定".
  void Connect();

  // "确定": an exact match with the system password enables the level group
  // while connected and tells the device the password was given.
  void RzBmpButton118Click();

  // Keys typed into the password fields; true when the key may reach the
  // field. The change procedures run first, on the texts before the key.
  bool SysPassEditKeyPress(const QKeyEvent& key);
  bool SysPanelLabel1KeyPress(const QKeyEvent& key);
  bool PassPanelLabel1KeyPress(const QKeyEvent& key);

  // Only the digits 0 to 9, Backspace and Enter are typed into a password.
  static bool IsPasswordKey(const QKeyEvent& key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The old, new and confirmation fields of one password, the stored
  // password they change, its length and the address the new one goes to.
  struct PasswordSet {
    QPointer<QLineEdit> old;
    QPointer<QLineEdit> fresh;
    QPointer<QLineEdit> confirm;
    std::string ParamStore::*stored = nullptr;
    int length = 0;
    ParamAddress address = 0;

    bool Holds(const QObject* field) const {
      return field && (field == old || field == fresh || field == confirm);
    }
  };

  void ChangePassword(const PasswordSet& set);
  static void ResetPasswordSet(const PasswordSet& set);
  QLineEdit* Field(const char* name) const;

  QPointer<QWidget> root_;
  LinkGetter link_;
  MessageShower showMessage_;
  QPointer<QLineEdit> sysPass_;
  QPointer<QAbstractButton> unlockButton_;
  QPointer<QWidget> levels_;
  PasswordSet system_;
  PasswordSet keyLock_;
};

}  // namespace aec
