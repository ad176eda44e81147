// DeviceLink, the link object: owns the host's copy of the device (ParamStore),
// the serial port's traffic, the paced send queues, the receiver and the
// connection state machine with its three timers. It has no window; what it
// needs from the main window goes through LinkWindow.
//
// Its state is private: the program asks the few questions below
// (IsConnected, IsDeviceReady, QueuesEmpty ...); tests reach the rest through
// DeviceLinkTestPeer (testing/DeviceLinkTestPeer.h).
//
// Files: DeviceLink.cpp (construction, status and progress), DeviceLinkTransmit.cpp
// (writes, queues, paceTimer), DeviceLinkEdits.cpp (edits made while a transfer
// runs), DeviceLinkReceive.cpp (receiver, frame decoding), DeviceLinkConnection.cpp
// (search, transfers, connection events, buttons, closing).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "Frames.h"
#include "LinkCodes.h"
#include "LinkQueues.h"
#include "LinkWindow.h"
#include "ParamTables.h"
#include "PortDiagnosis.h"
#include "PortSearch.h"
#include "SerialPort.h"

namespace aec {

// Lists the names of the serial ports present; production passes
// QtSerialPort::AvailablePortNames, tests a fixed list.
using PortLister = std::function<QStringList()>;

// Steps of a bulk transfer (RequestChannel): 0-8 channels, 9 mode names,
// 10-23 system values 0x0901-0x090E, 24-26 volumes, 27 device identifier.
inline constexpr int StepModeName = 9;
inline constexpr int StepFirstSystemValue = 10;
inline constexpr int StepFirstVolume = 24;
inline constexpr int StepDeviceId = 27;
inline constexpr int FullDownloadLimit = 27;
inline constexpr int ChannelTransferLimit = 8;

// TransferStep / TransferLimit × 100 to the nearest integer, halves to even;
// 0 when there is no limit.
int TransferProgress(int step, int limit);

class DeviceLink : public QObject {
  Q_OBJECT

 public:
  DeviceLink(SerialPort& port, LinkWindow& window, PortLister lister, QObject* parent = nullptr);
  ~DeviceLink() override;
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // The host's copy of the device: ParamImage, ChannelBlock, ModeNames ...
  ParamStore& Params() { return Store; }
  const ParamStore& Params() const { return Store; }

  // --- Sending ---------------------------------------------------------------
  // Stores one parameter and sends it at once or queues it. While an upload,
  // the reload after a mode recall or a mode save runs, the write is recorded
  // instead and sent (and stored again over what a reload brought) when it
  // ends; with SuppressSend set it is only stored.
  void WriteParam(ParamAddress address, std::int32_t value);
  // Stores one EQ band field and sends or queues the whole band; recorded
  // like WriteParam while such a transfer runs.
  void WriteEqBand(ParamAddress address, std::int32_t value);
  // Stores all five fields of band `band` of EQ channel `channel` and sends
  // the band. Connected (or with nothing to send to) the fields are stored
  // and one frame carries the whole band. While a transfer runs, each field
  // that changes goes through WriteEqBand so that each one is recorded: the
  // reload after a mode recall would otherwise bring the old ones back.
  void WriteBand(int channel, int band, const EqBandFields& fields);
  // One step of a bulk transfer: upload channel `step` (upload) or send
  // request `step`. False only when a block frame failed to go out; the
  // caller reports it (the port's error text).
  bool RequestChannel(int step, bool upload);
  // Greeting (0x11), keep-alive (0x66) or goodbye (0xAA); other codes send nothing.
  void SendLinkCommand(int code);
  // Mode-save name (address 0x0901; text = mode number, 0, name) or digits
  // (passwords). False when the text is refused or the write failed.
  bool SendTextCommand(ParamAddress address, const std::string& text);
  // Stores `name` as mode `mode` (0 to 14) and, while connected, saves the
  // mode: "保存中..." at once, the mode-save frame once every write before it
  // has been sent and acknowledged; the save completes (EventModeSaved,
  // "保存成功!") on the acknowledgement that answers that frame, or the link
  // is declared lost. Not connected: only the name is stored. False when the
  // mode or the name cannot be saved.
  bool StartModeSave(int mode, const std::string& name);
  // The 20 ms tick: pending events, paced replay, keep-alive, loss detection.
  void OnPaceTick();

  // --- Receiving -------------------------------------------------------------
  // The port's receive event: takes every complete message that is waiting.
  void OnBytesArrived();
  // Verifies one complete frame and stores what it carries.
  void DecodeFrame(std::span<const std::uint8_t> frame);
  // "0C A7": upper-case pairs separated by single spaces.
  static QString HexDump(std::span<const std::uint8_t> bytes);

  // --- Connection ------------------------------------------------------------
  // Performs one connection event; a code that names none does nothing.
  void ConnectionEvent(LinkEvent event);
  // Connect (true) or Disconnect (false) button. Connect starts the search,
  // which opens and greets every port at once; Disconnect says goodbye and
  // closes the port, so that other programs may use it.
  void LinkBtnClick(bool connect);
  // The main window's close request, and the link's end: every timer stops,
  // nothing that waits is sent, the goodbye goes when a device has answered
  // on the open port (connected, transferring or saving), the port closes and
  // the status dialog hides. From then on no tick, byte or event does
  // anything, so no dialog or message box can appear any more.
  void FormCloseQuery();
  // The search's timer: half-way through its second the ports that have not
  // answered are greeted again; when the second is up (at once when no port
  // could be greeted) the download starts if a device answered, else the
  // search fails.
  void OnSearchTick();
  // Transfer sequencer, 100 ms.
  void OnTransferTick();

  QString LinkStatusText() const { return StatusText; }
  int ProgressPercent() const { return TransferProgress(TransferStep, TransferLimit); }
  // The port list as last read by Connect, and the entry the device answered
  // on (-1: none).
  const QStringList& PortList() const { return Ports; }
  int SelectedPort() const { return PortSelection; }

  // --- Link state ------------------------------------------------------------
  // Connected and idle: writes are sent (LinkState is LinkConnected).
  bool IsConnected() const { return LinkState == LinkConnected; }
  // While set, writes store but do not send (the whole-page refresh).
  bool SendsSuppressed() const { return SuppressSend; }
  void SetSendSuppressed(bool suppressed) { SuppressSend = suppressed; }
  // An acknowledgement has arrived that no paced send has used yet.
  bool IsDeviceReady() const { return DeviceReady; }
  // An acknowledgement has arrived since the Connect button.
  bool IsDeviceAnswered() const { return DeviceAnswered; }
  // Writes waiting in the value queue and band writes waiting in the EQ queue.
  int WaitingValueWrites() const { return ValueQueue.Count; }
  int WaitingBandFrames() const { return EqQueue.Count; }
  // Nothing waits to be sent, the repeat of the last value write included.
  bool QueuesEmpty() const { return ValueQueue.Count == 0 && EqQueue.Count == 0 && !RepeatLast; }
  // The transfer sequencer's 100 ms timer, for counting its ticks.
  const QTimer& TransferTimer() const { return transferTimer; }

 private:
  friend class DeviceLinkTestPeer;

  // Frame senders: both write only when the port is open (a closed port
  // counts as sent). A failed value frame is ignored; a block frame reports
  // false when it was refused (too long) or its write failed, and the caller
  // stops what it was doing and shows the port's error text.
  void EncodeValueFrame(std::uint8_t command, ParamAddress address, std::uint16_t value);
  bool EncodeBlockFrame(std::uint8_t command, ParamAddress address,
                        std::span<const std::uint8_t> payload);
  bool SendBandFrame(const EqEntry& entry);
  // A value or band write leaving now; it is the frame a retransmission
  // repeats until an acknowledgement comes. The band sender shows a failed
  // write and returns false.
  void SendValueWrite(const ValueEntry& entry);
  bool SendBandWrite(const EqEntry& entry);
  void SendKeepAlive();
  void ResendUnanswered();
  // The parts of the paceTimer tick.
  void TickPendingEvent();
  // One waiting frame on an unused acknowledgement (value writes first); false
  // when a band frame failed to go out.
  bool SendNextWaitingFrame();
  void TickIdlePeriod();
  // What a mode switch (0x0902) or mode save (0x0901) write arms as it goes out.
  void ArmCompletion(const ValueEntry& entry);
  // A value or band write, stored already, on its way to the device: sent at
  // once or queued while connected, recorded while a transfer runs that
  // records edits, else dropped. `resolved` is where it was stored (group B's
  // edits at channel 2); a band write's frame carries the Sing/Dance set `set`.
  void SubmitValueWrite(ParamAddress resolved, std::int32_t value);
  void SubmitBandWrite(ParamAddress resolved, std::int32_t value, std::uint8_t set);
  // The mode-save frame waits for every write before it; it goes once nothing
  // waits and the device has acknowledged the last frame. True when it went.
  bool SendWaitingSave();
  void ClearQueues();
  // A Sing/Dance switch waits in the value queue.
  bool SetSwitchWaits() const;
  void ShowWriteFailure();

  // Receiver stages; each returns false when it has to wait for more bytes.
  bool RxStep();
  bool RxHunt();
  bool RxReadHeader();
  bool RxReadBody();
  std::size_t RxAvailable() const;
  std::size_t RxTake(std::span<std::uint8_t> out);
  void RxRestartAfterBadHeader();
  void OnAcknowledgement();
  void OnFrameArrived(std::span<const std::uint8_t> frame);
  void StoreSystemValue(int index, std::span<const std::uint8_t> payload);

  // --- Answers to transfer requests ------------------------------------------
  // A request of the running transfer went out and has not been answered yet.
  bool AwaitingAnswer() const;
  // The frame is the reply the outstanding download request asks for: the
  // requested channel's data, or a frame from the requested system address.
  bool IsReplyToOutstandingRequest(std::span<const std::uint8_t> frame) const;
  // An acknowledgement or frame while an upload step waits; `phase` is what it
  // sets when it completes the step.
  void CountUploadAnswer(TransferPhaseValue phase);
  // Address a read request of transfer step `step` (9 to 27) goes to and its
  // reply comes from; nothing for the channel steps and unknown steps.
  static std::optional<ParamAddress> RequestAddress(int step);

  // --- Edits made while a transfer runs ---------------------------------------
  // An upload, the reload after a mode recall and a mode save keep the link
  // busy; the operator's writes meanwhile are stored and recorded, and after
  // the transfer they are stored again (over what a reload brought) and sent.
  struct RecordedEdit {
    ParamAddress Address = 0;  // where it was stored: group B's at channel 2
    std::int32_t Value = 0;
    bool Band = false;  // an EQ band field: it travels in its band's frame
  };
  // Starts recording; `set` is the Sing/Dance set the device is in before
  // any recorded edit.
  void BeginRecordingEdits(std::uint8_t set);
  void RecordEdit(const RecordedEdit& edit);
  // Writes still waiting when a transfer begins that would drop them: every
  // value write, or only those the transfer does not carry (the system
  // channel's); the band writes made after the write numbered `madeAfter`.
  void RecordWaitingValueWrites(bool systemOnly);
  void RecordWaitingBandWrites(std::uint32_t madeAfter);
  // The recorded edits, in order; recording stops.
  std::vector<RecordedEdit> TakeRecordedEdits();
  void DropRecordedEdits();
  // Replays the edits in order from the set `set` on: each edit lands in the
  // Sing/Dance set in effect at its place (a recorded Sing/Dance press
  // switches it for the edits after it). Store: into ChannelBlock, before the
  // whole-page refresh rebuilds ParamImage. Send: through the paced path.
  void StoreRecordedEdits(const std::vector<RecordedEdit>& edits, std::uint8_t set);
  void SendRecordedEdits(const std::vector<RecordedEdit>& edits, std::uint8_t set);

  // The search: every port greeted at once; a sibling port's device
  // answered first; the port reported that it is gone.
  void StartSearch();
  void OnSiblingAnswered();
  void OnPortGone();
  // The receiver starts afresh (a new port: nothing half-read counts).
  void ResetReceiver();

  // Connection events.
  void OnConnected();
  void OnModeSwitched();
  void OnModeSaved();
  void OnDeviceFound();
  void OnUpload();
  void OnLinkLost();
  // Sends the first request of a transfer that transferTimer then paces.
  void StartTransfer(int limit, bool upload);
  // The awaited reply or acknowledgement of the current step has come.
  bool StepAnswered() const;
  // The next request of the transfer, or the connected event after the last.
  void AdvanceTransfer();
  // What an answer from the device lets go at once: the download after the
  // greeting's acknowledgement, the transfer's next step, the next waiting
  // write (the first and last only on an acknowledgement).
  void TakeNextStep(bool acknowledgement);

  void SetStatusText(const QString& text);
  void UpdateDialog();
  // Ends a transfer or search that cannot go on: timers off, status back to
  // "not connected", dialog hidden, `message` shown.
  void EndWithFailure(const QString& message);
  void SelectPort(int position);

  // --- Sending state -----------------------------------------------------
  bool SuppressSend = false;                // writes store but do not send
  LinkStateValue LinkState = LinkNotReady;  // LinkConnected when connected and idle
  // An acknowledgement has arrived that no paced send has used yet.
  bool DeviceReady = false;
  // The mode switch or save that the next acknowledgement completes.
  std::optional<LinkEvent> PendingEvent;
  int IdleTicks = 0;        // paceTimer ticks since the last send
  int MissCount = 0;        // 50-tick periods without a used acknowledgement
  bool RepeatLast = false;  // the queue just emptied: repeat slot 0 once
  PacedValueQueue ValueQueue;
  PacedEqQueue EqQueue;
  std::uint32_t NextSeq = 0;  // order of queueing across both queues
  // The last value or band write sent and not acknowledged yet.
  std::variant<std::monostate, ValueEntry, EqEntry> Unanswered;
  // The text of a mode-save frame waiting for the writes before it.
  std::optional<std::string> WaitingSave;
  // Edits recorded while a transfer runs, and the set they start from.
  bool RecordingEdits = false;
  std::vector<RecordedEdit> RecordedEdits;
  std::uint8_t EditsStartSet = 0;
  // The main window has closed: the link does nothing any more.
  bool Closed = false;

  // --- Receiver state ----------------------------------------------------
  bool DeviceAnswered = false;  // an acknowledgement has arrived since Connect
  RxStateValue RxState = RxHunting;
  std::uint16_t RxNeed = 0;
  std::uint16_t RxGot = 0;
  Bytes RxBuffer;
  // Bytes already taken from the port but handed back to the hunt after a
  // header turned out wrong (at most three).
  Bytes RxPending;
  // Bytes that were waiting when the message being assembled began to be
  // read in this receive event (the "C" of the receive-size log line).
  std::size_t RxEventCount = 0;

  // --- Connection state --------------------------------------------------
  int TransferStep = 0;
  int TransferLimit = 0;
  bool UploadMode = false;  // the transfer sends to the device
  TransferPhaseValue TransferPhase = PhaseIdle;
  int TransferTick = 0;
  int ModeNameIndex = 0;
  std::array<std::uint8_t, 2> ModeNameRequest{};

  QTimer searchTimer;    // the device search's second
  QTimer transferTimer;  // bulk transfers
  QTimer paceTimer;      // write pacing, keep-alive, loss detection

  SerialPort& Port;
  PortSearch Search{Port};  // the ports greeted by the search
  LinkWindow& Window;
  PortLister Lister;
  ParamStore Store;
  QString StatusText;
  QStringList Ports;
  int PortSelection = -1;
  // The search's account of the ports it could not use, and whether its
  // second greeting has gone.
  SearchDiagnosis Diagnosis;
  bool GreetedAgain = false;

  // A step's request and its answers. The first request of a transfer goes
  // out a second time when it is not answered in time, and a slow device may
  // then answer both copies. A download reply names what it answers, so a late
  // copy is told apart by its address; an acknowledgement does not, so an
  // upload step sent twice waits for both acknowledgements before the next
  // step goes (the second copy is taken as lost only after as long as any
  // request is given), and one acknowledgement can never answer two steps.
  int UnansweredCopies = 0;     // copies of the current request not answered yet
  bool PartlyAnswered = false;  // one of two copies has been answered
};

}  // namespace aec
