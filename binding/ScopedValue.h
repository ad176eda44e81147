// Sets a display flag for one scope and gives it back its previous value on
// every way out.
#pragma once

#include <utility>

namespace aec {

template <class T>
class [[nodiscard]] ScopedValue {
 public:
  ScopedValue(T& flag, T value) : flag_(flag), previous_(std::exchange(flag, std::move(value))) {}
  ~ScopedValue() { flag_ = std::move(previous_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& flag_;
  T previous_;
};

}  // namespace aec
