// The device search's ports. Every port of the list is opened and greeted in
// the same moment: the link's own port takes the first port that opens, a
// sibling port (SerialPort::NewSibling) each further one. The first device to
// acknowledge its greeting wins: on the link's own port the receiver sees the
// acknowledgement as usual; on a sibling the search hands that connection to
// the link's own port. The other ports are closed without another byte.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "PortDiagnosis.h"
#include "SerialPort.h"

namespace aec {

class PortSearch {
 public:
  explicit PortSearch(SerialPort& port) : port_(port) {}
  ~PortSearch();
  PortSearch(const PortSearch&) = delete;
  PortSearch& operator=(const PortSearch&) = delete;

  // Closes what an earlier search left open, then opens every port of `names`
  // (each name once) and writes `greeting` to it. `siblingAnswered` runs
  // once, when a sibling's device has acknowledged its greeting; the sibling
  // is then the one TakeAnsweringSibling hands over. Returns how many ports
  // were greeted.
  int GreetAll(const QStringList& names, std::span<const std::uint8_t> greeting,
               std::function<void()> siblingAnswered);
  // Greets every port of this search again that is still open: a USB adapter
  // may drop what is written right after it opens, and a noisy line may lose
  // an acknowledgement.
  void GreetAgain(std::span<const std::uint8_t> greeting);
  // Hands the sibling that answered to the link's own port and closes every
  // other sibling. Returns its position in the list, or nothing when no
  // sibling has answered or the connection could not be handed over.
  std::optional<int> TakeAnsweringSibling();
  // The device answered on the link's own port: every sibling closes.
  // Returns the own port's position in the list (nothing: it was not greeted).
  std::optional<int> KeepOwnPort();
  // Ends the search without a winner: every port closes, the link's own one
  // too, and `diagnosis` gets a line per port that could not be opened or did
  // not answer, in list order.
  void GiveUp(SearchDiagnosis& diagnosis);
  // Closes every sibling; the link's own port stays as it is.
  void CloseSiblings();

 private:
  struct Candidate {
    QString name;
    std::optional<PortOpenFailure> openFailure;  // set: it could not be opened
    std::unique_ptr<SerialPort> sibling;         // null for the link's own port
    std::uint8_t lastByte = 0;                   // for an acknowledgement split across reads
  };
  void OnSiblingBytes(std::size_t index);
  // A closed sibling may still be inside its own receive handler, which is
  // what closed it: it is freed with the next search or with the search.
  void Retire(Candidate& candidate);

  SerialPort& port_;
  std::vector<Candidate> candidates_;
  std::optional<std::size_t> ownIndex_;       // the candidate on the link's own port
  std::optional<std::size_t> answeredIndex_;  // the sibling that answered first
  std::function<void()> siblingAnswered_;
  std::vector<std::unique_ptr<SerialPort>> retired_;
};

}  // namespace aec
