// The typed whole numbers: the command line's colour number (sign and
// decimal digits or "$" and hexadecimal ones, in the first six characters)
// and the page-length answer (leading blanks, sign and digits, in the first
// eight, within the range of a page length).
#include "viewer/whole_numbers.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

TEST(ReadWholeNumberTest, SignDecimalOrHexInTheFirstSixCharacters) {
  struct Case {
    const char* text;
    bool isNumber;
    int32_t value;
  };
  const Case cases[] = {
      {"7", true, 7},
      {"0", true, 0},
      {"18", true, 18},
      {"19", true, 19},
      {"-1", true, -1},
      {"+5", true, 5},
      {"-0", true, 0},
      {"274", true, 274},
      {"0000012", true, 1},
      {"1234567", true, 123456},
      {"$12", true, 18},
      {"$ff", true, 255},
      {"$FFFFF", true, 0xFFFFF},
      {"$1234567", true, 0x12345},
      {"abc", false, 0},
      {"", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"12x", false, 0},
      {"1.5", false, 0},
      {"$-1", false, 0},
      {"$G", false, 0},
      {"--1", false, 0},
      {" 1", false, 0},
      {"12345x", false, 0},
      {"123456x", true, 123456},
  };
  for (const Case& c : cases) {
    int32_t value = -99;
    EXPECT_EQ(ReadWholeNumber(c.text, value), c.isNumber) << c.text;
    if (c.isNumber) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(PageLength, Answers) {
  struct Case {
    const char* answer;
    bool number;
    int16_t value;
  };
  const Case cases[] = {
      {"66", true, 66},    {" 66", true, 66},        {"+66", true, 66}, {"-5", true, -5},
      {"0013", true, 13},  {"1234567890", false, 0}, {"", false, 0},    {"66 ", false, 0},
      {"6 6", false, 0},   {"abc", false, 0},        {"-", false, 0},   {"   ", false, 0},
      {"99999", false, 0}, {"+", false, 0},          {"12x", false, 0},
  };
  for (const Case& c : cases) {
    int16_t value = 0;
    EXPECT_EQ(ReadPageLength(MakeLen(c.answer), value), c.number) << '"' << c.answer << '"';
    if (c.number) {
      EXPECT_EQ(value, c.value) << c.answer;
    }
  }
}

}  // namespace
}  // namespace viewer
