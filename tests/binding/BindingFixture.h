// The main window's controls bound by a Binding of the test's own, whose link
// records every write; it takes over what the window's builders registered.
#pragma once

#include <gtest/gtest.h>
#include <QString>
#include <vector>

#include "Binding.h"
#include "MainWindow.h"
#include "Widgets.h"

namespace aec::test {

class RecordingLink : public ParamLink {
 public:
  struct Write {
    bool band;
    ParamAddress address;
    std::int32_t value;
    bool operator==(const Write&) const = default;
  };

  ParamStore& Params() override { return store; }
  void WriteParam(ParamAddress address, std::int32_t value) override {
    writes.push_back({false, address, value});
    if (storeOnWrite) store.StoreWrite(address, value);
  }
  void WriteEqBand(ParamAddress address, std::int32_t value) override {
    writes.push_back({true, address, value});
    if (storeOnWrite) store.StoreWrite(address, value);
  }
  bool SendSuppressed() const override { return suppressed; }
  void SetSendSuppressed(bool on) override { suppressed = on; }

  ParamStore store;
  std::vector<Write> writes;
  bool suppressed = false;
  bool storeOnWrite = true;  // like the link object, which stores before it sends
};

inline std::ostream& operator<<(std::ostream& out, const RecordingLink::Write& w) {
  return out << (w.band ? "band" : "param") << "(0x" << std::hex << w.address << std::dec << ", "
             << w.value << ")";
}

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    binding.AdoptControls(window.Bindings());
    binding.BuildControlTable(&window);
    binding.ConnectHandlers();
  }

  template <class T = QWidget>
  T* Find(const char* name) {
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  MainWindow window;  // only its controls; its own binding is never built
  RecordingLink link;
  Binding binding{link};
};

}  // namespace aec::test
