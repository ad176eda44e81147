// One window per user: a second start of the program brings the running
// window to the front instead of opening another one on top of it, which
// would only find the port busy. The running program listens on a local
// socket named for the user; a second start connects to it, asks it to show
// itself and ends.
#pragma once

#include <QLocalServer>
#include <QString>

#include <functional>

namespace aec {

class SingleInstance {
 public:
  // `name` names the socket; the default is the program's, one per user.
  explicit SingleInstance(QString name = DefaultName());
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True: no other copy runs, and this one now answers later starts by
  // calling `showYourself`. False: another copy runs and has been asked to
  // show its window.
  bool Claim(std::function<void()> showYourself);

  static QString DefaultName();

 private:
  // Another copy answers on the socket: it is asked to show itself.
  bool AskRunningCopy() const;

  QString name_;
  QLocalServer server_;
  std::function<void()> showYourself_;
};

}  // namespace aec
