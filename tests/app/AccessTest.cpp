// The system password unlocks the level choice; both device passwords are
// changed from the system page. Keys are typed into the real fields.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "Access.h"
#include "Frames.h"
#include "LinkedWindow.h"
#include "Widgets.h"

namespace aec::test {
namespace {

Bytes PasswordFrame(ParamAddress address, const Bytes& digits) {
  return BuildBlockFrame(CmdWrite, address, digits).value_or(Bytes{});
}

class AccessTest : public LinkedWindowTest {
 protected:
  AccessTest() {
    // The window may already have wired its own; otherwise wire one here.
    if (!window.findChild<UserAccess*>()) {
      (new UserAccess(
           &window, [this] { return &link; },
           [this](const QString& text) { window.ShowMessage(text); }))
          ->Connect();
    }
    // As every whole-page refresh leaves it.
    Find("SysUserMangerGrop")->setEnabled(false);
  }

  void Type(const char* field, const char* text) { QTest::keyClicks(Find<QLineEdit>(field), text); }
  void Press(const char* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Find<QLineEdit>(field), key, modifiers);
  }
  QString Text(const char* field) { return Find<QLineEdit>(field)->text(); }
  bool Enabled(const char* field) { return Find(field)->isEnabled(); }
  std::vector<QString> Texts() const {
    std::vector<QString> texts;
    for (const Message& message : messages) {
      EXPECT_EQ(message.title, "提示");
      texts.push_back(message.text);
    }
    return texts;
  }
};

TEST_F(AccessTest, TheSystemPasswordUnlocksTheLevelChoiceOnlyWhenRightAndConnected) {
  const struct {
    const char* stored;
    const char* typed;
    bool connected;
    bool unlocks;
    const char* message;  // nullptr: none
  } cases[] = {
      {"907135", "907135", true, true, nullptr},
      {"907135", "907135", false, false, nullptr},
      {"907135", "907136", true, false, "密码错误!"},
      {"907135", "90713", true, false, "密码错误!"},  // a prefix is not enough
      {"907135", "", true, false, "密码错误!"},
      {"", "000000", true, false, "密码错误!"},         // nothing read from the device yet
      {"9071310", "907131", true, false, "密码错误!"},  // a digit byte of 10
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + c.typed);
    Connected();
    // The port stays open: a wrong send would show.
    if (!c.connected) peer.LinkState() = LinkNotReady;
    link.Params().SystemPassword = c.stored;
    Find("SysUserMangerGrop")->setEnabled(false);
    messages.clear();

    Type("SysPassEdit", c.typed);
    ASSERT_EQ(Text("SysPassEdit"), c.typed);
    Find<PictureButton>("RzBmpButton118")->click();

    EXPECT_EQ(Text("SysPassEdit"), "");
    EXPECT_EQ(Enabled("SysUserMangerGrop"), c.unlocks);
    const std::vector<Bytes> sent =
        c.unlocks ? std::vector<Bytes>{PasswordFrame(0x0904, {9, 0, 7, 1, 3, 5})}
                  : std::vector<Bytes>{};
    EXPECT_EQ(port.Frames(), sent);
    const std::vector<QString> shown =
        c.message ? std::vector<QString>{QString::fromUtf8(c.message)} : std::vector<QString>{};
    EXPECT_EQ(Texts(), shown);
    port.Close();
  }
}

TEST_F(AccessTest, OnlyDigitsBackspaceAndEnterReachAPasswordField) {
  Type("SysPassEdit", "1a2 b-3");
  EXPECT_EQ(Text("SysPassEdit"), "123");
  Press("SysPassEdit", Qt::Key_Left);  // the cursor stays at the end
  Type("SysPassEdit", "4");
  EXPECT_EQ(Text("SysPassEdit"), "1234");
  Press("SysPassEdit", Qt::Key_Home);
  Press("SysPassEdit", Qt::Key_Delete);
  EXPECT_EQ(Text("SysPassEdit"), "1234");
  Press("SysPassEdit", Qt::Key_Backspace);
  EXPECT_EQ(Text("SysPassEdit"), "123");
  Press("SysPassEdit", Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(Text("SysPassEdit"), "123");

  QGuiApplication::clipboard()->setText(QStringLiteral("55"));
  ASSERT_EQ(QGuiApplication::clipboard()->text(), "55");
  Press("SysPassEdit", Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Text("SysPassEdit"), "123");
  Find<QLineEdit>("SysPassEdit")->insert(QStringLiteral("6x"));  // as a paste or drop would
  EXPECT_EQ(Text("SysPassEdit"), "123");

  QSignalSpy entered(Find<QLineEdit>("SysPassEdit"), &QLineEdit::returnPressed);
  Press("SysPassEdit", Qt::Key_Return);
  EXPECT_EQ(entered.count(), 1);

  // The same filter on the six change fields (enabled here by hand).
  for (const char* field : {"SysPanelLabel1", "NewSysPassLabel1", "NewSysPassLabel2",
                            "PassPanelLabel1", "NewPassLabel1", "NewPassLabel2"}) {
    SCOPED_TRACE(field);
    Find(field)->setEnabled(true);
    Type(field, "7a8.");
    EXPECT_EQ(Text(field), "78");
  }
}

// The two password changes: the keypad lock's and the system's fields, the
// stored password, the old and the new digits and the frame the new ones make.
struct PasswordChange {
  const char* old;
  const char* fresh;
  const char* confirm;
  std::string ParamStore::*stored;
  const char* was;
  const char* becomes;
  Bytes sent;
};
std::vector<PasswordChange> PasswordChanges() {
  return {
      {"PassPanelLabel1", "NewPassLabel1", "NewPassLabel2", &ParamStore::KeyLockPassword, "2468",
       "1357", PasswordFrame(0x0905, {1, 3, 5, 7})},
      {"SysPanelLabel1", "NewSysPassLabel1", "NewSysPassLabel2", &ParamStore::SystemPassword,
       "090807", "123450", PasswordFrame(0x0904, {1, 2, 3, 4, 5, 0})},
  };
}

TEST_F(AccessTest, AChangeStepsOnOneKeyLaterAndSendsTheNewPassword) {
  for (const PasswordChange& s : PasswordChanges()) {
    SCOPED_TRACE(s.old);
    Connected();
    link.Params().*s.stored = s.was;

    Type(s.old, s.was);
    EXPECT_FALSE(Enabled(s.fresh));  // the last digit saw the old text incomplete
    Press(s.old, Qt::Key_X);         // discarded, yet it runs the change
    EXPECT_EQ(Text(s.old), s.was);
    EXPECT_TRUE(Enabled(s.fresh));
    EXPECT_FALSE(Enabled(s.confirm));

    Type(s.fresh, s.becomes);
    EXPECT_FALSE(Enabled(s.confirm));
    Press(s.fresh, Qt::Key_Return);
    EXPECT_TRUE(Enabled(s.confirm));

    Type(s.confirm, s.becomes);
    EXPECT_TRUE(port.Frames().empty());
    Press(s.confirm, Qt::Key_Return);

    EXPECT_EQ(port.Frames(), std::vector<Bytes>{s.sent});
    EXPECT_EQ(link.Params().*s.stored, s.becomes);
    for (const char* field : {s.old, s.fresh, s.confirm}) EXPECT_EQ(Text(field), "") << field;
    EXPECT_FALSE(Enabled(s.fresh));
    EXPECT_FALSE(Enabled(s.confirm));
    EXPECT_TRUE(messages.empty());
    port.Close();
  }
}

// The host takes a new password only once its frame went out: a failed
// write keeps the old one on both sides, says so, and leaves the fields for
// another try, which then goes through.
TEST_F(AccessTest, AFailedWriteKeepsTheOldPasswordAndSaysSo) {
  for (const PasswordChange& s : PasswordChanges()) {
    SCOPED_TRACE(s.old);
    Connected();
    link.Params().*s.stored = s.was;
    messages.clear();
    port.FailWrites(QStringLiteral("Input/output error"));

    Type(s.old, s.was);
    Press(s.old, Qt::Key_Return);
    Type(s.fresh, s.becomes);
    Press(s.fresh, Qt::Key_Return);
    Type(s.confirm, s.becomes);
    Press(s.confirm, Qt::Key_Return);

    EXPECT_TRUE(port.Frames().empty());
    EXPECT_EQ(link.Params().*s.stored, s.was);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().title, "提示");
    EXPECT_EQ(messages.back().text, "密码修改失败!");
    EXPECT_EQ(Text(s.confirm), s.becomes);  // kept for another try

    port.AcceptWrites();
    messages.clear();
    Press(s.confirm, Qt::Key_Return);
    EXPECT_EQ(port.Frames(), std::vector<Bytes>{s.sent});
    EXPECT_EQ(link.Params().*s.stored, s.becomes);
    EXPECT_TRUE(messages.empty());
    for (const char* field : {s.old, s.fresh, s.confirm}) EXPECT_EQ(Text(field), "") << field;
    port.Close();
  }
}

TEST_F(AccessTest, AMismatchOrTheSamePasswordStartsOverWithoutSending) {
  const struct {
    const char* fresh;
    const char* confirm;
    const char* message;  // nullptr: none
  } cases[] = {
      {"1357", "1358", "密码不一致!"},
      {"1357", "2468", "密码不一致!"},  // the confirmation is the old password
      {"2468", "2468", nullptr},        // the new password is the old one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fresh) + " / " + c.confirm);
    Connected();
    link.Params().KeyLockPassword = "2468";
    messages.clear();

    Type("PassPanelLabel1", "2468");
    Press("PassPanelLabel1", Qt::Key_Return);
    Type("NewPassLabel1", c.fresh);
    Press("NewPassLabel1", Qt::Key_Return);
    Type("NewPassLabel2", c.confirm);
    ASSERT_TRUE(messages.empty());
    Press("NewPassLabel2", Qt::Key_Return);

    const std::vector<QString> shown =
        c.message ? std::vector<QString>{QString::fromUtf8(c.message)} : std::vector<QString>{};
    EXPECT_EQ(Texts(), shown);
    EXPECT_TRUE(port.Frames().empty());
    EXPECT_EQ(link.Params().KeyLockPassword, "2468");
    for (const char* field : {"PassPanelLabel1", "NewPassLabel1", "NewPassLabel2"}) {
      EXPECT_EQ(Text(field), "") << field;
    }
    EXPECT_FALSE(Enabled("NewPassLabel1"));
    EXPECT_FALSE(Enabled("NewPassLabel2"));
    port.Close();
  }
}

TEST_F(AccessTest, NoChangeBeginsWithoutTheRightOldPasswordAndTheLink) {
  const struct {
    const char* stored;
    const char* typed;
    bool connected;
  } cases[] = {
      {"2468", "2468", false}, {"2468", "2467", true},
      {"2468", "246", true},   {"", "", true},  // nothing read from the device yet
      {"24610", "2461", true},                  // a digit byte of 10
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + c.typed);
    Connected();
    if (!c.connected) peer.LinkState() = LinkNotReady;
    link.Params().KeyLockPassword = c.stored;
    Find<QLineEdit>("PassPanelLabel1")->clear();

    Type("PassPanelLabel1", c.typed);
    Press("PassPanelLabel1", Qt::Key_Return);
    EXPECT_FALSE(Enabled("NewPassLabel1"));
    Type("NewPassLabel1", "1357");  // a disabled field takes nothing
    EXPECT_EQ(Text("NewPassLabel1"), "");
    EXPECT_FALSE(Enabled("NewPassLabel2"));
    EXPECT_TRUE(port.Frames().empty());
    EXPECT_TRUE(messages.empty());
    port.Close();
  }
}

}  // namespace
}  // namespace aec::test
