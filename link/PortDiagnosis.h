// Why a serial port could not be used, in words an operator can act on. The
// port says what went wrong when it opens (PortOpenFailure); the device search
// collects that, and the ports that opened but never answered, per port, and
// adds it to its failure message (SearchDiagnosis).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace aec {

enum class PortProblem {
  None,
  NoPermission,  // the user may not open the device file
  Busy,          // another program holds the port
  Vanished,      // the device file is gone while the system still lists the port (unplugged)
  NoSuchPort,    // no device file and no port of that name: it never existed here
  Other,         // anything the operator cannot fix by hand
};

// Who owns a device file and what its permission bits allow.
struct DeviceFileOwner {
  QString user;   // the owner's name (its number when it has none); empty: unknown
  QString group;  // the owning group's name, likewise
  int mode = -1;  // permission bits, such as 0660; -1: unknown
  bool operator==(const DeviceFileOwner&) const = default;
};

// Joining the owning group helps only when that group may read and write the
// file, and root's group is never one to join.
bool JoiningGroupGrantsAccess(const DeviceFileOwner& owner);

struct PortOpenFailure {
  PortProblem problem = PortProblem::None;
  DeviceFileOwner owner;  // NoPermission: the device file's owner and mode, if known
  bool operator==(const PortOpenFailure&) const = default;
};

// What the system says about a device file.
struct DeviceFileState {
  bool exists = false;
  bool accessible = false;  // readable and writable by this process
  DeviceFileOwner owner;
  // The system's list of serial ports names the port. An adapter being pulled
  // is still listed for a moment after its device file went; a mistyped name
  // or a pseudo-terminal whose program ended never is.
  bool listed = false;
};
DeviceFileState ProbeDeviceFile(const QString& path);

// How an open that the port reported as a permission error, a missing device
// or a port already in use is to be read, given the device file's state. A
// missing device file is a port that vanished when the system still lists
// the port, and no such port when it does not.
enum class OpenErrorKind { Permission, NotFound, InUse, Other };
PortOpenFailure ClassifyOpenFailure(OpenErrorKind error, const DeviceFileState& file);

class SearchDiagnosis {
 public:
  void Clear() { entries_.clear(); }
  void OpenFailed(const QString& port, const PortOpenFailure& failure);
  void NoAnswer(const QString& port);
  // One line per port the operator can do something about, in search order:
  // "/dev/ttyUSB0: no permission (...)", "...: busy (...)", "...: vanished
  // (...)", "...: no such port", "...: no answer". A permission line advises joining the owning
  // group only where that grants access; otherwise it names the owner and the
  // mode and sends the operator to an administrator.
  QStringList Lines() const;

 private:
  struct Entry {
    QString port;
    PortOpenFailure failure;
    bool noAnswer = false;
  };
  std::vector<Entry> entries_;
};

}  // namespace aec
