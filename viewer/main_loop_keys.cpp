// The main loop's key table. The loop upper-cases every key, the scan codes
// of extended keys too (61h to 7Ah lose 20h), so some extended keys arrive
// as others: each code below names every key that gives it. F10 and Ctrl-F7
// (64h, upper-cased to F10's 44h) never reach the table: the loop makes them
// a plain M first.
#include "viewer/main_loop_keys.h"

#include "pc/bios/key_codes.h"

namespace viewer {

namespace {

using pc::key::kBlank, pc::key::kEsc, pc::key::kTab;
using pc::key::kScanAltC, pc::key::kScanCtrlPgUp, pc::key::kScanDel, pc::key::kScanDown,
    pc::key::kScanEnd, pc::key::kScanHome, pc::key::kScanLeft, pc::key::kScanPgDn,
    pc::key::kScanPgUp, pc::key::kScanRight, pc::key::kScanShiftF1, pc::key::kScanShiftF3,
    pc::key::kScanShiftTab, pc::key::kScanUp;
using enum LoopCommand;

struct LoopKey {
  bool extended;
  uint8_t code;  // after upper-casing
  LoopCommand command;
};

constexpr LoopKey kLoopKeys[] = {
    {true, kScanUp, kLineUp},           // Up; Alt-F1 (68h)
    {true, kScanDown, kLineDown},       // Down; Alt-F9 (70h)
    {true, kScanLeft, kColumnLeft},     // Left; Alt-F4 (6Bh)
    {true, kScanRight, kColumnRight},   // Right; Alt-F6 (6Dh)
    {true, kScanShiftF1, kRightBy8},    // Shift-F1; Ctrl-Right (74h)
    {true, kScanPgDn, kPageDown},       // PgDn; Alt-F10 (71h)
    {true, kScanPgUp, kPageUp},         // PgUp; Alt-F2 (69h)
    {true, kScanHome, kBookStart},      // Home; Ctrl-F10 (67h)
    {true, kScanCtrlPgUp, kBookStart},  // Ctrl-PgUp
    {true, kScanEnd, kBookEnd},         // End; Alt-F8 (6Fh)
    {true, kScanShiftF3, kBookEnd},     // Shift-F3; Ctrl-PgDn (76h)
    {true, kScanAltC, kNextColours},    // Alt-C
    {true, kScanShiftTab, kLeftBy8},    // Shift-Tab
    {true, kScanDel, kLeftBy8},         // Del; Ctrl-Left (73h)
    {false, 'I', kInfo},                // I, i
    {false, 'F', kFind},                // F, f
    {false, 'R', kRepeatFind},          // R, r; Enter after a new search
    {false, 'T', kSendToFile},          // T, t
    {false, 'P', kPrint},               // P, p
    {false, 'M', kMenu},                // M, m; F10, Ctrl-F7
    {false, 'X', kRunProgram},          // X, x
    {false, kBlank, kLineDown},         // the blank
    {false, kTab, kRightBy8},           // Tab
    {false, kEsc, kEscape},             // Esc
    {false, 'Q', kQuit},                // Q, q
};

}  // namespace

LoopCommand LoopCommandOf(uint8_t key, bool extended) {
  for (const LoopKey& k : kLoopKeys) {
    if (k.extended == extended && k.code == key) return k.command;
  }
  return kNone;
}

}  // namespace viewer
