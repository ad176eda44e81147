/*
 * Runs the three preset commands, each returning 0 or 1 with failures reported on stderr.
 * ShowPresetFile reads a file and prints one line per channel from a fresh table. SaveDevicePreset
 * waits until the link is connected, writes the device's parameters to the file and says goodbye.
 * LoadDevicePreset reads the file before any port opens, applies its values to the link's channel
 * block and raises the upload event on the first connected tick, then says goodbye on a later one.
 */
#include "PresetCommands.h"

#include "ChannelLines.h"
#include "ConsoleLink.h"
#include "PresetFiles.h"
#include "QtSerialPort.h"

namespace aec {

namespace {

// "aec-preset: FILE: <the program's message>[: detail]"
void ReportFileFailure(const QString& path, PresetError error, const QString& detail = {}) {
  // The message is converted with its explicit length, so it needs no terminating zero.
  const std::string_view message = PresetErrorText(error);
  QString line =
      QStringLiteral("aec-preset: %1: %2")
          .arg(path, QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
  // The detail is added only when it is given. ShowPresetFile and LoadDevicePreset never pass one.
  if (!detail.isEmpty()) line += QStringLiteral(": ") + detail;
  PrintLine(stderr, line);
}

}  // namespace

int ShowPresetFile(const QString& path) {
  const PresetReadResult file = ReadPresetFile(path);
  if (!file.ok()) {
    ReportFileFailure(path, file.error);
    return 1;
  }
  // The file's values are applied over a freshly built table, not over any device state.
  ChannelBlockTable block;
  ApplyPresetValues(file.values, block);
  for (int c = 0; c < PresetChannelCount; ++c) PrintLine(stdout, ChannelLine(block, c));
  return 0;
}

int SaveDevicePreset(const QString& path, const QStringList& ports) {
  QtSerialPort serial;
  ConsoleLink console(serial, ports);
  DeviceLink& link = console.Link();
  return console.Run([&]() -> std::optional<int> {
    if (!link.IsConnected()) return std::nullopt;
    const PresetWriteResult written = WritePresetFile(path, link.Params());
    // Goodbye is sent before the write result is checked, so the link closes whether or not the
    // file was written.
    link.LinkBtnClick(false);  // goodbye, timers off
    if (!written.ok()) {
      ReportFileFailure(path, written.error, written.detail);
      return 1;
    }
    return 0;
  });
}

int LoadDevicePreset(const QString& path, const QStringList& ports) {
  // A file that cannot be read is reported without opening any port.
  const PresetReadResult file = ReadPresetFile(path);
  if (!file.ok()) {
    ReportFileFailure(path, file.error);
    return 1;
  }
  QtSerialPort serial;
  ConsoleLink console(serial, ports);
  DeviceLink& link = console.Link();
  bool uploading = false;
  return console.Run([&]() -> std::optional<int> {
    // The link is idle twice: after the full download, and again once the
    // device has answered the upload's last channel.
    if (!link.IsConnected()) return std::nullopt;
    if (!uploading) {
      ApplyPresetValues(file.values, link.Params().ChannelBlock);
      // The flag is set before the event is raised, so the values are applied and the upload
      // started only once, and the next connected tick goes to goodbye.
      uploading = true;
      link.ConnectionEvent(EventUpload);
      return std::nullopt;
    }
    link.LinkBtnClick(false);  // goodbye, timers off
    return 0;
  });
}

}  // namespace aec
