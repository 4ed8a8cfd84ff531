// Block building: checks the book against every limit of the stored layout,
// then lays out the descriptor fields at their offsets and the encoded lines
// back to back, each ended by a CR, and refuses blocks that would hold a
// carrier tag. The limit watch holds a source's lines to the same limits
// while the source is still being read; the width check is bookmake's own
// rule for the lines of a source.
#include "tools/bookmake/block_builder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "base/book_blocks.h"
#include "base/len_string.h"
#include "tools/bookmake/line_encoder.h"

namespace bookmake {

namespace {

// The most of a line that the screen, the printer and a file can show: one
// text of 255 characters, the left margin included.
constexpr int kMaxLineColumns = LenString::kMax;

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
    const std::string quoted = std::string("section \"").append(s.name).append("\"");
    if (s.name.size() > viewer::kNameChars)
      return Refuse(problem, s.sourceLine, Over("section name", viewer::kNameChars, s.name.size()));
    // The menu trims trailing blanks: a blank name would be an entry no one sees.
    if (s.name.find_first_not_of(' ') == std::string::npos)
      return Refuse(problem, s.sourceLine, "a section needs a name that is not blank");
    if (s.firstLine < 2 || s.firstLine <= previous)
      return Refuse(problem, s.sourceLine, quoted + " does not follow its mark line");
    if (s.firstLine > static_cast<int>(book.lines.size()))
      return Refuse(problem, s.sourceLine, quoted + " holds no lines");
    const BookLine& mark = book.lines[s.firstLine - 2];
    if (mark.kind != LineKind::kPlain || mark.text != "~")
      return Refuse(problem, s.sourceLine, quoted + " does not follow its mark line");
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

// The columns a line that is not a run line takes with the left margin on
// the screen, in print and in a file: its text form but for the section
// marks, which never take a column.
int ColumnsWithMargin(const BookLine& line, int leftMargin) {
  return leftMargin + TextFormLength(line) -
         static_cast<int>(std::count(line.text.begin(), line.text.end(), '~'));
}

// The source line that wrote the descriptor byte at offset: a title, banner,
// section name or credit slot; 0 for the other fields.
int DescriptorSourceLine(const Book& book, std::size_t offset) {
  using viewer::BookDescriptor;
  const auto inSlots = [offset](std::size_t first, std::size_t slotBytes, std::size_t count) {
    return offset >= first && offset < first + slotBytes * count ? (offset - first) / slotBytes
                                                                 : count;
  };
  if (inSlots(offsetof(BookDescriptor, title), sizeof(BookDescriptor::title), 1) == 0)
    return book.titleSourceLine;
  std::size_t i = inSlots(offsetof(BookDescriptor, bannerLines),
                          sizeof(BookDescriptor::bannerLines[0]), book.bannerLines.size());
  if (i < book.bannerLines.size()) return SourceLineOf(book.bannerSourceLines, i);
  i = inSlots(offsetof(BookDescriptor, sectionNames), sizeof(BookDescriptor::sectionNames[0]),
              book.sections.size());
  if (i < book.sections.size()) return book.sections[i].sourceLine;
  i = inSlots(offsetof(BookDescriptor, creditLines), sizeof(BookDescriptor::creditLines[0]),
              book.creditLines.size());
  if (i < book.creditLines.size()) return SourceLineOf(book.creditSourceLines, i);
  return 0;
}

// A carrier tag inside the blocks would be found in place of the real one,
// or beside it, by whatever looks for the book in the program: refused,
// naming the source line that wrote its first byte (lineStarts: where each
// line begins in the text block).
bool CheckNoCarrierTag(const Book& book, const std::vector<uint8_t>& blocks,
                       const std::vector<std::size_t>& lineStarts, Problem& problem) {
  const struct {
    const char* tag;
    const char* name;
  } tags[] = {{viewer::kBookBlocksTag, "the book carrier tag"},
              {viewer::kFragmentsTag, "the fragment table tag"}};
  for (const auto& t : tags) {
    const std::string_view tag(t.tag, viewer::kTagBytes);
    const auto at = std::search(blocks.begin(), blocks.end(), tag.begin(), tag.end(),
                                [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
    if (at == blocks.end()) continue;
    const std::size_t offset = static_cast<std::size_t>(at - blocks.begin());
    int line = 0;
    if (offset < viewer::kDescriptorBytes) {
      line = DescriptorSourceLine(book, offset);
    } else {
      const std::size_t inText = offset - viewer::kDescriptorBytes;
      const auto next = std::upper_bound(lineStarts.begin(), lineStarts.end(), inText);
      if (next != lineStarts.begin()) line = book.lines[next - lineStarts.begin() - 1].sourceLine;
    }
    return Refuse(problem, line,
                  std::string("the book would hold ")
                      .append(t.name)
                      .append(", which only the program may hold"));
  }
  return true;
}

}  // namespace

bool CheckLineWidths(const Book& book, Problem& problem) {
  for (const BookLine& line : book.lines) {
    if (line.kind == LineKind::kAttrRun || line.kind == LineKind::kCharRun) continue;
    const int columns = ColumnsWithMargin(line, book.leftMargin);
    if (columns > kMaxLineColumns)
      return Refuse(problem, line.sourceLine,
                    std::string("line over 255 columns with the left margin of ")
                        .append(std::to_string(book.leftMargin))
                        .append(" (")
                        .append(std::to_string(columns))
                        .append(")"));
  }
  return true;
}

bool CheckNewLines(LimitWatch& watch, const Book& book, const uint8_t* table, Problem& problem) {
  // The slots of the settings read so far: a title too long is refused where it stands.
  if (!CheckSettings(book, problem)) return false;
  std::string bytes;
  for (; watch.linesChecked < book.lines.size(); ++watch.linesChecked) {
    const BookLine& line = book.lines[watch.linesChecked];
    if (watch.linesChecked >= viewer::kMaxLines)
      return Refuse(problem, line.sourceLine, "more than 16800 lines");
    // What the line can store does not hang on the book's settings.
    if (!EncodeLine(line, true, table, bytes, problem)) return false;
    watch.packedBytes += bytes.size() + 1;
    if (watch.packedBytes > viewer::kTextBytes && watch.packedOverLine == 0)
      watch.packedOverLine = line.sourceLine;
    if (!EncodeLine(line, false, table, bytes, problem)) return false;
    watch.unpackedBytes += bytes.size() + 1;
    if (watch.unpackedBytes > viewer::kTextBytes && watch.unpackedOverLine == 0)
      watch.unpackedOverLine = line.sourceLine;
    // Too much text whichever way the book ends up packed: named as the
    // settings read so far have it.
    if (watch.packedOverLine != 0 && watch.unpackedOverLine != 0)
      return Refuse(problem, book.packed ? watch.packedOverLine : watch.unpackedOverLine,
                    "text over 64512 bytes");
  }
  return true;
}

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
  std::vector<std::size_t> lineStarts;
  lineStarts.reserve(book.lines.size());
  for (std::size_t n = 0; n < book.lines.size(); ++n) {
    const BookLine& line = book.lines[n];
    if (!EncodeLine(line, book.packed, table, bytes, problem)) return false;
    if (used + bytes.size() + 1 > viewer::kTextBytes)
      return Refuse(problem, line.sourceLine, "text over 64512 bytes");
    lineStarts.push_back(used);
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
  if (!CheckNoCarrierTag(book, out, lineStarts, problem)) return false;
  blocks.swap(out);
  return true;
}

}  // namespace bookmake
