// A book as the book maker holds it before it becomes the two blocks: the
// descriptor settings, the sections and the lines in their text form (plain
// bytes with tabs, colour codes and marks; or runs). Tests build one in a few
// lines with the Add routines and turn it into blocks with BuildBlocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bookmake {

enum class LineKind : uint8_t {
  kPlain,     // text bytes; packed when the book is packed
  kVerbatim,  // text bytes kept as they are (bytes 127..254 are characters)
  kAttrRun,   // (attribute, character, count) triplets
  kCharRun,   // (character, count) pairs
};

struct Run {
  uint8_t attr = 0;  // not stored on a line of character runs
  uint8_t ch = ' ';
  uint8_t count = 0;
};

struct BookLine {
  LineKind kind = LineKind::kPlain;
  std::string text;       // plain and verbatim lines: the bytes, no CR
  std::vector<Run> runs;  // run lines
  int sourceLine = 0;     // where the line came from, for messages
};

struct Section {
  std::string name;
  int firstLine = 0;  // 1-based book line after its section mark
  int sourceLine = 0;
};

// Output options of the descriptor.
constexpr uint8_t kOutputNone = 0, kOutputPrint = 1, kOutputFile = 2, kOutputBoth = 3;

struct Book {
  std::string title;
  int titleSourceLine = 0;
  std::vector<std::string> bannerLines;
  std::vector<int> bannerSourceLines;
  std::vector<std::string> creditLines;
  std::vector<int> creditSourceLines;
  int menuStyle = 1;
  int colourScheme = 0;
  int leftMargin = 0;
  int outputOptions = kOutputBoth;
  bool packed = true;
  std::vector<Section> sections;
  std::vector<BookLine> lines;
};

// What went wrong, and where: the source line (0 when the book was not read
// from a source) and a sentence saying what is over or wrong.
struct Problem {
  std::string file;  // the source or the target the problem is in
  int sourceLine = 0;
  std::string message;
};

// The problem as one line: "file:line: message" (parts that are unknown left
// out), bytes below 32 and byte 127 shown as \xHH.
std::string Describe(const Problem& problem);

// Building a book in code; sourceLine 0 means "the book line's own number".
void SetTitle(Book& book, std::string_view title, int sourceLine = 0);
void AddBannerLine(Book& book, std::string_view text, int sourceLine = 0);
void AddCreditLine(Book& book, std::string_view text, int sourceLine = 0);
// A section: its mark line "~" is added, the section starts on the next line.
void AddSection(Book& book, std::string_view name, int sourceLine = 0);
void AddPlainLine(Book& book, std::string_view text, int sourceLine = 0);
void AddVerbatimLine(Book& book, std::string_view text, int sourceLine = 0);
void AddAttrRunLine(Book& book, const std::vector<Run>& runs, int sourceLine = 0);
void AddCharRunLine(Book& book, const std::vector<Run>& runs, int sourceLine = 0);

}  // namespace bookmake
