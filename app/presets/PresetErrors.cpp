/*
 * Maps each preset outcome to its pair of texts through a fixed table searched row by row; the
 * shown text is always the Chinese half.
 */
#include "PresetErrors.h"

#include <array>
#include <utility>

namespace aec {

namespace {

struct MessageRow {
  PresetError error;
  PresetMessage message;
};

constexpr std::array<MessageRow, 11> Messages{{
    {PresetError::None, {"", ""}},
    {PresetError::FileNotFound, {"文件不存在", "File not find!"}},
    {PresetError::FileTooLarge, {"数据文件过大!", "Data file is too large!"}},
    {PresetError::BadHeader, {"文件格式错误!", "File format error!"}},
    {PresetError::BadLineCount, {"数据文件损坏!", "Data file is corrupted!"}},
    {PresetError::BadChecksum, {"数据文件损坏!", "Data file is corrupted!"}},
    {PresetError::NotHex,
     {"数据文件损坏: 含有无效字符!", "Data file is corrupted: invalid characters!"}},
    {PresetError::BadNumber,
     {"数据文件损坏: 数值无效!", "Data file is corrupted: invalid number!"}},
    {PresetError::BadAddress,
     {"数据文件损坏: 参数地址无效!", "Data file is corrupted: invalid parameter address!"}},
    {PresetError::BadName, {"文件名无效!", "Invalid file name!"}},
    {PresetError::WriteFailed, {"无法创建文件!", "Cannot create the file!"}},
}};

}  // namespace

PresetMessage PresetErrorMessage(PresetError error) {
  for (const MessageRow& row : Messages) {
    if (row.error == error) return row.message;
  }
  // Reached only for a value without a row: both texts empty, as for None.
  return {};
}

// Takes the Chinese half of PresetErrorMessage, so it is empty exactly where that pair is.
std::string_view PresetErrorText(PresetError error) {
  return PresetErrorMessage(error).chinese;
}

}  // namespace aec
