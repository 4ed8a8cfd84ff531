// The book source format: directives for every descriptor field, escapes
// for every byte the layout gives a meaning, run directives, and the messages
// (with their source lines) for what the parser cannot take.
#include "tools/bookmake/source_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace bookmake {
namespace {

// A helper that returns a value cannot use ASSERT_TRUE, so a refusal is recorded with its
// description and the test goes on with what was read.
Book Parse(const std::string& source) {
  Book book;
  Problem problem;
  EXPECT_TRUE(ParseSource(source, book, problem)) << Describe(problem);
  return book;
}

TEST(SourceParserTest, DirectivesSetEveryDescriptorField) {
  Book book = Parse(
      ".title The \\xC4 title\n.banner B1\n.banner B2\n.menustyle 42\n.colours $0C\n"
      ".margin 0x05\n.output print\n.packed no\n.credit C1\n.# a comment\n.#\n"
      "first\r\n.section Part \\bone\\B\nin part\n");
  EXPECT_EQ(book.title, "The \xC4 title");
  EXPECT_EQ(book.titleSourceLine, 1);
  ASSERT_EQ(book.bannerLines.size(), 2u);
  EXPECT_EQ(book.bannerLines[1], "B2");
  EXPECT_EQ(book.menuStyle, 42);
  EXPECT_EQ(book.colourScheme, 12);
  EXPECT_EQ(book.leftMargin, 5);
  EXPECT_EQ(book.outputOptions, kOutputPrint);
  EXPECT_FALSE(book.packed);
  ASSERT_EQ(book.creditLines.size(), 1u);
  ASSERT_EQ(book.lines.size(), 3u);
  EXPECT_EQ(book.lines[0].text, "first");  // the CR of CR LF is dropped
  EXPECT_EQ(book.lines[0].sourceLine, 12);
  // The section directive itself adds a "~" line, so the book has three lines from two lines of
  // text, and the section's firstLine is 3, counted from 1 and lying after the mark.
  EXPECT_EQ(book.lines[1].text, "~");
  ASSERT_EQ(book.sections.size(), 1u);
  EXPECT_EQ(book.sections[0].name, "Part \x06one\x05");
  EXPECT_EQ(book.sections[0].firstLine, 3);
  EXPECT_EQ(book.sections[0].sourceLine, 13);
  // The names stand in the order of their option values, so the index i is the value expected:
  // none 0, print 1, file 2, both 3.
  const char* outputs[] = {"none", "print", "file", "both"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Parse(std::string(".output ") + outputs[i] + "\n").outputOptions, i);
}

TEST(SourceParserTest, EscapesGiveTheBytesOfThePlainLine) {
  // The first line mixes an escaped tab with a raw one; both must give the same byte. Hexadecimal
  // digits are tried in both cases.
  Book book = Parse(
      "a\\tb\tc\\fd\n\\b\\B\\i\\I\\u\\U\n\\\\ \\. ~x~\n\\.starts with a stop\n\\x00\\x1B\\xfe\n\n"
      "-C-screen\n[X-S:prog arg]label\n.verbatim \\x01v\n");
  ASSERT_EQ(book.lines.size(), 9u);
  // The literal is split after \x0c because the d that follows would otherwise be read as a third
  // hexadecimal digit.
  EXPECT_EQ(book.lines[0].text,
            "a\tb\tc\x0c"
            "d");
  EXPECT_EQ(book.lines[1].text, "\x06\x05\x10\x11\x03\x04");
  EXPECT_EQ(book.lines[2].text, "\\ . ~x~");
  EXPECT_EQ(book.lines[3].text, ".starts with a stop");
  // The length is given because the text begins with a zero byte, at which a plain literal would
  // end.
  EXPECT_EQ(book.lines[4].text, std::string("\0\x1b\xfe", 3));
  EXPECT_EQ(book.lines[5].text, "");
  EXPECT_EQ(book.lines[6].text, "-C-screen");
  EXPECT_EQ(book.lines[7].text, "[X-S:prog arg]label");
  EXPECT_EQ(book.lines[8].kind, LineKind::kVerbatim);
  EXPECT_EQ(book.lines[8].text, "\x01v");
}

TEST(SourceParserTest, RunDirectivesTakeNumbersAndQuotedCharacters) {
  // Covers uneven blanks, a quoted blank, and all the ways to write a number. The value 13 is
  // allowed in runs, although \x0D is refused in a text. The last directive has no fields and must
  // still add a line.
  Book book = Parse(".runs 0x1E 'A' 3  $70 ' ' 255 13 0 0\n.chars '-' 10 196 $0D\n.chars\n");
  ASSERT_EQ(book.lines.size(), 3u);
  ASSERT_EQ(book.lines[0].kind, LineKind::kAttrRun);
  ASSERT_EQ(book.lines[0].runs.size(), 3u);
  EXPECT_EQ(book.lines[0].runs[0].attr, 0x1E);
  EXPECT_EQ(book.lines[0].runs[0].ch, 'A');
  EXPECT_EQ(book.lines[0].runs[1].ch, ' ');
  EXPECT_EQ(book.lines[0].runs[1].count, 255);
  EXPECT_EQ(book.lines[0].runs[2].attr, 13);
  ASSERT_EQ(book.lines[1].kind, LineKind::kCharRun);
  ASSERT_EQ(book.lines[1].runs.size(), 2u);
  EXPECT_EQ(book.lines[1].runs[1].ch, 196);
  EXPECT_EQ(book.lines[1].runs[1].count, 13);
  EXPECT_TRUE(book.lines[2].runs.empty());
}

TEST(SourceParserTest, BadLinesAreRefusedWithTheirLine) {
  // The message is only a part of the full one, so wording around it may change without breaking
  // the case.
  struct Case {
    std::string source;
    int line;
    const char* message;
  };
  // The first two cases put a good line before the bad one, so a line number that stayed at 1
  // would show. The numeric settings are tried just outside their ranges, such as 0 and 51 for
  // 1..50.
  const Case cases[] = {
      {"x\n.titel T\n", 2, "unknown directive .titel"},
      {"x\n\\q\n", 2, "unknown escape \\q"},
      {"trailing \\\n", 1, "ends the line"},
      {"\\x4\n", 1, "two hexadecimal digits"},
      {"a\\x0Db\n", 1, "\\x0D cannot stand"},
      {".runs 1 2\n", 1, "triplets"},
      {".chars 1 2 3\n", 1, "pairs"},
      {".runs 1 2 256\n", 1, "\"256\" is not a number"},
      {".runs 1 x 2\n", 1, "\"x\" is not a number"},
      {".menustyle 0\n", 1, ".menustyle takes a number 1..50"},
      {".menustyle 51\n", 1, ".menustyle takes a number 1..50"},
      {".colours 19\n", 1, ".colours takes a number 0..18"},
      {".margin 256\n", 1, ".margin takes a number 0..255"},
      {".output paper\n", 1, ".output takes"},
      {".packed maybe\n", 1, ".packed takes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Book book;
    Problem problem;
    EXPECT_FALSE(ParseSource(c.source, book, problem));
    EXPECT_EQ(problem.sourceLine, c.line);
    // Prints the whole message on failure, since the comparison alone would show only positions.
    EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.message;
  }
}

}  // namespace
}  // namespace bookmake
