#include "PortDiagnosis.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aec {

DeviceFileState ProbeDeviceFile(const QString& path) {
  DeviceFileState state;
  const QByteArray native = path.toLocal8Bit();
  struct stat info {};
  if (::stat(native.constData(), &info) != 0) return state;
  state.exists = true;
  state.accessible = ::access(native.constData(), R_OK | W_OK) == 0;
  if (const group* owner = ::getgrgid(info.st_gid)) {
    state.group = QString::fromLocal8Bit(owner->gr_name);
  }
  return state;
}

PortOpenFailure ClassifyOpenFailure(OpenErrorKind error, const DeviceFileState& file) {
  if (!file.exists) return {PortProblem::Vanished, {}};
  switch (error) {
    case OpenErrorKind::Permission:
      // The port reports a lock held by another program as a permission error too.
      if (!file.accessible) return {PortProblem::NoPermission, file.group};
      return {PortProblem::Busy, {}};
    case OpenErrorKind::InUse:
      return {PortProblem::Busy, {}};
    case OpenErrorKind::NotFound:
      return {PortProblem::Vanished, {}};
    case OpenErrorKind::Other:
      break;
  }
  return {PortProblem::Other, {}};
}

void SearchDiagnosis::OpenFailed(const QString& port, const PortOpenFailure& failure) {
  entries_.push_back({port, failure, false});
}

void SearchDiagnosis::NoAnswer(const QString& port) {
  entries_.push_back({port, {}, true});
}

QStringList SearchDiagnosis::Lines() const {
  QStringList lines;
  for (const Entry& e : entries_) {
    QString why;
    if (e.noAnswer) {
      why = QStringLiteral("no answer");
    } else {
      switch (e.failure.problem) {
        case PortProblem::NoPermission:
          why = e.failure.group.isEmpty()
                    ? QStringLiteral("no permission (ask for read and write access to it)")
                    : QStringLiteral(
                          "no permission (join the group \"%1\" that owns it: sudo usermod -aG "
                          "%1 $USER, then log in again)")
                          .arg(e.failure.group);
          break;
        case PortProblem::Busy:
          why = QStringLiteral("busy (in use by another program)");
          break;
        case PortProblem::Vanished:
          why = QStringLiteral("vanished (unplugged or gone)");
          break;
        case PortProblem::None:
        case PortProblem::Other:
          continue;  // nothing the operator can do about it here
      }
    }
    lines << e.port + QStringLiteral(": ") + why;
  }
  return lines;
}

}  // namespace aec
