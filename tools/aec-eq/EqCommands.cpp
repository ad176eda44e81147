#include "EqCommands.h"

#include <QFile>

#include <array>
#include <cstdio>
#include <optional>
#include <variant>

#include "ConsoleLink.h"
#include "EqBandReset.h"
#include "QtSerialPort.h"

namespace aec {

namespace {

// The format's names of the device's type codes.
constexpr std::array<const char*, 3> TypeNames{"PK", "LSC", "HSC"};

QString TypeName(int type) {
  if (type < 0 || type >= static_cast<int>(TypeNames.size())) return QString::number(type);
  return QString::fromLatin1(TypeNames[static_cast<std::size_t>(type)]);
}

// "aec-eq: FILE: <why>"
void ReportFileFailure(const std::string& file, const std::string& why) {
  PrintLine(stderr, QStringLiteral("aec-eq: %1: %2")
                        .arg(QFile::decodeName(QByteArray::fromStdString(file)),
                             QString::fromStdString(why)));
}

// The file read and fitted over `current`; nothing (the reason on stderr)
// when either refuses it.
std::optional<EqFitReport> ReadAndFit(const std::string& file, int channel,
                                      std::span<const EqBandFields> current,
                                      std::optional<ParsedEqText>* parsedOut = nullptr) {
  const auto read = ReadEqTextFile(file);
  if (const auto* error = std::get_if<EqTextError>(&read)) {
    ReportFileFailure(file, error->Message());
    return std::nullopt;
  }
  const ParsedEqText& parsed = std::get<ParsedEqText>(read);
  auto fitted = FitToChannel(parsed, channel, current);
  if (const auto* error = std::get_if<EqFitError>(&fitted)) {
    ReportFileFailure(file, error->reason);
    return std::nullopt;
  }
  if (parsedOut) *parsedOut = parsed;
  return std::get<EqFitReport>(std::move(fitted));
}

void PrintLines(const QStringList& lines) {
  for (const QString& line : lines) PrintLine(stdout, line);
}

// Every band in one frame, as the window's EQ reset sends it. Group B's bands
// are addressed at their own channel, where the link keeps and sends them.
void WriteBands(DeviceLink& link, int channel, std::span<const EqBandFields> bands) {
  for (std::size_t b = 0; b < bands.size(); ++b) {
    link.WriteBand(channel, static_cast<int>(b), bands[b]);
  }
}

}  // namespace

QStringList FitReportLines(const EqFitReport& report) {
  QStringList lines;
  int number = 0;
  for (const EqBandFields& band : report.bands) {
    const int type = band[EqFieldType];
    const int q =
        type == static_cast<int>(EqFilterKind::Peaking) ? band[EqFieldQ] : band[EqFieldQAlt];
    lines << QStringLiteral("band %1 %2 %3 %4 %5")
                 .arg(++number)
                 .arg(TypeName(type))
                 .arg(band[EqFieldFreq])
                 .arg(band[EqFieldGain])
                 .arg(q);
  }
  for (const std::string& text : report.skipped) {
    lines << QStringLiteral("skipped ") + QString::fromStdString(text);
  }
  for (const std::string& text : report.clamped) {
    lines << QStringLiteral("clamped ") + QString::fromStdString(text);
  }
  // Always a point: QString::number does not follow the locale.
  lines
      << QStringLiteral("max-deviation %1 dB").arg(QString::number(report.maxDeviationDb, 'f', 2));
  return lines;
}

int FitEqFile(const std::string& file, int channel) {
  const std::optional<EqFitReport> report = ReadAndFit(file, channel, ResetBands(channel));
  if (!report) return 1;
  PrintLines(FitReportLines(*report));
  return 0;
}

int ExportDeviceEq(int channel, const QStringList& ports) {
  QtSerialPort serial;
  ConsoleLink console(serial, ports);
  DeviceLink& link = console.Link();
  return console.Run([&]() -> std::optional<int> {
    if (!link.IsConnected()) return std::nullopt;
    const std::string text = ExportEqText(HeldBands(link.Params(), channel));
    std::fwrite(text.data(), 1, text.size(), stdout);
    const bool written = std::fflush(stdout) == 0;
    link.LinkBtnClick(false);  // goodbye, timers off
    return written ? 0 : 1;
  });
}

int ImportDeviceEq(const std::string& file, int channel, const QStringList& ports) {
  // A refused file or fit is told before any port is opened; the refusal
  // does not depend on the bands the device holds.
  std::optional<ParsedEqText> parsed;
  if (!ReadAndFit(file, channel, ResetBands(channel), &parsed)) return 1;
  QtSerialPort serial;
  ConsoleLink console(serial, ports);
  DeviceLink& link = console.Link();
  bool written = false;
  return console.Run([&]() -> std::optional<int> {
    if (!link.IsConnected()) return std::nullopt;
    if (!written) {
      // The Q slots the filters do not use keep what the device holds.
      const auto fitted = FitToChannel(*parsed, channel, HeldBands(link.Params(), channel));
      if (const auto* error = std::get_if<EqFitError>(&fitted)) {
        ReportFileFailure(file, error->reason);
        link.LinkBtnClick(false);
        return 1;
      }
      const EqFitReport& report = std::get<EqFitReport>(fitted);
      PrintLines(FitReportLines(report));
      WriteBands(link, channel, report.bands);
      written = true;
      return std::nullopt;
    }
    // Every band frame sent and acknowledged.
    if (!link.QueuesEmpty() || !link.IsDeviceReady()) return std::nullopt;
    link.LinkBtnClick(false);  // goodbye, timers off
    return 0;
  });
}

}  // namespace aec
