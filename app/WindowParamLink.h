// The main window's side of the link: hands the binding's writes to the link
// object DeviceLink; until one is attached they land in a store of the window's
// own and nothing is sent.
#pragma once

#include "DeviceLink.h"
#include "ParamLink.h"

namespace aec {

class WindowParamLink : public ParamLink {
 public:
  void Attach(DeviceLink* link) { link_ = link; }
  DeviceLink* Attached() const { return link_; }

  ParamStore& Params() override { return link_ ? link_->Params() : own_; }
  void WriteParam(ParamAddress address, std::int32_t value) override {
    if (link_) {
      link_->WriteParam(address, value);
    } else {
      own_.StoreWrite(address, value);
    }
  }
  void WriteEqBand(ParamAddress address, std::int32_t value) override {
    if (link_) {
      link_->WriteEqBand(address, value);
    } else {
      own_.StoreWrite(address, value);
    }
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
  DeviceLink* link_ = nullptr;
  ParamStore own_;
  bool ownSuppress_ = false;
};

}  // namespace aec
