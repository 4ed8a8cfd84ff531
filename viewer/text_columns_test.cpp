// Tests that the columns mapped for a line's text form are exactly where the
// page painter shows its characters: each line is painted with DrawLine at
// many sideways offsets and margins, and every character of the text form is
// looked for on the painted row.
#include "viewer/text_columns.h"

#include <algorithm>
#include <map>
#include <set>

#include "viewer/page_painter.h"
#include "viewer/search_book_test_support.h"

namespace viewer::search_testing {
namespace {

constexpr int kRow = 5;

std::string Distinct(int count, int from = 33) {
  std::string s;
  for (int c = from; static_cast<int>(s.size()) < count && c < 126; ++c) {
    if (c == '[' || c == '-') continue;  // keep the prefixes out of long lines
    s += static_cast<char>(c);
  }
  return s;
}

std::string Triplet(uint8_t attr, char ch, uint8_t count) {
  return std::string{static_cast<char>(attr), ch, static_cast<char>(count)};
}

// A run line: its marker, then attribute, character, count triplets.
Bytes RunLine(std::initializer_list<std::string> triplets) {
  Bytes line = "\x1b";
  for (const std::string& t : triplets) line += t;
  return line;
}

class TextColumnsTest : public RowPromptTest {
 protected:
  // Paints line n and checks the mapping against the row, for one offset.
  void Check(uint16_t n, uint8_t hOffset) {
    SCOPED_TRACE("line " + std::to_string(n) + ", hOffset " + std::to_string(hOffset));
    view.hOffset = hOffset;
    const LenString text = GetLineText(n, false);
    DrawLine(n, kRow);
    TextColumns columns;
    MapTextColumns(n, columns);
    ClearRunLineFlags();
    EXPECT_LE(columns.length, text.length);

    std::map<uint8_t, std::set<int>> mapped;  // character -> mapped columns
    std::set<int> used;
    for (int q = 1; q <= text.length; ++q) {
      const int column = columns.column[q];
      if (column == 0) continue;
      EXPECT_TRUE(used.insert(column).second) << "two characters on column " << column;
      const uint8_t ch = text.At(q);
      const uint8_t shown = (ch == kFormFeed) ? ' ' : ch;
      EXPECT_EQ(Ch(column, kRow), shown) << "position " << q << " column " << column;
      if (ch > ' ') mapped[ch].insert(column);
    }
    // Every cell that shows a character of the text form is mapped.
    for (int q = 1; q <= text.length; ++q) {
      const uint8_t ch = text.At(q);
      if (ch <= ' ') continue;
      std::set<int> painted;
      for (int x = 1; x <= 80; ++x)
        if (Ch(x, kRow) == ch) painted.insert(x);
      EXPECT_EQ(mapped[ch], painted) << "character " << static_cast<int>(ch);
    }
  }

  void CheckAllOffsets(uint16_t lines) {
    for (uint16_t n = 1; n <= lines; ++n) {
      for (int h : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 20, 21, 33, 40, 79, 80, 81, 100, 193})
        Check(n, static_cast<uint8_t>(h));
    }
  }
};

std::vector<Bytes> PlainLines() {
  return {
      "ABCDEFGHIJ",
      "-C-KLMNOPQ",
      "[X:GO]RSTUVW",
      "[X]abcdef",
      "[Xnoclose",
      "ab\x06"
      "cd\x05"
      "ef\x10gh\x11ij\x03kl\x04mn",
      "ab\tcd\tef",
      "ab~cd~~ef~",
      "ab\x0c"
      "cd",
      Distinct(93),                                 // far past column 80
      Distinct(80),                                 // exactly the row
      Distinct(81),                                 // one column too long
      Distinct(70) + "\t" + "xyz",                  // a tab near the row's end
      Distinct(76) + "\t\t",                        // tabs past column 80
      Bytes("\x06").append(Distinct(85)) + "\x05",  // a code left of the edge
      "~~~~~~" + Distinct(60),
      "-C-" + Distinct(90),
      "[X-P:run]" + Distinct(90),
      "",
      "~",
  };
}

TEST_F(TextColumnsTest, PlainLinesWithoutMargin) {
  MakeBook(PlainLines(), 0);
  CheckAllOffsets(view.totalLines);
}

TEST_F(TextColumnsTest, PlainLinesWithMargin) {
  MakeBook(PlainLines(), 5);
  CheckAllOffsets(view.totalLines);
}

TEST_F(TextColumnsTest, RunLines) {
  MakeBook({RunLine({Triplet(0x1F, 'A', 3), Triplet(0x2E, 'B', 2), Triplet(0x4F, 'C', 5),
                     Triplet(0x1F, 'D', 0), Triplet(0x70, 'E', 1)}),
            std::string("\x00", 1) + "F\x04G\x03H\x07",
            RunLine({Triplet(0x1F, 'I', 30), Triplet(0x2E, 'J', 30), Triplet(0x4F, 'K', 30),
                     Triplet(0x5F, 'L', 30)})},
           5);
  CheckAllOffsets(view.totalLines);
}

TEST_F(TextColumnsTest, PackedLinesWithFragments) {
  SetFragment(127, "QRS");
  SetFragment(128, "TUVW");
  SetFragment(129, "XYZ!#$");
  std::vector<Bytes> lines = {
      "ab\x7f"
      "cd\x80"
      "ef",
      "\x01"
      "ab\x7f"
      "cd",                                 // verbatim: 7Fh is itself
      Distinct(76, 40) + "\x81" + "mn",     // a fragment across column 80
      Distinct(74, 40) + "\x81" + "o",      // a fragment across column 80
      Distinct(72, 40) + "\x81",            // one character past 80, no mark
      Distinct(73, 40) + "\x81",            // two characters past 80, a mark
      Distinct(71, 40) + "\x81",            // a fragment that ends at 80
      Distinct(60, 40) + "\t\t\x80" + "x",  // a fragment past column 80
      "[X\x7f:go]rest\x80",
      "\t\x7f\x80\x81",
  };
  MakeBook(lines, 3, {}, true);
  CheckAllOffsets(view.totalLines);
}

// A verbatim marker followed by a run line's first byte: the page paints runs
// while the text form reads the bytes as characters, so no cell shows one of
// them.
TEST_F(TextColumnsTest, VerbatimRunBytesMapNothing) {
  MakeBook({"\x01\x1b" + Triplet(0x1F, 'A', 3)}, 3, {}, true);
  const LenString text = GetLineText(1, false);
  ASSERT_EQ(ToStd(text),
            "\x1b\x1f"
            "A");
  TextColumns columns;
  MapTextColumns(1, columns);
  for (int q = 1; q <= text.length; ++q) EXPECT_EQ(columns.column[q], 0) << q;
}

// Exact places: lines whose characters repeat (runs, blanks) cannot show a
// mapping one place off by comparing characters, so these cases name the
// column of every place of the text form.
TEST_F(TextColumnsTest, ExactColumnOfEveryPlace) {
  struct Case {
    const char* name;
    Bytes line;
    uint8_t leftMargin, hOffset;
    std::vector<int> columns;  // place 1, 2, ... of the text form; 0 not shown
  };
  const Case cases[] = {
      {"margin, prefix, tilde, tab",
       "-C-ab~c\td",
       2,
       0,
       {0, 0, 0, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"program entry", "[X:a]bc", 0, 0, {0, 0, 0, 0, 0, 1, 2}},
      {"scrolled: the straddling tab is blank", "a\tbc", 0, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8}},
      {"scrolled run: the straddling run's last characters",
       RunLine({Triplet(0x1F, 'A', 3), Triplet(0x2E, 'B', 5), Triplet(0x4F, 'C', 2)}),
       0,
       4,
       {0, 0, 0, 0, 0, 2, 3, 4, 5, 6}},
      {"run across column 80",
       std::string("\x00", 1) + "x\x4e"
                                "y\x05",
       0, 0,
       [] {
         std::vector<int> v;
         for (int i = 1; i <= 78; ++i) v.push_back(i);
         v.push_back(79);
         v.push_back(80);
         v.push_back(0), v.push_back(0), v.push_back(0);
         return v;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeBook({c.line}, c.leftMargin);
    view.hOffset = c.hOffset;
    TextColumns columns;
    MapTextColumns(1, columns);
    ASSERT_EQ(columns.length, c.columns.size());
    for (size_t q = 1; q <= c.columns.size(); ++q)
      EXPECT_EQ(columns.column[q], c.columns[q - 1]) << "place " << q;
  }
}

// Mapping walks the line as the painter does but paints nothing.
TEST_F(TextColumnsTest, MappingLeavesTheScreenAlone) {
  MakeBook({"abc\tdef", RunLine({Triplet(0x1F, 'A', 90)})}, 4);
  DrawLine(1, kRow);
  const pc::ScreenView before = pc::ViewScreen();
  const std::vector<uint8_t> cells(before.cells, before.cells + 160 * 25);
  for (uint8_t h : {0, 3, 50}) {
    view.hOffset = h;
    TextColumns columns;
    MapTextColumns(1, columns);
    MapTextColumns(2, columns);
  }
  const pc::ScreenView after = pc::ViewScreen();
  EXPECT_TRUE(std::equal(cells.begin(), cells.end(), after.cells));
}

TEST_F(TextColumnsTest, LinesOutsideTheBookMapNothing) {
  MakeBook({"abc"}, 2);
  TextColumns columns;
  for (uint16_t n : {0, 2, 500}) {
    MapTextColumns(n, columns);
    EXPECT_EQ(columns.length, 0);
  }
}

}  // namespace
}  // namespace viewer::search_testing
