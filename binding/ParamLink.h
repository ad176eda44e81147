// What the control binding needs from the link object: the parameter store,
// the two write entry points and whether sending is suppressed. The main
// window adapts DeviceLink to it; binding tests can use a recorder.
#pragma once

#include <cstdint>

#include "ParamTables.h"

namespace aec {

class ParamLink {
 public:
  virtual ~ParamLink() = default;
  virtual ParamStore& Params() = 0;
  virtual void WriteParam(ParamAddress address, std::int32_t value) = 0;
  virtual void WriteEqBand(ParamAddress address, std::int32_t value) = 0;
  // Stores one band field without sending it: the band write that follows
  // carries it (a marker drag moves frequency and gain in one frame).
  virtual void StoreBandField(ParamAddress address, std::int32_t value) {
    Params().StoreWrite(address, value);
  }
  // True while SuppressSend is 1 (a whole-page refresh is running).
  virtual bool SendSuppressed() const = 0;
  // Sets or clears SuppressSend (a box click re-applies its value unsent).
  virtual void SetSendSuppressed(bool on) = 0;
};

// Writes store but do not send for one scope; the previous state comes back
// on every way out.
class [[nodiscard]] ScopedSendSuppression {
 public:
  explicit ScopedSendSuppression(ParamLink& link) : link_(link), previous_(link.SendSuppressed()) {
    link_.SetSendSuppressed(true);
  }
  ~ScopedSendSuppression() { link_.SetSendSuppressed(previous_); }
  ScopedSendSuppression(const ScopedSendSuppression&) = delete;
  ScopedSendSuppression& operator=(const ScopedSendSuppression&) = delete;

 private:
  ParamLink& link_;
  bool previous_;
};

}  // namespace aec
