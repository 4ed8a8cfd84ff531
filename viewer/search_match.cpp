// The search's test of its lines. A stretch of plain lines is first asked
// whether its stored bytes can give the needle at all (the few bytes that
// give its rarest character looked for with memchr, or every byte looked up
// in a table of the needle's characters); only a line that may hold it is
// decoded into the matcher's buffer and compared with the needle a character
// at a time, upper-casing a to z on the way.
#include "viewer/search_match.h"

#include <cstring>

#include "base/book_blocks.h"
#include "base/upper_case.h"
#include "viewer/line_decoder.h"
#include "viewer/viewer_state.h"

namespace viewer {

namespace {

constexpr uint8_t kBlank = 32;
constexpr int kRareLimit = 4;           // a character given by at most this many bytes is rare
constexpr uint16_t kStretchLines = 16;  // lines asked together by the table

// The first position at which text, upper-cased, holds needle; 0 for none.
int FindUpperCased(const LenString& needle, const LenString& text) {
  const int m = needle.length;
  if (m == 0 || m > text.length) return 0;
  const uint8_t first = needle.text[0];
  for (int i = 0; i + m <= text.length; ++i) {
    if (UpperChar(text.text[i]) != first) continue;
    int k = 1;
    while (k < m && UpperChar(text.text[i + k]) == needle.text[k]) ++k;
    if (k == m) return i + 1;
  }
  return 0;
}

// The CR that ends the line at start, or the block's end when it has none.
TextPos LineEnd(TextPos start) {
  const uint8_t* bytes = view.bookText->bytes;
  const void* cr = std::memchr(bytes + start, kCR, kTextBytes - start);
  return cr != nullptr ? static_cast<TextPos>(static_cast<const uint8_t*>(cr) - bytes) : kTextBytes;
}

// The bytes of the plain lines first..last: when all of them lie in the book
// with rising offsets inside the text block and none is a run line, every
// byte of them lies in from..end - 1 (end: the last line's CR, or the block's
// end), and lastStart is the last line's offset.
bool PlainStretch(uint16_t first, uint16_t last, TextPos& from, TextPos& end, TextPos& lastStart) {
  if (view.bookInfo == nullptr || view.bookText == nullptr) return false;
  if (first == 0 || first > last || last > view.totalLines || last > kMaxLines) return false;
  const Word* offsets = view.bookInfo->lineOffset;
  const uint8_t* bytes = view.bookText->bytes;
  from = offsets[first - 1].Get();
  TextPos previous = from;
  bool falling = false;
  for (uint32_t n = first + 1; n <= last; ++n) {
    const TextPos start = offsets[n - 1].Get();
    falling |= start < previous;
    previous = start;
  }
  if (falling || previous >= kTextBytes) return false;
  lastStart = previous;
  end = LineEnd(previous);
  // Every line's first byte lies in from..end: when no byte there can begin
  // a run line, none of them is one.
  const std::size_t span = end - from;
  if (std::memchr(bytes + from, kAttrRunLine, span) == nullptr &&
      std::memchr(bytes + from, kCharRunLine, span) == nullptr)
    return true;
  for (uint32_t n = first; n <= last; ++n) {
    const uint8_t firstByte = bytes[offsets[n - 1].Get()];
    if (firstByte == kAttrRunLine || firstByte == kCharRunLine) return false;
  }
  return true;
}

// Some rare character of the needle has none of its bytes in from..end - 1.
bool RareCharMissing(const SearchMatcher& m, TextPos from, TextPos end) {
  const uint8_t* bytes = view.bookText->bytes + from;
  for (int c = 0; c < m.rareCount; ++c) {
    bool present = false;
    for (int i = 0; i < m.rareSize[c] && !present; ++i)
      present = std::memchr(bytes, m.rareBytes[c][i], end - from) != nullptr;
    if (!present) return true;
  }
  return false;
}

// The bytes of from..end - 1 together cannot give every character of the needle.
bool SomeCharMissing(const SearchMatcher& m, TextPos from, TextPos end) {
  const uint8_t* bytes = view.bookText->bytes;
  uint64_t seen0 = 0, seen1 = 0;
  TextPos q = from;
  for (; q + 1 < end; q += 2) {
    seen0 |= m.either[bytes[q]];
    seen1 |= m.either[bytes[q + 1]];
  }
  if (q < end) seen0 |= m.either[bytes[q]];
  return ((seen0 | seen1) & m.needed) != m.needed;
}

// The decoder's state after the plain lines up to the one at lastStart, as
// decoding them leaves it: the flags and the verbatim flag of the last.
void LeaveStateOfPlainLine(const SearchMatcher& m, TextPos lastStart) {
  ClassifyLine(lastStart);
  decoder.isVerbatimLine = m.packed && TextByteAt(lastStart) == kVerbatimLine;
}

}  // namespace

void PrepareMatcher(const LenString& needleUpper, SearchMatcher& m) {
  m.needle = needleUpper;
  m.needed = 0;
  m.packed = view.bookInfo != nullptr && view.bookInfo->packed != 0;
  m.line.length = 0;
  uint64_t bitOf[256] = {};
  int bits = 0;
  for (int i = 0; i < needleUpper.length && bits < 64; ++i) {
    const uint8_t c = needleUpper.text[i];
    if (bitOf[c] == 0) bitOf[c] = uint64_t{1} << bits++;
  }
  for (uint64_t bit : bitOf) m.needed |= bit;
  for (int b = 0; b < 256; ++b) {
    const uint8_t byte = static_cast<uint8_t>(b);
    uint64_t gives = bitOf[UpperChar(byte)];
    if (byte == kTab) gives = bitOf[kBlank];
    if (IsColourCode(byte) || byte == kCR) gives = 0;
    m.literal[b] = gives;
    if (IsFragmentCode(byte)) {
      uint8_t length = 0;
      const uint8_t* chars = FragmentChars(byte, length);
      gives = 0;
      for (uint8_t i = 0; i < length; ++i) gives |= bitOf[UpperChar(chars[i])];
    }
    m.coded[b] = gives;
    m.either[b] = m.literal[b] | m.coded[b];
  }
  // The needle's characters that at most kRareLimit stored bytes give.
  m.rareCount = 0;
  for (int bit = 0; bit < bits && m.rareCount < 8; ++bit) {
    const uint64_t mask = uint64_t{1} << bit;
    uint8_t size = 0;
    uint8_t found[kRareLimit] = {};
    bool rare = true;
    for (int b = 0; b < 256 && rare; ++b) {
      if ((m.either[b] & mask) == 0) continue;
      if (size == kRareLimit)
        rare = false;
      else
        found[size++] = static_cast<uint8_t>(b);
    }
    if (!rare) continue;
    m.rareSize[m.rareCount] = size;
    for (int i = 0; i < size; ++i) m.rareBytes[m.rareCount][i] = found[i];
    ++m.rareCount;
  }
}

LineMatch MatchLines(SearchMatcher& m, uint16_t first, uint16_t last) {
  TextPos from = 0, end = 0, lastStart = 0;
  const bool plain = m.needle.length > 0 && PlainStretch(first, last, from, end, lastStart);
  if (plain && RareCharMissing(m, from, end)) {
    LeaveStateOfPlainLine(m, lastStart);
    return {0, 0};
  }
  const Word* offsets = plain ? view.bookInfo->lineOffset : nullptr;
  for (uint32_t a = first; a <= last; a += kStretchLines) {
    const uint32_t b = a + kStretchLines - 1 < last ? a + kStretchLines - 1 : last;
    if (plain) {
      const TextPos stretchStart = offsets[a - 1].Get();
      const TextPos stretchLast = offsets[b - 1].Get();
      if (SomeCharMissing(m, stretchStart, LineEnd(stretchLast))) {
        LeaveStateOfPlainLine(m, stretchLast);
        continue;
      }
    }
    for (uint32_t n = a; n <= b; ++n) {
      const int pos = MatchLine(m, static_cast<uint16_t>(n));
      if (pos > 0) return {static_cast<uint16_t>(n), pos};
    }
  }
  return {0, 0};
}

int MatchLine(SearchMatcher& m, uint16_t n) {
  if (n == 0 || n > view.totalLines) return 0;
  TextPos from = 0, end = 0, start = 0;
  if (m.needle.length > 0 && PlainStretch(n, n, from, end, start)) {
    // A plain line whose bytes cannot give every character of the needle.
    const bool verbatim = m.packed && TextByteAt(start) == kVerbatimLine;
    const uint64_t* gives = (m.packed && !verbatim) ? m.coded : m.literal;
    uint64_t seen = 0;
    for (TextPos q = start + (verbatim ? 1 : 0); q < end; ++q)
      seen |= gives[view.bookText->bytes[q]];
    if ((seen & m.needed) != m.needed) {
      LeaveStateOfPlainLine(m, start);
      return 0;
    }
  }
  LineTextInto(n, false, m.line);
  return FindUpperCased(m.needle, m.line);
}

}  // namespace viewer
