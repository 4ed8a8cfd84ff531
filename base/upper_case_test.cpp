/*
 * Runs UpperStr over a table of texts and compares each result as a host string.
 */
#include "base/upper_case.h"

#include <gtest/gtest.h>

#include <string>

TEST(UpperCase, UpperStrChangesOnlyAToZ) {
  struct Case {
    std::string in, out;
  };
  // Backquote and brace border a to z, catching a range off by one; 255 characters fill a
  // LenString completely.
  const Case cases[] = {
      {"a~z", "A~Z"},
      {"", ""},
      {"Hello, World 42!", "HELLO, WORLD 42!"},
      {"`az{", "`AZ{"},
      {"\x84\x81\xE1q", "\x84\x81\xE1Q"},
      {std::string(255, 'b'), std::string(255, 'B')},
  };
  for (const Case& c : cases) EXPECT_EQ(ToStd(UpperStr(MakeLen(c.in))), c.out);
}
