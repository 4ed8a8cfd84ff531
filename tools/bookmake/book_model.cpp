// Building a book in code: the Add routines append settings, sections and
// lines, remembering the source line of each for the limit messages.
#include "tools/bookmake/book_model.h"

#include "base/visible_text.h"

namespace bookmake {

namespace {

// For 0 this gives the number the next line will get, so it must run before that line is appended:
// in a book of 4 lines, 0 gives 5.
int LineRef(const Book& book, int sourceLine) {
  return sourceLine != 0 ? sourceLine : static_cast<int>(book.lines.size()) + 1;
}

void AddLine(Book& book, LineKind kind, std::string_view text, const std::vector<Run>& runs,
             int sourceLine) {
  BookLine line;
  line.kind = kind;
  line.text = std::string(text);
  line.runs = runs;
  line.sourceLine = LineRef(book, sourceLine);
  book.lines.push_back(line);
}

}  // namespace

// A second call replaces the title. Unlike that of a line, a source line of 0 stays 0.
void SetTitle(Book& book, std::string_view title, int sourceLine) {
  book.title = std::string(title);
  book.titleSourceLine = sourceLine;
}

void AddBannerLine(Book& book, std::string_view text, int sourceLine) {
  // Text and source line are added together, so that equal indexes in the two vectors belong
  // together; no limit is checked here.
  book.bannerLines.emplace_back(text);
  book.bannerSourceLines.push_back(sourceLine);
}

void AddCreditLine(Book& book, std::string_view text, int sourceLine) {
  book.creditLines.emplace_back(text);
  book.creditSourceLines.push_back(sourceLine);
}

void AddSection(Book& book, std::string_view name, int sourceLine) {
  int ref = LineRef(book, sourceLine);
  AddLine(book, LineKind::kPlain, "~", {}, ref);
  Section section;
  section.name = std::string(name);
  section.firstLine = static_cast<int>(book.lines.size()) + 1;
  section.sourceLine = ref;
  book.sections.push_back(section);
}

void AddPlainLine(Book& book, std::string_view text, int sourceLine) {
  AddLine(book, LineKind::kPlain, text, {}, sourceLine);
}

void AddVerbatimLine(Book& book, std::string_view text, int sourceLine) {
  AddLine(book, LineKind::kVerbatim, text, {}, sourceLine);
}

void AddAttrRunLine(Book& book, const std::vector<Run>& runs, int sourceLine) {
  AddLine(book, LineKind::kAttrRun, "", runs, sourceLine);
}

void AddCharRunLine(Book& book, const std::vector<Run>& runs, int sourceLine) {
  AddLine(book, LineKind::kCharRun, "", runs, sourceLine);
}

std::string Describe(const Problem& problem) {
  std::string out = problem.file;
  if (problem.sourceLine > 0)
    out.append(out.empty() ? "line " : ":").append(std::to_string(problem.sourceLine));
  if (!out.empty()) out += ": ";
  // File names and messages may quote the source's bytes: no control byte
  // reaches the terminal.
  return VisibleText(out + problem.message);
}

}  // namespace bookmake
