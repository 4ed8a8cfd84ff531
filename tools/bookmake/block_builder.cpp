// Block building: checks the book against every limit of the stored layout,
// then lays out the descriptor fields at their offsets and the encoded lines
// back to back, each ended by a CR.
#include "tools/bookmake/block_builder.h"

#include <cstring>
#include <string>

#include "tools/bookmake/line_encoder.h"
#include "viewer/book_blocks.h"
#include "viewer/colour_schemes.h"

namespace bookmake {

namespace {

bool Refuse(Problem& problem, int sourceLine, const std::string& message) {
  problem.sourceLine = sourceLine;
  problem.message = message;
  return false;
}

std::string Over(const char* what, std::size_t limit, std::size_t actual) {
  return std::string(what) + " over " + std::to_string(limit) + " characters (" +
         std::to_string(actual) + ")";
}

int SourceLineOf(const std::vector<int>& lines, std::size_t i) {
  return i < lines.size() ? lines[i] : 0;
}

bool CheckSettings(const Book& book, Problem& problem) {
  if (book.title.size() > viewer::kTitleChars)
    return Refuse(problem, book.titleSourceLine,
                  Over("title", viewer::kTitleChars, book.title.size()));
  if (book.bannerLines.size() > viewer::kMaxBannerLines)
    return Refuse(problem, SourceLineOf(book.bannerSourceLines, viewer::kMaxBannerLines),
                  "more than 3 banner lines");
  for (std::size_t i = 0; i < book.bannerLines.size(); ++i)
    if (book.bannerLines[i].size() > viewer::kNameChars)
      return Refuse(problem, SourceLineOf(book.bannerSourceLines, i),
                    Over("banner line", viewer::kNameChars, book.bannerLines[i].size()));
  if (book.creditLines.size() > viewer::kMaxCreditLines)
    return Refuse(problem, SourceLineOf(book.creditSourceLines, viewer::kMaxCreditLines),
                  "more than 10 credit lines");
  for (std::size_t i = 0; i < book.creditLines.size(); ++i)
    if (book.creditLines[i].size() > viewer::kCreditChars)
      return Refuse(problem, SourceLineOf(book.creditSourceLines, i),
                    Over("credit line", viewer::kCreditChars, book.creditLines[i].size()));
  if (book.menuStyle < 1 || book.menuStyle > 50)
    return Refuse(problem, 0, "menu style " + std::to_string(book.menuStyle) + " is not 1..50");
  if (book.colourScheme < 0 || book.colourScheme > viewer::kLastColourScheme)
    return Refuse(problem, 0,
                  "colour scheme " + std::to_string(book.colourScheme) + " is not 0.." +
                      std::to_string(viewer::kLastColourScheme));
  if (book.leftMargin < 0 || book.leftMargin > 255)
    return Refuse(problem, 0, "left margin " + std::to_string(book.leftMargin) + " is not 0..255");
  if (book.outputOptions < 0 || book.outputOptions > 3)
    return Refuse(problem, 0,
                  "output options " + std::to_string(book.outputOptions) + " are not 0..3");
  return true;
}

bool CheckSections(const Book& book, Problem& problem) {
  if (book.sections.size() > viewer::kMaxMenuEntries)
    return Refuse(problem, book.sections[viewer::kMaxMenuEntries].sourceLine,
                  "more than 56 menu entries (every section has one)");
  if (book.sections.size() > viewer::kMaxSections)
    return Refuse(problem, book.sections[viewer::kMaxSections].sourceLine,
                  "more than 140 sections");
  int previous = 0;
  for (const Section& s : book.sections) {
    if (s.name.size() > viewer::kNameChars)
      return Refuse(problem, s.sourceLine, Over("section name", viewer::kNameChars, s.name.size()));
    if (s.firstLine < 2 || s.firstLine <= previous)
      return Refuse(problem, s.sourceLine,
                    "section \"" + s.name + "\" does not follow its mark line");
    if (s.firstLine > static_cast<int>(book.lines.size()))
      return Refuse(problem, s.sourceLine, "section \"" + s.name + "\" holds no lines");
    const BookLine& mark = book.lines[s.firstLine - 2];
    if (mark.kind != LineKind::kPlain || mark.text != "~")
      return Refuse(problem, s.sourceLine,
                    "section \"" + s.name + "\" does not follow its mark line");
    previous = s.firstLine;
  }
  return true;
}

// A text slot: its length, its characters; the rest of the slot stays 49h.
void PutSlot(uint8_t* at, const std::string& text) {
  at[0] = static_cast<uint8_t>(text.size());
  std::memcpy(at + 1, text.data(), text.size());
}

void PutWord(uint8_t* at, uint16_t v) {
  at[0] = v & 0xFF;
  at[1] = v >> 8;
}

}  // namespace

bool BuildBlocks(const Book& book, const uint8_t* table, std::vector<uint8_t>& blocks,
                 Problem& problem) {
  blocks.clear();
  if (!CheckFragmentTable(table, problem)) return false;
  if (!CheckSettings(book, problem)) return false;
  if (book.lines.empty()) return Refuse(problem, 0, "the book holds no lines");
  if (book.lines.size() > viewer::kMaxLines)
    return Refuse(problem, book.lines[viewer::kMaxLines].sourceLine, "more than 16800 lines");
  if (!CheckSections(book, problem)) return false;

  std::vector<uint8_t> out(book_sizes::kBlockBytes, viewer::kUnusedFill);
  uint8_t* d = out.data();
  uint8_t* t = out.data() + viewer::kDescriptorBytes;
  std::size_t used = 0;
  std::string bytes;
  for (std::size_t n = 0; n < book.lines.size(); ++n) {
    const BookLine& line = book.lines[n];
    if (!EncodeLine(line, book.packed, table, bytes, problem)) return false;
    if (used + bytes.size() + 1 > viewer::kTextBytes)
      return Refuse(problem, line.sourceLine, "text over 64512 bytes");
    PutWord(d + 0x09A8 + 2 * n, static_cast<uint16_t>(used));
    std::memcpy(t + used, bytes.data(), bytes.size());
    used += bytes.size();
    t[used++] = viewer::kCR;
  }
  std::memset(t + used, ' ', viewer::kTextBytes - used);

  uint16_t lineCount = static_cast<uint16_t>(book.lines.size());
  d[0x0000] = 1;
  d[0x0001] = static_cast<uint8_t>(book.leftMargin);
  d[0x0002] = static_cast<uint8_t>(book.colourScheme);
  PutSlot(d + 0x0003, book.title);
  d[0x0022] = static_cast<uint8_t>(book.bannerLines.size());
  for (std::size_t i = 0; i < book.bannerLines.size(); ++i)
    PutSlot(d + 0x0023 + 41 * i, book.bannerLines[i]);
  d[0x009E] = static_cast<uint8_t>(book.menuStyle);
  d[0x009F] = static_cast<uint8_t>(book.sections.size());
  for (std::size_t k = 0; k < book.sections.size(); ++k)
    PutSlot(d + 0x00A0 + 41 * k, book.sections[k].name);
  PutWord(d + 0x0998, lineCount);
  std::memset(d + 0x099A, 0, 12);
  PutWord(d + 0x09A6, lineCount);
  d[0x8CE8] = static_cast<uint8_t>(book.sections.size());
  for (std::size_t k = 0; k < book.sections.size(); ++k)
    PutWord(d + 0x8CE9 + 2 * k, static_cast<uint16_t>(book.sections[k].firstLine));
  d[0x8E01] = book.packed ? 1 : 0;
  d[0x8E02] = static_cast<uint8_t>(book.creditLines.size());
  for (std::size_t i = 0; i < book.creditLines.size(); ++i)
    PutSlot(d + 0x8E03 + 59 * i, book.creditLines[i]);
  d[0x9051] = static_cast<uint8_t>(book.outputOptions);
  std::memset(d + 0x9052, 0, 14);
  blocks.swap(out);
  return true;
}

}  // namespace bookmake
