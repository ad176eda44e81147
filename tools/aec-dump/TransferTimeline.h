// Wall times of one connection as aec-dump --timing prints them: the search
// (Connect pressed to the first download request), the download (first
// request to the connected event) and each phase of the download, from its
// first request to the first request of the next phase (or to connected).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace aec {

class TransferTimeline {
 public:
  // Times are milliseconds since Connect was pressed.
  void FrameSent(double ms, std::span<const std::uint8_t> frame);
  void Connected(double ms) { connectedMs_ = ms; }
  // "search 1.004 s", "download 0.452 s", then "  channels 0.262 s (9 requests)"
  // and so on per phase; only what has happened.
  QStringList Lines() const;

 private:
  struct Phase {
    int kind;
    double startMs;
    int requests;
  };
  std::vector<Phase> phases_;
  std::optional<double> connectedMs_;
};

}  // namespace aec
