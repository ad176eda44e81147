// The 42 requests of a full download, in the order they go out, written out
// byte by byte (FC B1 L command addrHi addrLo payload checksum, the checksum
// being the low byte of FC + command + address + payload, XOR B1). Kept apart
// from the frame builders on purpose, so a test that compares against this
// table does not take the code's word for what a request looks like.
// The first nine are also the whole of a reload.
#pragma once

#include <array>
#include <cstddef>

namespace aec::test {

inline constexpr std::size_t FullDownloadRequestCount = 42;
inline constexpr std::size_t ReloadRequestCount = 9;

inline constexpr std::array<const char*, FullDownloadRequestCount> kFullDownloadRequests = {
    "FC B1 06 A0 09 10 00 00 04",  // channel 0
    "FC B1 06 A0 09 10 01 00 07",  // channel 1
    "FC B1 06 A0 09 10 02 00 06",  // channel 2
    "FC B1 06 A0 09 10 03 00 09",  // channel 3
    "FC B1 06 A0 09 10 04 00 08",  // channel 4
    "FC B1 06 A0 09 10 05 00 0B",  // channel 5
    "FC B1 06 A0 09 10 06 00 0A",  // channel 6
    "FC B1 06 A0 09 10 07 00 0D",  // channel 7
    "FC B1 06 A0 09 10 08 00 0C",  // channel 8
    "FC B1 06 A0 09 00 00 00 14",  // name of mode 0
    "FC B1 06 A0 09 00 01 00 17",  // name of mode 1
    "FC B1 06 A0 09 00 02 00 16",  // name of mode 2
    "FC B1 06 A0 09 00 03 00 19",  // name of mode 3
    "FC B1 06 A0 09 00 04 00 18",  // name of mode 4
    "FC B1 06 A0 09 00 05 00 1B",  // name of mode 5
    "FC B1 06 A0 09 00 06 00 1A",  // name of mode 6
    "FC B1 06 A0 09 00 07 00 1D",  // name of mode 7
    "FC B1 06 A0 09 00 08 00 1C",  // name of mode 8
    "FC B1 06 A0 09 00 09 00 1F",  // name of mode 9
    "FC B1 06 A0 09 00 0A 00 1E",  // name of mode 10
    "FC B1 06 A0 09 00 0B 00 01",  // name of mode 11
    "FC B1 06 A0 09 00 0C 00 00",  // name of mode 12
    "FC B1 06 A0 09 00 0D 00 03",  // name of mode 13
    "FC B1 06 A0 09 00 0E 00 02",  // name of mode 14
    "FC B1 04 A0 09 01 17",        // system value 0901
    "FC B1 04 A0 09 02 16",        // 0902
    "FC B1 04 A0 09 03 19",        // 0903
    "FC B1 04 A0 09 04 18",        // 0904, the system password
    "FC B1 04 A0 09 05 1B",        // 0905, the key-lock password
    "FC B1 04 A0 09 06 1A",        // 0906
    "FC B1 04 A0 09 07 1D",        // 0907
    "FC B1 04 A0 09 08 1C",        // 0908
    "FC B1 04 A0 09 09 1F",        // 0909
    "FC B1 04 A0 09 0A 1E",        // 090A
    "FC B1 04 A0 09 0B 01",        // 090B
    "FC B1 04 A0 09 0C 00",        // 090C
    "FC B1 04 A0 09 0D 03",        // 090D
    "FC B1 04 A0 09 0E 02",        // 090E
    "FC B1 04 A0 09 20 74",        // 0920
    "FC B1 04 A0 09 21 77",        // 0921
    "FC B1 04 A0 09 22 76",        // 0922
    "FC B1 04 A0 09 40 54",        // 0940, the device identifier
};

}  // namespace aec::test
