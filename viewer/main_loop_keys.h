// The main loop's keys: the codes that the loop answers, after upper-casing
// (extended keys by their scan code), and the command that each gives. The
// table lists beside each code the keys that upper-casing turns into it.
#pragma once

#include <cstdint>

namespace viewer {

enum class LoopCommand : uint8_t {
  kNone,         // a key the loop leaves alone
  kLineUp,       // the window one line up
  kLineDown,     // ScrollDownOneLine
  kColumnLeft,   // the page one column to the left
  kColumnRight,  // the page one column to the right
  kLeftBy8,      // ScrollLeftBy8
  kRightBy8,     // ScrollRightBy8
  kPageUp,       // the window up by the text rows less one
  kPageDown,     // the window down by the text rows less one
  kBookStart,    // the book's first line at the top
  kBookEnd,      // the book's last line on the last text row
  kNextColours,  // the next colour scheme, on a colour display
  kInfo,         // the info window
  kFind,         // a new search
  kRepeatFind,   // the search again, when there is a search text
  kSendToFile,   // when the book offers it
  kPrint,        // when the book offers it
  kMenu,         // the section menu, in a book with two or more entries
  kRunProgram,   // a program entry of the window
  kEscape,       // the section menu, or the quit question in a book without
  kQuit,         // the loop ends
};

// The command of a key as the loop reads it: its code after upper-casing,
// and whether that code is an extended key's scan code.
LoopCommand LoopCommandOf(uint8_t key, bool extended);

}  // namespace viewer
