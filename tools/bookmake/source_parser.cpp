// Parsing of the book source, line by line: a byte-order mark before the
// first line is skipped, a trailing CR is dropped (so CR LF sources read
// alike), "." in column 1 starts a directive, anything else is a plain line
// whose escapes become the bytes the layout knows.
#include "tools/bookmake/source_parser.h"

#include <string>
#include <vector>

#include "base/book_blocks.h"

namespace bookmake {

namespace {

// What some editors write before the first line of a UTF-8 text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Always returns false, so a caller can fill in the problem and refuse the line in one return
// statement. problem.file is left alone; ReadSource sets it before the first line is parsed.
bool Fail(Problem& problem, int line, const std::string& message) {
  problem.sourceLine = line;
  problem.message = message;
  return false;
}

// The one-letter escapes and the bytes they stand for.
struct Escape {
  char letter;
  uint8_t byte;
};
// Letters are case-sensitive, and x must not be added, because Unescape looks here before it tries
// \xHH. The full stop is listed so that a text line can begin with one: ParseSourceLine tests the
// raw text, which then begins with the backslash.
constexpr Escape kEscapes[] = {
    {'t', viewer::kTab},
    {'f', viewer::kFormFeed},
    {'b', viewer::kBoldOn},
    {'B', viewer::kBoldOff},
    {'i', viewer::kItalicOn},
    {'I', viewer::kItalicOff},
    {'u', viewer::kUnderlineOn},
    {'U', viewer::kUnderlineOff},
    {'\\', '\\'},
    {'.', '.'},
};

// The byte a one-letter escape stands for; nullptr for any other letter.
const uint8_t* EscapedByte(char letter) {
  // Bound by reference: the returned pointer must point into the static table, not at a copy that
  // ends with the loop.
  for (const Escape& e : kEscapes)
    if (e.letter == letter) return &e.byte;
  return nullptr;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of a text with its escapes resolved. A CR cannot stand in any
// text, raw or escaped: it ends a line of the book.
bool Unescape(std::string_view in, int line, std::string& out, Problem& problem) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == static_cast<char>(viewer::kCR))
      return Fail(problem, line, "a text cannot hold byte 13 (a CR ends the line)");
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (i + 1 >= in.size())
      return Fail(problem, line, "a \"\\\" ends the line (write \\\\ for a backslash)");
    char e = in[++i];
    if (const uint8_t* byte = EscapedByte(e)) {
      out.push_back(static_cast<char>(*byte));
      continue;
    }
    if (e != 'x') return Fail(problem, line, std::string("unknown escape \\") + e);
    // A digit missing at the end of the text counts as -1, so \x1 is refused without reading past
    // the end. For \x1b, hi is 1 and lo is 11, which gives 27.
    int hi = i + 1 < in.size() ? HexDigit(in[i + 1]) : -1;
    int lo = i + 2 < in.size() ? HexDigit(in[i + 2]) : -1;
    if (hi < 0 || lo < 0) return Fail(problem, line, "\\x needs two hexadecimal digits");
    int value = hi * 16 + lo;
    // Without this test the escape would bring in the CR that the raw check above keeps out.
    if (value == viewer::kCR)
      return Fail(problem, line, "\\x0D cannot stand in a text (it ends the line)");
    out.push_back(static_cast<char>(value));
    i += 2;
  }
  return true;
}

// A number 0..max: decimal, $HH or 0xHH hexadecimal, or 'c' for a character.
bool ParseNumber(std::string_view token, int max, int& value) {
  // '7' gives the character code 55, whereas a bare 7 gives 7. The cast keeps bytes from 128 up
  // positive where char is signed.
  if (token.size() == 3 && token[0] == '\'' && token[2] == '\'') {
    value = static_cast<uint8_t>(token[1]);
    return value <= max;
  }
  int base = 10;
  std::size_t i = 0;
  if (!token.empty() && token[0] == '$') {
    base = 16;
    i = 1;
  } else if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    base = 16;
    i = 2;
  }
  // Refuses an empty token and a lone $. A bare 0x is too short for the prefix test above, so it
  // is read as decimal and fails at the x.
  if (i >= token.size()) return false;
  long v = 0;
  for (; i < token.size(); ++i) {
    int digit = HexDigit(token[i]);
    if (digit < 0 || digit >= base) return false;
    v = v * base + digit;
    // Tested after each digit, so v cannot overflow however long the token is. With max 255, the
    // token 256 grows 2, 25, 256 and is refused at its last digit.
    if (v > max) return false;
  }
  value = static_cast<int>(v);
  return true;
}

// The blank-separated fields of a run directive; a quoted character ' ' is
// one field.
std::vector<std::string_view> Fields(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ' || s[i] == '\t') {
      ++i;
      continue;
    }
    std::size_t start = i;
    // Tried at the start of a field: three characters are taken whatever the middle one is, so ' '
    // is not split at its blank.
    if (s[i] == '\'' && i + 2 < s.size() && s[i + 2] == '\'') {
      i += 3;
    } else {
      while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    }
    out.push_back(s.substr(start, i - start));
  }
  return out;
}

bool ParseRuns(std::string_view args, int line, bool withAttr, std::vector<Run>& runs,
               Problem& problem) {
  std::vector<std::string_view> fields = Fields(args);
  std::size_t width = withAttr ? 3 : 2;
  // Whole groups are required: .runs 7 'a' 200 7 has four fields, 4 % 3 is 1, and it is refused.
  // No fields at all pass and give an empty list.
  if (fields.size() % width != 0)
    return Fail(problem, line,
                withAttr ? "runs are given as attribute, character, count triplets"
                         : "character runs are given as character, count pairs");
  runs.clear();
  for (std::size_t i = 0; i < fields.size(); i += width) {
    int v[3] = {0, 0, 0};
    for (std::size_t k = 0; k < width; ++k)
      if (!ParseNumber(fields[i + k], 255, v[k]))
        return Fail(problem, line,
                    std::string("\"")
                        .append(fields[i + k])
                        .append("\" is not a number 0..255 or a quoted character"));
    Run run;
    if (withAttr) {
      run.attr = static_cast<uint8_t>(v[0]);
      run.ch = static_cast<uint8_t>(v[1]);
      run.count = static_cast<uint8_t>(v[2]);
    } else {
      run.ch = static_cast<uint8_t>(v[0]);
      run.count = static_cast<uint8_t>(v[1]);
    }
    runs.push_back(run);
  }
  return true;
}

bool ParseSetting(std::string_view args, int line, const char* what, int min, int max, int& value,
                  Problem& problem) {
  std::vector<std::string_view> fields = Fields(args);
  int v = 0;
  // ParseNumber is held to 255 and the setting's own range is tested here, so each refusal gives
  // the same message with the real limits. For .menustyle, $32 is 50 and passes; 51 does not.
  if (fields.size() != 1 || !ParseNumber(fields[0], 255, v) || v < min || v > max)
    return Fail(
        problem, line,
        std::string(what) + " takes a number " + std::to_string(min) + ".." + std::to_string(max));
  value = v;
  return true;
}

// Names must match exactly, in lower case. Lengths and counts are not checked here: ReadSource
// calls CheckNewLines after each parsed line, while ParseSource makes no such call.
bool ParseDirective(std::string_view name, std::string_view args, int line, Book& book,
                    Problem& problem) {
  std::string text;
  if (name == "title") {
    if (!Unescape(args, line, text, problem)) return false;
    SetTitle(book, text, line);
    return true;
  }
  if (name == "banner") {
    if (!Unescape(args, line, text, problem)) return false;
    AddBannerLine(book, text, line);
    return true;
  }
  if (name == "credit") {
    if (!Unescape(args, line, text, problem)) return false;
    AddCreditLine(book, text, line);
    return true;
  }
  if (name == "section") {
    if (!Unescape(args, line, text, problem)) return false;
    AddSection(book, text, line);
    return true;
  }
  if (name == "verbatim") {
    if (!Unescape(args, line, text, problem)) return false;
    AddVerbatimLine(book, text, line);
    return true;
  }
  if (name == "runs" || name == "chars") {
    std::vector<Run> runs;
    if (!ParseRuns(args, line, name == "runs", runs, problem)) return false;
    if (name == "runs")
      AddAttrRunLine(book, runs, line);
    else
      AddCharRunLine(book, runs, line);
    return true;
  }
  if (name == "menustyle")
    return ParseSetting(args, line, ".menustyle", 1, 50, book.menuStyle, problem);
  if (name == "colours")
    return ParseSetting(args, line, ".colours", 0, viewer::kLastColourScheme, book.colourScheme,
                        problem);
  if (name == "margin")
    return ParseSetting(args, line, ".margin", 0, 255, book.leftMargin, problem);
  if (name == "output") {
    // The whole argument is compared, so a blank after the word leads to a refusal.
    if (args == "none")
      book.outputOptions = kOutputNone;
    else if (args == "print")
      book.outputOptions = kOutputPrint;
    else if (args == "file")
      book.outputOptions = kOutputFile;
    else if (args == "both")
      book.outputOptions = kOutputBoth;
    else
      return Fail(problem, line, ".output takes none, print, file or both");
    return true;
  }
  if (name == "packed") {
    if (args == "yes")
      book.packed = true;
    else if (args == "no")
      book.packed = false;
    else
      return Fail(problem, line, ".packed takes yes or no");
    return true;
  }
  return Fail(problem, line,
              std::string("unknown directive .")
                  .append(name)
                  .append(" (write \\. for a text line that begins with a full stop)"));
}

}  // namespace

bool ParseSourceLine(std::string_view text, int line, Book& book, Problem& problem) {
  // Has to come before the tests for a full stop, or a directive on the first line would be taken
  // as plain text. The caller must number lines from 1 for this to work.
  if (line == 1 && text.substr(0, 3) == kByteOrderMark) text.remove_prefix(3);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (text.substr(0, 2) == ".#") return true;  // a comment
  if (!text.empty() && text[0] == '.') {
    // The first blank alone separates: in ".title  My" it is at 6, the name is the 5 characters
    // after the full stop, and args keeps the second blank. Without a blank, the rest is the name
    // and args is empty.
    std::size_t blank = text.find(' ');
    std::string_view name =
        text.substr(1, blank == std::string_view::npos ? std::string_view::npos : blank - 1);
    std::string_view args =
        blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    return ParseDirective(name, args, line, book, problem);
  }
  std::string bytes;
  if (!Unescape(text, line, bytes, problem)) return false;
  AddPlainLine(book, bytes, line);
  return true;
}

bool ParseSource(std::string_view source, Book& book, Problem& problem) {
  // On a refusal the book keeps what the lines before it added.
  book = Book{};
  int line = 0;
  std::size_t pos = 0;
  // A final LF does not open another line: "a\n" is one line, "a\n\n" is two, the second empty.
  while (pos < source.size()) {
    std::size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    if (!ParseSourceLine(source.substr(pos, end - pos), ++line, book, problem)) return false;
    // Passes the end when the last line has no LF, which also ends the loop.
    pos = end + 1;
  }
  return true;
}

}  // namespace bookmake
