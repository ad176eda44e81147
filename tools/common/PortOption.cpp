/*
 * Takes the path after a --port word. A missing or empty path fails and leaves both k and ports
 * unchanged.
 */
#include "PortOption.h"

namespace aec {

bool TakePortOption(const std::vector<std::string>& args, std::size_t& k, QStringList& ports,
                    std::string* error) {
  if (k + 1 >= args.size() || args[k + 1].empty()) {
    if (error) *error = "--port needs a path";
    return false;
  }
  ports << QString::fromStdString(args[++k]);
  return true;
}

}  // namespace aec
