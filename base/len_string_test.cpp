/*
 * Checks the edges of length-prefixed text: appends that reach the 255 limit, 1-based search
 * results with 0 for no match, and substrings that run past the end.
 */
#include "base/len_string.h"

#include <gtest/gtest.h>

TEST(LenString, AppendStopsAt255) {
  LenString s = Repeat('a', 250);
  Append(s, std::string_view("bcdefgh"));
  EXPECT_EQ(s.length, 255);
  // Five places were free, so b to f fit and g and h are dropped.
  EXPECT_EQ(s.At(255), 'f');
  Append(s, 'z');
  EXPECT_EQ(s.length, 255);
}

TEST(LenString, FindIsOneBasedAndEmptyNeverMatches) {
  struct Case {
    const char* needle;
    const char* hay;
    int pos;
  } cases[] = {
      {"ab", "xxab", 3}, {"x", "x", 1}, {"", "abc", 0}, {"abcd", "abc", 0}, {"q", "abc", 0}};
  for (const Case& c : cases) EXPECT_EQ(Find(MakeLen(c.needle), MakeLen(c.hay)), c.pos) << c.needle;
}

TEST(LenString, SubStrCutsToWhatExists) {
  LenString s = MakeLen("report");
  EXPECT_EQ(SubStr(s, 2, 3), "epo");
  EXPECT_EQ(SubStr(s, 5, 10), "rt");
  EXPECT_EQ(SubStr(s, 7, 1), "");
  EXPECT_EQ(Left(s, 0), "");
}
