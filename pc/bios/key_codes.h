// The codes of the PC keyboard as a key read hands them out: the characters
// of the control keys, and the scan codes of the extended keys, which come as
// a 0 followed by the scan code (the high byte of the BIOS key word).
#pragma once

#include <cstdint>

namespace pc::key {

// Characters.
constexpr uint8_t kBackspace = 0x08, kTab = 0x09, kEnter = 0x0D, kEsc = 0x1B, kBlank = 0x20;

// Scan codes of the extended keys.
constexpr uint8_t kScanShiftTab = 0x0F;
constexpr uint8_t kScanAltC = 0x2E;
constexpr uint8_t kScanF1 = 0x3B;  // F1 to F10: 3Bh to 44h
constexpr uint8_t kScanF10 = 0x44;
constexpr uint8_t kScanHome = 0x47, kScanUp = 0x48, kScanPgUp = 0x49;
constexpr uint8_t kScanLeft = 0x4B, kScanRight = 0x4D;
constexpr uint8_t kScanEnd = 0x4F, kScanDown = 0x50, kScanPgDn = 0x51;
constexpr uint8_t kScanIns = 0x52, kScanDel = 0x53;
constexpr uint8_t kScanShiftF1 = 0x54;  // Shift-F1 to Shift-F10: 54h to 5Dh
constexpr uint8_t kScanShiftF3 = 0x56;
constexpr uint8_t kScanCtrlF1 = 0x5E;  // Ctrl-F1 to Ctrl-F10: 5Eh to 67h
constexpr uint8_t kScanAltF1 = 0x68;   // Alt-F1 to Alt-F10: 68h to 71h
constexpr uint8_t kScanCtrlLeft = 0x73, kScanCtrlRight = 0x74;
constexpr uint8_t kScanCtrlEnd = 0x75, kScanCtrlPgDn = 0x76, kScanCtrlHome = 0x77;
constexpr uint8_t kScanCtrlPgUp = 0x84;

}  // namespace pc::key
