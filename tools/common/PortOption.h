// "--port PATH", repeatable: the ports a tool searches for the device. Without
// any, the tool tries every serial port present on the machine.
#pragma once

#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

namespace aec {

inline constexpr const char* PortOptionName = "--port";

// Call with args[k] == "--port": appends the path after it to `ports` and
// moves k onto that path. False (with the reason in *error) when the path is
// missing or empty.
bool TakePortOption(const std::vector<std::string>& args, std::size_t& k, QStringList& ports,
                    std::string* error);

}  // namespace aec
