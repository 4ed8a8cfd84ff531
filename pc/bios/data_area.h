// The BIOS data area at 0040h: the offsets of the bytes and words that the
// display and keyboard BIOS keep there, and small accessors for them.
#pragma once

#include <cstdint>

#include "pc/machine/machine.h"

namespace pc::bda {

constexpr uint16_t kEquipment = 0x10;       // word: the equipment list (INT 11h)
constexpr uint16_t kShiftFlags = 0x17;      // byte: Shift, Ctrl, Alt ...
constexpr uint16_t kKeyHead = 0x1A;         // word: offset of the next key to take
constexpr uint16_t kKeyTail = 0x1C;         // word: offset of the next free slot
constexpr uint16_t kKeyBufferStart = 0x1E;  // 16 words; one stays empty
constexpr uint16_t kKeyBufferEnd = 0x3E;
constexpr uint16_t kVideoMode = 0x49;          // byte
constexpr uint16_t kColumns = 0x4A;            // word
constexpr uint16_t kPageBytes = 0x4C;          // word: bytes of one display page
constexpr uint16_t kPageStart = 0x4E;          // word: offset of the active page
constexpr uint16_t kCursorPositions = 0x50;    // 8 pages: column byte, row byte
constexpr uint16_t kCursorEnd = 0x60;          // byte: cursor end line
constexpr uint16_t kCursorStart = 0x61;        // byte: cursor start line (bit 5: off)
constexpr uint16_t kActivePage = 0x62;         // byte
constexpr uint16_t kCrtcPort = 0x63;           // word: 3D4h or 3B4h
constexpr uint16_t kModeControl = 0x65;        // byte: the last mode-control register value
constexpr uint16_t kBreakFlag = 0x71;          // byte: bit 7 set by Ctrl-Break
constexpr uint16_t kKeyBufferStartPtr = 0x80;  // word
constexpr uint16_t kKeyBufferEndPtr = 0x82;    // word
constexpr uint16_t kRowsMinusOne = 0x84;       // byte: EGA, VGA and MCGA BIOSes only
constexpr uint16_t kCharHeight = 0x85;         // word: scan lines of the character cell
constexpr uint16_t kEgaInfo = 0x87;            // byte
constexpr uint16_t kEgaSwitches = 0x88;        // byte

inline uint8_t Byte(uint16_t offset) {
  return ReadByte({kBiosDataSegment, offset});
}
inline uint16_t Word(uint16_t offset) {
  return ReadWord({kBiosDataSegment, offset});
}
inline void SetByte(uint16_t offset, uint8_t v) {
  WriteByte({kBiosDataSegment, offset}, v);
}
inline void SetWord(uint16_t offset, uint16_t v) {
  WriteWord({kBiosDataSegment, offset}, v);
}

}  // namespace pc::bda
