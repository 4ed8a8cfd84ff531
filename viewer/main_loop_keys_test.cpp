// The main loop's keys as a reader types them: every extended scan code and
// every plain character, upper-cased as the loop reads it, against the
// command the loop answers it with. The keys that upper-casing makes into
// others are listed by their own codes.
#include "viewer/main_loop_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "base/upper_case.h"

namespace viewer {
namespace {

using enum LoopCommand;

struct TypedKey {
  bool extended;
  uint8_t code;  // as typed: the scan code of an extended key, else the character
  const char* name;
  LoopCommand command;
};

constexpr TypedKey kAnsweredKeys[] = {
    {true, 0x48, "Up", kLineUp},
    {true, 0x68, "Alt-F1", kLineUp},
    {true, 0x50, "Down", kLineDown},
    {true, 0x70, "Alt-F9", kLineDown},
    {false, ' ', "blank", kLineDown},
    {true, 0x4B, "Left", kColumnLeft},
    {true, 0x6B, "Alt-F4", kColumnLeft},
    {true, 0x4D, "Right", kColumnRight},
    {true, 0x6D, "Alt-F6", kColumnRight},
    {true, 0x0F, "Shift-Tab", kLeftBy8},
    {true, 0x53, "Del", kLeftBy8},
    {true, 0x73, "Ctrl-Left", kLeftBy8},
    {false, '\t', "Tab", kRightBy8},
    {true, 0x54, "Shift-F1", kRightBy8},
    {true, 0x74, "Ctrl-Right", kRightBy8},
    {true, 0x49, "PgUp", kPageUp},
    {true, 0x69, "Alt-F2", kPageUp},
    {true, 0x51, "PgDn", kPageDown},
    {true, 0x71, "Alt-F10", kPageDown},
    {true, 0x47, "Home", kBookStart},
    {true, 0x67, "Ctrl-F10", kBookStart},
    {true, 0x84, "Ctrl-PgUp", kBookStart},
    {true, 0x4F, "End", kBookEnd},
    {true, 0x6F, "Alt-F8", kBookEnd},
    {true, 0x56, "Shift-F3", kBookEnd},
    {true, 0x76, "Ctrl-PgDn", kBookEnd},
    {true, 0x2E, "Alt-C", kNextColours},
    {false, 'I', "I", kInfo},
    {false, 'i', "i", kInfo},
    {false, 'F', "F", kFind},
    {false, 'f', "f", kFind},
    {false, 'R', "R", kRepeatFind},
    {false, 'r', "r", kRepeatFind},
    {false, 'T', "T", kSendToFile},
    {false, 't', "t", kSendToFile},
    {false, 'P', "P", kPrint},
    {false, 'p', "p", kPrint},
    {false, 'M', "M", kMenu},
    {false, 'm', "m", kMenu},
    {false, 'X', "X", kRunProgram},
    {false, 'x', "x", kRunProgram},
    {false, 27, "Esc", kEscape},
    {false, 'Q', "Q", kQuit},
    {false, 'q', "q", kQuit},
};

// Every other key does nothing through the table: among them F10 and
// Ctrl-F7, which the loop turns into a plain M before it looks, Enter, which
// it turns into R after a new search, and the extended keys whose upper-cased
// codes are those of Q, Esc or a letter the table knows.
TEST(MainLoopKeys, EveryKeyAsTyped) {
  std::map<std::pair<bool, int>, const TypedKey*> answered;
  for (const TypedKey& k : kAnsweredKeys) answered[{k.extended, k.code}] = &k;
  for (const bool extended : {false, true}) {
    for (int code = 0; code <= 0xFF; ++code) {
      const auto it = answered.find({extended, code});
      const LoopCommand expected = it == answered.end() ? kNone : it->second->command;
      const LoopCommand got = LoopCommandOf(UpperChar(static_cast<uint8_t>(code)), extended);
      EXPECT_EQ(got, expected) << (extended ? "extended " : "plain ") << std::hex << code << " "
                               << (it == answered.end() ? "" : it->second->name);
    }
  }
}

}  // namespace
}  // namespace viewer
