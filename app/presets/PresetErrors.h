// Outcomes of saving and loading a preset file, and the texts the window
// shows for them (Chinese is shown; the English text is kept beside it).
#pragma once

#include <string_view>

namespace aec {

enum class PresetError {
  None,
  FileNotFound,  // cannot be opened: missing, empty name, not a plain file, no access
  FileTooLarge,  // larger than any preset could be; not read
  BadHeader,     // the model header is wrong or a header line is malformed
  BadLineCount,  // the "Intoal" number differs from its own line index
  BadChecksum,   // the checksum differs or its line is malformed
  NotHex,        // a stored line holds characters that are not hexadecimal digits
  BadNumber,     // a value line is not two decimal 32-bit integers split by one space
  BadAddress,    // a value line names a cell outside ChannelBlock
  BadName,       // a preset name that is empty or would leave the preset directory
  WriteFailed,   // the file could not be created or written
};

struct PresetMessage {
  std::string_view chinese;
  std::string_view english;
};

// Both texts of an outcome (UTF-8); empty for PresetError::None.
PresetMessage PresetErrorMessage(PresetError error);

// The text shown to the operator: the program runs in Chinese.
std::string_view PresetErrorText(PresetError error);

}  // namespace aec
