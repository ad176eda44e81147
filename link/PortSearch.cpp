/*
 * Runs the parallel greeting of a device search over the link's own port plus one sibling per
 * further port. GreetAll resets all state and opens and greets each name, and OnSiblingBytes scans
 * sibling input and records the first sibling to acknowledge. The caller ends the search with
 * TakeAnsweringSibling, KeepOwnPort or GiveUp. Each of them closes the siblings through Retire,
 * which keeps closed siblings alive in retired_ until the next GreetAll or the destructor.
 */
#include "PortSearch.h"

#include <array>

#include "Frames.h"

namespace aec {

PortSearch::~PortSearch() {
  CloseSiblings();
}

int PortSearch::GreetAll(const QStringList& names, std::span<const std::uint8_t> greeting,
                         std::function<void()> siblingAnswered) {
  CloseSiblings();
  // Frees the siblings retired by earlier calls, including those CloseSiblings just closed.
  retired_.clear();
  candidates_.clear();
  ownIndex_.reset();
  answeredIndex_.reset();
  siblingAnswered_ = std::move(siblingAnswered);
  port_.Close();

  int greeted = 0;
  for (const QString& name : names) {
    bool seen = false;
    for (const Candidate& c : candidates_) seen = seen || c.name == name;
    if (seen) continue;
    Candidate candidate{name, std::nullopt, nullptr, 0};
    // The own port goes to the first name that opens. Example: names A, B, A, C with A failing
    // gives B the own port at index 1, skips the second A, and opens C as a sibling at index 2.
    const bool own = !ownIndex_;
    std::unique_ptr<SerialPort> sibling = own ? nullptr : port_.NewSibling();
    SerialPort* target = own ? &port_ : sibling.get();
    if (target == nullptr || !target->Open(name)) {
      candidate.openFailure =
          target != nullptr ? target->LastOpenFailure() : PortOpenFailure{PortProblem::Other, {}};
      candidates_.push_back(std::move(candidate));
      continue;
    }
    // Failed names also hold positions, so this index is the name's position in the deduplicated
    // list.
    const std::size_t index = candidates_.size();
    if (own) {
      ownIndex_ = index;
    } else {
      // The handler holds an index, not a pointer, because candidates_ may reallocate as further
      // names are pushed.
      sibling->SetBytesArrivedHandler([this, index] { OnSiblingBytes(index); });
      candidate.sibling = std::move(sibling);
    }
    // A greeting that fails to go out simply goes unanswered.
    target->Write(greeting);
    candidates_.push_back(std::move(candidate));
    ++greeted;
  }
  return greeted;
}

void PortSearch::OnSiblingBytes(std::size_t index) {
  // A retired candidate has lost its sibling, so late calls return here.
  if (index >= candidates_.size() || !candidates_[index].sibling) return;
  Candidate& candidate = candidates_[index];
  SerialPort& sibling = *candidate.sibling;
  // Only an acknowledgement (FE BB or FE AA) counts; another device's chatter
  // on the port is read and dropped.
  std::array<std::uint8_t, 64> chunk{};
  bool acknowledged = false;
  while (!acknowledged) {
    const std::size_t got = sibling.Read(chunk);
    if (got == 0) break;
    for (std::size_t i = 0; i < got && !acknowledged; ++i) {
      const std::uint8_t byte = chunk[i];
      // lastByte survives across calls, so FE ending one read and BB starting the next still
      // counts.
      acknowledged = candidate.lastByte == AckStart && (byte == AckReady || byte == AckReadyAlt);
      candidate.lastByte = byte;
    }
  }
  // Only the first sibling to answer is recorded; later acknowledgements are ignored.
  if (!acknowledged || answeredIndex_) return;
  answeredIndex_ = index;
  if (siblingAnswered_) siblingAnswered_();
}

void PortSearch::GreetAgain(std::span<const std::uint8_t> greeting) {
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    // Candidates that failed to open are neither the own port nor hold a sibling, so they are
    // skipped.
    SerialPort* port = i == ownIndex_ ? &port_ : candidates_[i].sibling.get();
    if (port != nullptr && port->IsOpen()) port->Write(greeting);
  }
}

std::optional<int> PortSearch::TakeAnsweringSibling() {
  if (!answeredIndex_) return std::nullopt;
  const std::size_t index = *answeredIndex_;
  // Cleared first, so a second call returns nothing.
  answeredIndex_.reset();
  SerialPort* sibling = candidates_[index].sibling.get();
  const bool handedOver = sibling != nullptr && port_.Adopt(*sibling);
  // After a successful Adopt, this also closes the sibling, which now holds the own port's closed
  // connection.
  CloseSiblings();
  if (!handedOver) return std::nullopt;
  ownIndex_ = index;
  return static_cast<int>(index);
}

std::optional<int> PortSearch::KeepOwnPort() {
  CloseSiblings();
  if (!ownIndex_) return std::nullopt;
  return static_cast<int>(*ownIndex_);
}

void PortSearch::GiveUp(SearchDiagnosis& diagnosis) {
  CloseSiblings();
  port_.Close();
  for (const Candidate& c : candidates_) {
    if (c.openFailure) {
      // A candidate that opened, the own port included, is reported as not answering.
      if (!c.name.isEmpty()) diagnosis.OpenFailed(c.name, *c.openFailure);
    } else {
      diagnosis.NoAnswer(c.name);
    }
  }
  candidates_.clear();
  ownIndex_.reset();
}

void PortSearch::CloseSiblings() {
  for (Candidate& c : candidates_) Retire(c);
}

void PortSearch::Retire(Candidate& candidate) {
  if (!candidate.sibling) return;
  // The handler is cleared first, so a closed sibling never reaches OnSiblingBytes again.
  candidate.sibling->SetBytesArrivedHandler({});
  candidate.sibling->Close();
  retired_.push_back(std::move(candidate.sibling));
}

}  // namespace aec
