// The program prefix: the 256 bytes that DOS puts in front of every program
// it loads. The offsets of its fields, for the loader and EXEC that build
// one, the file services that keep the handle table in it, and the programs
// that read their environment and command tail from it.
#pragma once

#include <cstdint>

namespace pc::psp {

constexpr uint16_t kExitCall = 0x00;         // INT 20h
constexpr uint16_t kBlockTop = 0x02;         // word: the first segment behind the program's block
constexpr uint16_t kParent = 0x16;           // word: the parent program's prefix
constexpr uint16_t kHandles = 0x18;          // 20 bytes: the handle table (FFh: free)
constexpr uint16_t kEnvironment = 0x2C;      // word: the environment's segment
constexpr uint16_t kHandleTableSize = 0x32;  // word: the number of handles in the table
constexpr uint16_t kHandleTable = 0x34;      // far pointer: where the table lies
constexpr uint16_t kDosCall = 0x50;          // INT 21h and RETF
constexpr uint16_t kFcb1 = 0x5C;             // the first file control block
constexpr uint16_t kFcb2 = 0x6C;             // the second file control block
constexpr uint16_t kTail = 0x80;             // the command tail: a count, the characters, CR

constexpr uint16_t kParagraphs = 0x10;  // the prefix's size
constexpr uint8_t kFreeHandle = 0xFF;
constexpr int kTailLimit = 126;  // characters of the tail before its CR
constexpr uint8_t kTailEnd = 0x0D;

}  // namespace pc::psp
