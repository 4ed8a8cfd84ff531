// Fuzz target for the readers of the embedded book: arbitrary descriptor and
// text blocks (and, at times, a damaged fragment table) are decoded and
// painted line by line. Every painted row must be written whole, and no row
// but the painted one may change; the cells that the text columns map must
// show the mapped characters of the text form, and mapping paints nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/book_blocks.h"
#include "pc/machine/machine.h"
#include "screen/screen_writer.h"
#include "viewer/line_decoder.h"
#include "viewer/page_painter.h"
#include "viewer/text_columns.h"
#include "viewer/viewer_state.h"

namespace {

using namespace viewer;

// Input layout:
//   0      flags: bit 0 a 50-row screen; bits 1-2 the text block's filler
//          (CR, blank, 49h, form feed); bit 3 packed; bit 4 the fragment
//          table taken from the text's bytes (damaged lengths); bit 5 the
//          line table taken from the text's bytes (offsets anywhere); bit 6
//          the body spelt in pieces of line (below) rather than raw bytes
//   1      lineCount: FDh the lines found plus byte 2, FEh the word at 2-3,
//          FFh 16,800 plus byte 2, any other value the lines found
//   2-3    the lineCount word, low byte first
//   4      leftMargin
//   5      seed for the sideways offset and margin of each line
//   then   the body: the text block from offset 0, cut or filled to its size
// Unless bit 5 asks otherwise the line table is the one a book maker would
// write: entry 1 is 0, entry n + 1 lies just after line n's CR.
constexpr size_t kHeader = 6;
constexpr uint8_t kFillers[] = {kCR, ' ', kUnusedFill, kFormFeed};
constexpr uint8_t kProbeChar = 0xB1;
constexpr uint8_t kProbeAttr = 0x5A;

struct Machines {
  pc::MachinePtr rows25, rows50;
};

Machines& TheMachines() {
  static Machines m = [] {
    Machines made;
    pc::MachineConfig config;
    made.rows25 = pc::NewMachine(config);
    config.rows = 50;
    made.rows50 = pc::NewMachine(config);
    return made;
  }();
  return m;
}

uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// The 160 bytes of a screen row in video memory.
uint8_t* Row(int y) {
  return pc::Host(
      {screen::screenWriter.videoSegment, screen::CellAddress(1, static_cast<uint8_t>(y))});
}

struct Probe {
  uint8_t cells[160];
};

Probe MakeProbe(uint8_t ch, uint8_t attr) {
  Probe p;
  for (int i = 0; i < 160; i += 2) {
    p.cells[i] = ch;
    p.cells[i + 1] = attr;
  }
  return p;
}

uint16_t Word16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Spells the body in pieces of line, so that short inputs already make
// run lines, escapes, prefixes, codes, fragments and long lines: each input
// byte picks a piece by its low four bits and a variant by its high four.
size_t SpellPieces(const uint8_t* in, size_t count, uint8_t* out, size_t room) {
  size_t n = 0;
  auto put = [&](uint8_t b) {
    if (n < room) out[n++] = b;
  };
  static const uint8_t codes[] = {3, 4, 5, 6, 16, 17};
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = in[i], v = b >> 4;
    switch (b & 15) {
      case 0:
        put(kCR);
        break;
      case 1:
        put(kAttrRunLine);
        break;
      case 2:
        put(0);
        break;
      case 3:
        put(0), put(0), put(static_cast<uint8_t>('0' + v % 8));
        break;
      case 4:
        put(kTab);
        break;
      case 5:
        put(codes[v % 6]);
        break;
      case 6:
        put(static_cast<uint8_t>(kFirstFragmentCode + v * 8));
        break;
      case 7:
        put('-'), put('C'), put('-');
        break;
      case 8:
        put('['), put('X');
        break;
      case 9:
        put(']');
        break;
      case 10:
        put(kSectionMark);
        break;
      case 11:
        put(kFormFeed);
        break;
      case 12:
        put(kVerbatimLine);
        break;
      case 13:
        for (int k = 0; k < 10 * (v + 1); ++k) put(static_cast<uint8_t>('a' + k % 26));
        break;
      case 14:
        put(static_cast<uint8_t>(v * 17));
        break;
      case 15:
        if (i + 1 < count) put(in[++i]);
        break;
    }
  }
  return n;
}

}  // namespace

// The input only means something once it holds a body behind its header:
// let inputs grow to their full length from the start, unless the command
// line says otherwise.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args;
  bool lenGiven = false, maxGiven = false;
  for (int i = 0; i < *argc; ++i) {
    lenGiven = lenGiven || std::strncmp((*argv)[i], "-len_control=", 13) == 0;
    maxGiven = maxGiven || std::strncmp((*argv)[i], "-max_len=", 9) == 0;
    args.push_back((*argv)[i]);
  }
  static char lenControl[] = "-len_control=0";
  static char maxLen[] = "-max_len=2048";
  if (!lenGiven) args.push_back(lenControl);
  if (!maxGiven) args.push_back(maxLen);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  const uint8_t flags = data[0];
  Machines& machines = TheMachines();
  pc::Machine* machine = (flags & 1) ? machines.rows50.get() : machines.rows25.get();
  pc::Bind(machine);
  screen::ScreenUnitInit();
  ViewerStateInit();
  LineDecoderInit();

  auto* info = reinterpret_cast<BookDescriptor*>(pc::Host({0x1000, 0}));
  auto* text = reinterpret_cast<BookText*>(pc::Host({0x1910, 0}));
  auto* fragments = reinterpret_cast<FragmentTable*>(pc::Host({0x2900, 0}));

  // The text block: the input's bytes, cut or filled to the block's size.
  std::memset(text->bytes, kFillers[(flags >> 1) & 3], kTextBytes);
  size_t bodyBytes = size - kHeader < kTextBytes ? size - kHeader : kTextBytes;
  if (flags & 64) {
    bodyBytes = SpellPieces(data + kHeader, size - kHeader, text->bytes, kTextBytes);
  } else {
    std::memcpy(text->bytes, data + kHeader, bodyBytes);
  }
  const uint8_t* body = text->bytes;

  // The descriptor: filler, the line table, the line count, the margin.
  std::memset(reinterpret_cast<uint8_t*>(info), kUnusedFill, kDescriptorBytes);
  uint32_t linesFound = 0;
  if (flags & 32) {
    const size_t tableBytes =
        bodyBytes < sizeof(info->lineOffset) ? bodyBytes : sizeof(info->lineOffset);
    std::memcpy(reinterpret_cast<uint8_t*>(info->lineOffset), body, tableBytes);
    linesFound = static_cast<uint32_t>(tableBytes / 2);
  } else {
    uint32_t start = 0;
    for (uint32_t p = 0; p < bodyBytes && linesFound < kMaxLines; ++p) {
      if (text->bytes[p] != kCR) continue;
      info->lineOffset[linesFound++].Set(static_cast<uint16_t>(start));
      start = p + 1;
    }
    if (start < bodyBytes && linesFound < kMaxLines)
      info->lineOffset[linesFound++].Set(static_cast<uint16_t>(start));
  }
  const uint16_t countWord = Word16(data + 2);
  uint32_t lineCount = linesFound;
  // The large counts, whose every line is painted, cost far more time than
  // the rest: they come up less often.
  switch (data[1]) {
    case 0xFD:
      lineCount = linesFound + data[2];
      break;
    case 0xFE:
      lineCount = countWord;
      break;
    case 0xFF:
      lineCount = kMaxLines + data[2];
      break;
  }
  info->lineCount.Set(static_cast<uint16_t>(lineCount > 0xFFFF ? 0xFFFF : lineCount));
  info->leftMargin = data[4];
  info->packed = (flags & 8) ? 1 : 0;

  // The fragment table: a sound one, or damaged bytes from the input.
  for (int i = 0; i < kFragmentCount; ++i) {
    fragments->entries[i].length = static_cast<uint8_t>(2 + i % 5);
    for (int k = 0; k < 6; ++k)
      fragments->entries[i].text[k] = static_cast<uint8_t>('a' + (i + k) % 26);
  }
  if (flags & 16)
    std::memcpy(reinterpret_cast<uint8_t*>(fragments), body,
                bodyBytes < sizeof(FragmentTable) ? bodyBytes : sizeof(FragmentTable));

  view.bookInfo = info;
  view.bookText = text;
  view.fragmentTable = fragments;
  view.totalLines = info->lineCount.Get();
  view.screenRows = (flags & 1) ? 50 : 25;

  uint32_t random = data[5] * 2654435761u + 1;
  const int textRows = view.screenRows - 2;
  static const Probe probe = MakeProbe(kProbeChar, kProbeAttr);
  static const Probe otherProbe =
      MakeProbe(static_cast<uint8_t>(~kProbeChar), static_cast<uint8_t>(~kProbeAttr));
  for (uint32_t n = 0; n <= uint32_t{view.totalLines} + 1 && n <= 0xFFFF; ++n) {
    const uint16_t line = static_cast<uint16_t>(n);
    LenString withCodes = GetLineText(line, true);
    LenString withoutCodes = GetLineText(line, false);
    if (withoutCodes.length > withCodes.length) abort();
    (void)ProgramMarkerLength(withCodes);

    // Mostly small offsets and margins, at times any that can occur.
    const uint32_t r = NextRandom(random);
    view.hOffset = static_cast<uint8_t>(r % 4 == 0   ? 0
                                        : r % 4 == 1 ? (r >> 4) % 194
                                                     : (r >> 4) % 12);
    const uint32_t q = NextRandom(random);
    const uint8_t margin = static_cast<uint8_t>(q % 4 == 0   ? data[4]
                                                : q % 4 == 1 ? q >> 4
                                                             : (q >> 4) % 10);
    info->leftMargin = margin;
    view.marginString = Repeat(' ', margin > 80 ? 80 : margin);

    const int row = 2 + static_cast<int>(n % textRows);
    // The painted row must be written whole: painted over two different
    // probes, it must come out the same; the rows beside it must not change.
    std::memcpy(Row(row - 1), probe.cells, 160);
    std::memcpy(Row(row + 1), probe.cells, 160);
    std::memcpy(Row(row), probe.cells, 160);
    DrawLine(line, static_cast<uint8_t>(row));
    uint8_t first[160];
    std::memcpy(first, Row(row), 160);
    std::memcpy(Row(row), otherProbe.cells, 160);
    DrawLine(line, static_cast<uint8_t>(row));
    if (std::memcmp(first, Row(row), 160) != 0) abort();
    if (std::memcmp(Row(row - 1), probe.cells, 160) != 0 ||
        std::memcmp(Row(row + 1), probe.cells, 160) != 0)
      abort();

    // Each mapped place of the text form (codes dropped) lies on its own
    // column of the row and shows there as the text form has it.
    TextColumns columns;
    MapTextColumns(line, columns);
    if (std::memcmp(first, Row(row), 160) != 0) abort();
    if (columns.length > withoutCodes.length) abort();
    bool used[81] = {};
    for (int q = 1; q <= columns.length; ++q) {
      const uint8_t column = columns.column[q];
      if (column == 0) continue;
      if (column > 80 || used[column]) abort();
      used[column] = true;
      if (PrintableChar(first[(column - 1) * 2]) != PrintableChar(withoutCodes.At(q))) abort();
    }
  }
  view.topLine = static_cast<uint16_t>(random % (uint32_t{view.totalLines} + 1));
  DrawPage();
  pc::Bind(nullptr);
  return 0;
}
