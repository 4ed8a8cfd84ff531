// DOS function 29h: a file name read from text into a file control block
// (drive byte, eight name and three extension characters in capitals,
// blank-padded), with "*" widened to "?" and the separators DOS knows.

#include <cstring>

#include "pc/dos/dos.h"
#include "pc/dos/kernel.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

bool IsBlank(uint8_t c) {
  return c == ' ' || c == '\t';
}

// The separators that function 29h skips before a name when asked to.
bool IsParseSeparator(uint8_t c) {
  return std::strchr(":.;,=+", c) != nullptr && c != 0;
}

// A character that ends a name part.
bool IsTerminator(uint8_t c) {
  return c < 0x21 || std::strchr(".\"/\\[]:|<>+=;,", c) != nullptr;
}

// Reads one name part of up to width characters into the FCB at field
// (left as it is when the text holds none and keep is set); sets *wild
// for "?" or "*".
void ReadPart(FarPtr text, uint16_t& at, FarPtr field, int width, bool keep, bool* wild) {
  uint8_t part[8];
  int length = 0;
  bool given = false;
  bool star = false;
  for (;;) {
    const uint8_t c = ReadByte(Advance(text, at));
    if (IsTerminator(c)) break;
    given = true;
    ++at;
    if (star) continue;  // after "*" the rest of the part is passed over
    if (c == '*') {
      star = true;
      while (length < width) part[length++] = '?';
      *wild = true;
      continue;
    }
    if (c == '?') *wild = true;
    if (length < width) part[length++] = static_cast<uint8_t>(DosUpper(static_cast<char>(c)));
  }
  if (!given && keep) return;
  for (int i = 0; i < width; ++i) {
    WriteByte(Advance(field, i), i < length ? part[i] : ' ');
  }
}

}  // namespace

namespace dos {

uint8_t ParseFileName(FarPtr text, uint8_t control, FarPtr fcb, uint16_t* consumed) {
  auto at = [text](uint16_t i) { return ReadByte(Advance(text, i)); };
  uint16_t i = 0;
  while (IsBlank(at(i))) ++i;
  if ((control & kParseSkipSeparators) != 0 && IsParseSeparator(at(i))) {
    ++i;
    while (IsBlank(at(i))) ++i;
  }
  uint8_t answer = 0;
  const uint8_t letter = static_cast<uint8_t>(DosUpper(static_cast<char>(at(i))));
  if (letter >= 'A' && letter <= 'Z' && at(static_cast<uint16_t>(i + 1)) == ':') {
    const uint8_t drive = static_cast<uint8_t>(letter - 'A');
    if (!M().dos.drives[drive].present) answer = 0xFF;
    WriteByte(fcb, static_cast<uint8_t>(drive + 1));
    i = static_cast<uint16_t>(i + 2);
  } else if ((control & kParseKeepDrive) == 0) {
    WriteByte(fcb, 0);
  }
  bool wild = false;
  ReadPart(text, i, Advance(fcb, 1), 8, (control & kParseKeepName) != 0, &wild);
  // The extension stands behind a dot; without one the text gives none.
  const bool dot = at(i) == '.';
  if (dot) ++i;
  ReadPart(text, i, Advance(fcb, 9), 3, !dot && (control & kParseKeepExtension) != 0, &wild);
  *consumed = i;
  if (answer == 0xFF) return answer;
  return wild ? 1 : 0;
}

}  // namespace dos
}  // namespace pc
