// The main window's side of the link: hands the binding's writes to the link
// object DeviceLink; until one is attached they land in a store of the window's
// own and nothing is sent. Every write made while sending is not suppressed
// is an operator's change: the observer (the edit history) hears of each cell
// it changed, with the value before and after.
#pragma once

#include <array>
#include <functional>
#include <utility>

#include "DeviceLink.h"
#include "ParamLink.h"

namespace aec {

class WindowParamLink : public ParamLink {
 public:
  using WriteObserver =
      std::function<void(ParamAddress address, std::int32_t before, std::int32_t after)>;

  void Attach(DeviceLink* link) { link_ = link; }
  DeviceLink* Attached() const { return link_; }
  void ObserveWrites(WriteObserver observer) { observer_ = std::move(observer); }

  ParamStore& Params() override { return link_ ? link_->Params() : own_; }
  void WriteParam(ParamAddress address, std::int32_t value) override {
    Observed(std::array<ParamAddress, 1>{address}, [&] {
      if (link_) {
        link_->WriteParam(address, value);
      } else {
        own_.StoreWrite(address, value);
      }
    });
  }
  void WriteEqBand(ParamAddress address, std::int32_t value) override {
    Observed(std::array<ParamAddress, 1>{address}, [&] {
      if (link_) {
        link_->WriteEqBand(address, value);
      } else {
        own_.StoreWrite(address, value);
      }
    });
  }
  void StoreBandField(ParamAddress address, std::int32_t value) override {
    Observed(std::array<ParamAddress, 1>{address}, [&] { Params().StoreWrite(address, value); });
  }
  // All five fields of one band, sent as one band (DeviceLink::WriteBand).
  void WriteBand(int channel, int band, const EqBandFields& fields) {
    if (!HasEqBand(channel, band)) return;
    std::array<ParamAddress, EqFieldCount> addresses{};
    for (int f = 0; f < EqFieldCount; ++f) {
      addresses[static_cast<std::size_t>(f)] = MakeAddress(channel, EqFieldIndex(channel, band, f));
    }
    Observed(addresses, [&] {
      if (link_) {
        link_->WriteBand(channel, band, fields);
      } else {
        for (int f = 0; f < EqFieldCount; ++f) {
          own_.StoreWrite(addresses[static_cast<std::size_t>(f)],
                          fields[static_cast<std::size_t>(f)]);
        }
      }
    });
  }
  bool SendSuppressed() const override { return link_ ? link_->SendsSuppressed() : ownSuppress_; }
  void SetSendSuppressed(bool on) override {
    if (link_) {
      link_->SetSendSuppressed(on);
    } else {
      ownSuppress_ = on;
    }
  }

  // SuppressSend as 0 or 1 (the whole-page refresh sets and clears it).
  int Suppress() const { return SendSuppressed() ? 1 : 0; }
  void SetSuppress(int value) { SetSendSuppressed(value != 0); }

 private:
  // Runs `write` and tells the observer what it did to each of the cells.
  template <std::size_t N, class Write>
  void Observed(const std::array<ParamAddress, N>& cells, Write&& write) {
    if (!observer_ || SendSuppressed()) {
      write();
      return;
    }
    std::array<std::int32_t, N> before{};
    for (std::size_t k = 0; k < N; ++k) before[k] = Cell(cells[k]);
    write();
    for (std::size_t k = 0; k < N; ++k) observer_(cells[k], before[k], Cell(cells[k]));
  }
  std::int32_t Cell(ParamAddress address) {
    return Params().ParamImage.Get(ChannelOf(address), IndexOf(address));
  }

  DeviceLink* link_ = nullptr;
  ParamStore own_;
  bool ownSuppress_ = false;
  WriteObserver observer_;
};

}  // namespace aec
