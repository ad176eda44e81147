/*
 * Turns the port's open error and the system's view of the device file into advice an operator can
 * act on. ProbeDeviceFile reads existence, access and owner, and ClassifyOpenFailure combines them
 * with the error kind into a PortProblem. SearchDiagnosis keeps one entry per failed or silent
 * port in the order reported, and Lines renders them, with NoPermissionAdvice choosing between the
 * join-group hint and the administrator hint.
 */
#include "PortDiagnosis.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aec {

namespace {

// Keeps the set-id, sticky and rwx bits of st_mode and drops the file-type bits.
constexpr int PermissionBits = 07777;
// Group read and group write; both must be set.
constexpr int GroupReadWrite = 0060;

// Example: root:dialout with mode 0660 gets the join-group advice; root:root with 0600 names the
// owner and mode "0600".
QString NoPermissionAdvice(const DeviceFileOwner& owner) {
  if (JoiningGroupGrantsAccess(owner)) {
    return QStringLiteral(
               "no permission (join the group \"%1\" that owns it: sudo usermod -aG %1 $USER, "
               "then log in again)")
        .arg(owner.group);
  }
  // An owner that was never probed (empty names, mode -1) gets only the generic advice.
  if (owner.user.isEmpty() || owner.group.isEmpty() || owner.mode < 0) {
    return QStringLiteral("no permission (ask for read and write access to it)");
  }
  return QStringLiteral(
             "no permission (owned by %1:%2, mode %3; an administrator must grant access: a "
             "udev rule or the dialout group)")
      .arg(owner.user, owner.group, QStringLiteral("%1").arg(owner.mode, 4, 8, QLatin1Char('0')));
}

}  // namespace

bool JoiningGroupGrantsAccess(const DeviceFileOwner& owner) {
  // The mode >= 0 test is needed because -1 & 0060 equals 0060.
  return !owner.group.isEmpty() && owner.group != QLatin1String("root") && owner.mode >= 0 &&
         (owner.mode & GroupReadWrite) == GroupReadWrite;
}

DeviceFileState ProbeDeviceFile(const QString& path) {
  DeviceFileState state;
  const QByteArray native = path.toLocal8Bit();
  struct stat info {};
  // A failed stat leaves exists false. The listed flag is never set here.
  if (::stat(native.constData(), &info) != 0) return state;
  state.exists = true;
  state.accessible = ::access(native.constData(), R_OK | W_OK) == 0;
  const passwd* user = ::getpwuid(info.st_uid);
  // A uid or gid with no entry is shown as its number.
  state.owner.user = user ? QString::fromLocal8Bit(user->pw_name) : QString::number(info.st_uid);
  const group* owningGroup = ::getgrgid(info.st_gid);
  state.owner.group =
      owningGroup ? QString::fromLocal8Bit(owningGroup->gr_name) : QString::number(info.st_gid);
  state.owner.mode = static_cast<int>(info.st_mode) & PermissionBits;
  return state;
}

PortOpenFailure ClassifyOpenFailure(OpenErrorKind error, const DeviceFileState& file) {
  // Whether the system lists the port decides vanished over never-existed.
  if (!file.exists) return {file.listed ? PortProblem::Vanished : PortProblem::NoSuchPort, {}};
  switch (error) {
    case OpenErrorKind::Permission:
      // The port reports a lock held by another program as a permission error too.
      if (!file.accessible) return {PortProblem::NoPermission, file.owner};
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
          why = NoPermissionAdvice(e.failure.owner);
          break;
        case PortProblem::Busy:
          why = QStringLiteral("busy (in use by another program)");
          break;
        case PortProblem::Vanished:
          why = QStringLiteral("vanished (unplugged or gone)");
          break;
        case PortProblem::NoSuchPort:
          why = QStringLiteral("no such port");
          break;
        case PortProblem::None:
        case PortProblem::Other:
          // A port that failed for such a reason produces no line at all.
          continue;  // nothing the operator can do about it here
      }
    }
    lines << e.port + QStringLiteral(": ") + why;
  }
  return lines;
}

}  // namespace aec
