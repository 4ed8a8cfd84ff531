// The limits of the stored layout as book sources that pass one of them,
// each with the source line and the words its refusal must give; shared by
// the block builder's tests and bookmake's file tests.
#pragma once

#include <string>
#include <vector>

namespace bookmake::layout {

// A source over one limit, and the message and source line it must give.
struct LimitCase {
  const char* name;
  std::string source;
  int line;
  const char* message;
};

inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

inline std::vector<LimitCase> LimitCases() {
  std::string longLine(200, 'x');
  return {
      {"title", ".title " + std::string(31, 't') + "\nx\n", 1, "title over 30 characters (31)"},
      {"banner count", ".banner a\n.banner b\n.banner c\n.banner d\nx\n", 4,
       "more than 3 banner lines"},
      {"banner length", "x\n.banner " + std::string(41, 'b') + "\n", 2,
       "banner line over 40 characters (41)"},
      {"credit count", Repeat(".credit c\n", 11) + "x\n", 11, "more than 10 credit lines"},
      {"credit length", ".credit " + std::string(59, 'c') + "\nx\n", 1,
       "credit line over 58 characters (59)"},
      {"section name", ".section " + std::string(41, 's') + "\nx\n", 1,
       "section name over 40 characters (41)"},
      {"menu entries", Repeat(".section s\nx\n", 57), 113, "more than 56 menu entries"},
      {"lines", Repeat("\n", 16801), 16801, "more than 16800 lines"},
      {"text bytes",
       ".packed no\n" + Repeat(longLine + "\n", 320) + std::string(190, 'y') + "\n" + "z\n", 323,
       "text over 64512 bytes"},
      {"text form", std::string(256, 'x') + "\n", 1,
       "line over 255 characters in its text form (256)"},
      {"text form of tabs", std::string(31, '\t') + "12345678\n", 1,
       "line over 255 characters in its text form (256)"},
      {"text form of runs", ".runs 7 'a' 200 7 'b' 56\n", 1,
       "line over 255 characters in its text form (256)"},
      {"empty section", "x\n.section last\n", 2, "section \"last\" holds no lines"},
      {"no lines", ".title t\n", 0, "the book holds no lines"},
      {"unpacked leading escape", ".packed no\n\\x1bx\n", 2, "cannot begin with byte 0 or 27"},
      {"packed leading escape", "x\n\\x1bx\n", 2, "cannot begin with byte 0 or 27"},
      {"packed leading zero", "\\x00x\n", 1, "cannot begin with byte 0 or 27"},
      {"verbatim leading escape", "x\n.verbatim \\x1b\\xC4\n", 2, "cannot begin with byte 0 or 27"},
      {"unpacked leading zero", ".packed no\n\\x00\n", 2, "cannot begin with byte 0 or 27"},
  };
}

}  // namespace bookmake::layout
