// Line encoding for the book maker. A plain line of a packed book that would
// read as a verbatim line (first byte 1) or that holds characters 127..254
// becomes a verbatim line; a text line beginning with 0 or 27 has no stored
// form and is refused; fields of run lines that would be misread (13 always,
// a 0 before a field beginning with 0) are escaped.
#include "tools/bookmake/line_encoder.h"

#include <vector>

#include "base/book_blocks.h"

namespace bookmake {

namespace {

constexpr int kMaxTextForm = 255;

// The escape 0, 0, digit for the values that have a digit of their own.
char EscapeDigit(uint8_t value) {
  switch (value) {
    case 9:
      return '1';
    case 10:
      return '2';
    case 13:
      return '3';
    case 26:
      return '4';
    case 27:
      return '5';
    default:
      return '0';  // any other digit reads as 0
  }
}

bool IsHighCharacter(uint8_t b) {
  return b >= viewer::kFirstFragmentCode && b <= viewer::kLastFragmentCode;
}

// The run fields in the order they are stored.
std::vector<uint8_t> RunFields(const BookLine& line) {
  std::vector<uint8_t> fields;
  for (const Run& run : line.runs) {
    if (line.kind == LineKind::kAttrRun) fields.push_back(run.attr);
    fields.push_back(run.ch);
    fields.push_back(run.count);
  }
  return fields;
}

void EncodeRunLine(const BookLine& line, std::string& bytes) {
  bytes.push_back(static_cast<char>(line.kind == LineKind::kAttrRun ? viewer::kAttrRunLine
                                                                    : viewer::kCharRunLine));
  std::vector<uint8_t> fields = RunFields(line);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    uint8_t v = fields[i];
    // The next field's encoding begins with 0 when it is a 0 or an escape.
    bool nextBeginsWithZero =
        i + 1 < fields.size() && (fields[i + 1] == 0 || fields[i + 1] == viewer::kCR);
    if (v == viewer::kCR || (v == 0 && nextBeginsWithZero)) {
      bytes.push_back(0);
      bytes.push_back(0);
      bytes.push_back(EscapeDigit(v));
    } else {
      bytes.push_back(static_cast<char>(v));
    }
  }
}

}  // namespace

bool CheckFragmentTable(const uint8_t* table, Problem& problem) {
  for (int i = 0; i < viewer::kFragmentCount; ++i) {
    uint8_t n = table[7 * i];
    if (n < 2 || n > 6) {
      problem.message = "fragment table damaged: entry " + std::to_string(i) + " holds " +
                        std::to_string(n) + " characters, not 2 to 6";
      return false;
    }
  }
  return true;
}

int TextFormLength(const BookLine& line) {
  int n = 0;
  if (line.kind == LineKind::kAttrRun || line.kind == LineKind::kCharRun) {
    for (const Run& run : line.runs) n += run.count;
    return n;
  }
  for (char c : line.text) n += static_cast<uint8_t>(c) == viewer::kTab ? 8 : 1;
  return n;
}

std::string PackText(std::string_view text, const uint8_t* table) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    int bestCode = -1;
    std::size_t bestLength = 0;
    for (int e = 0; e < viewer::kFragmentCount; ++e) {
      const uint8_t* slot = table + 7 * e;
      std::size_t n = slot[0];
      if (n <= bestLength || n > 6 || i + n > text.size()) continue;
      if (text.compare(i, n, reinterpret_cast<const char*>(slot + 1), n) == 0) {
        bestCode = viewer::kFirstFragmentCode + e;
        bestLength = n;
      }
    }
    if (bestCode >= 0) {
      out.push_back(static_cast<char>(bestCode));
      i += bestLength;
    } else {
      out.push_back(text[i]);
      ++i;
    }
  }
  return out;
}

bool EncodeLine(const BookLine& line, bool packed, const uint8_t* table, std::string& bytes,
                Problem& problem) {
  bytes.clear();
  problem.sourceLine = line.sourceLine;
  int textForm = TextFormLength(line);
  if (textForm > kMaxTextForm) {
    problem.message =
        "line over 255 characters in its text form (" + std::to_string(textForm) + ")";
    return false;
  }
  if (line.kind == LineKind::kAttrRun || line.kind == LineKind::kCharRun) {
    EncodeRunLine(line, bytes);
    return true;
  }
  bool highCharacters = false;
  for (char c : line.text) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b == viewer::kCR) {
      problem.message = "a line cannot hold byte 13 (it ends the line)";
      return false;
    }
    if (IsHighCharacter(b)) highCharacters = true;
  }
  // No stored form shows a text line that begins with 0 or 27: written as
  // it is, it reads as a run line; behind a verbatim 1, the painter still
  // takes the byte after the 1 for a run line's first byte.
  uint8_t first = line.text.empty() ? viewer::kCR : static_cast<uint8_t>(line.text[0]);
  if (first == viewer::kAttrRunLine || first == viewer::kCharRunLine) {
    problem.message =
        "a text line cannot begin with byte 0 or 27 (the screen would show it as a run line)";
    return false;
  }
  if (!packed) {
    bytes = line.text;
    return true;
  }
  if (line.kind == LineKind::kVerbatim || first == viewer::kVerbatimLine || highCharacters) {
    bytes.push_back(static_cast<char>(viewer::kVerbatimLine));
    bytes += line.text;
    return true;
  }
  bytes = PackText(line.text, table);
  return true;
}

}  // namespace bookmake
