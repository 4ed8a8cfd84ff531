// Line decoding: reads the stored lines of the embedded book. Classifies a
// line by its first byte, turns a line into its text form and reads the
// (attribute, character, count) fields of run lines. Every byte is read
// through TextByteAt, which answers CR at and past the block's end.
#include "viewer/line_decoder.h"

#include "viewer/viewer_state.h"

namespace viewer {

LineDecoderState decoder;

namespace {

constexpr uint8_t kBlank = 32;
constexpr uint8_t kMaxFragmentChars = 6;

bool PackedBook() {
  return view.bookInfo != nullptr && view.bookInfo->packed != 0;
}

// The value of the escape's digit byte.
uint8_t EscapeValue(uint8_t digit) {
  switch (digit) {
    case '1':
      return 9;
    case '2':
      return 10;
    case '3':
      return 13;
    case '4':
      return 26;
    case '5':
      return 27;
    default:
      return 0;
  }
}

// One field of a run triplet: an escape, or else one raw byte. A raw CR is
// passed over but not stored, so the field keeps its previous value.
void ReadRunField(TextPos& p, uint8_t& field) {
  if (EscapeAt(p)) {
    field = ReadEscapedByte(p);
    return;
  }
  uint8_t b = TextByteAt(p);
  if (b != kCR) field = b;
  ++p;
  ++decoder.runBytes;
}

void AppendRepeated(LenString& s, uint8_t ch, int count) {
  while (count-- > 0 && s.length < LenString::kMax) s.text[s.length++] = ch;
}

}  // namespace

void LineDecoderInit() {
  decoder.isAttrRunLine = false;
  decoder.isCharRunLine = false;
  decoder.isRunLine = false;
  decoder.isVerbatimLine = false;
  decoder.runAttr = 0;
  decoder.runChar = 0;
  decoder.runCount = 0;
  decoder.runBytes = 0;
}

// The book has one text block, which start-up has already made bookText
// refer to; the line number passes through unchanged.
uint16_t SelectTextBlock(uint16_t n) {
  return n;
}

void ClassifyLine(TextPos p) {
  uint8_t first = TextByteAt(p);
  decoder.isAttrRunLine = first == kAttrRunLine;
  decoder.isCharRunLine = first == kCharRunLine;
  decoder.isRunLine = decoder.isAttrRunLine || decoder.isCharRunLine;
}

void ClearRunLineFlags() {
  decoder.isAttrRunLine = false;
  decoder.isCharRunLine = false;
  decoder.isRunLine = false;
}

bool EscapeAt(TextPos p) {
  return TextByteAt(p) == 0 && TextByteAt(p + 1) == 0;
}

uint8_t ReadEscapedByte(TextPos& p) {
  uint8_t value = EscapeValue(TextByteAt(p + 2));
  p += 3;
  decoder.runBytes = static_cast<uint8_t>(decoder.runBytes + 3);
  return value;
}

void ReadRunTriplet(TextPos& p) {
  decoder.runBytes = 0;
  if (TextByteAt(p) == kCR) return;
  if (decoder.isAttrRunLine) {
    if (EscapeAt(p)) {
      decoder.runAttr = ReadEscapedByte(p);
    } else {
      decoder.runAttr = TextByteAt(p);
      ++p;
      ++decoder.runBytes;
    }
  } else {
    decoder.runAttr = view.normalAttr;
  }
  ReadRunField(p, decoder.runChar);
  ReadRunField(p, decoder.runCount);
}

uint8_t PrintableChar(uint8_t c) {
  return c >= kBlank ? c : kBlank;
}

const uint8_t* FragmentChars(uint8_t b, uint8_t& length) {
  length = 0;
  if (view.fragmentTable == nullptr || !IsFragmentCode(b)) return nullptr;
  const TextSlot<book_sizes::kFragmentChars>& slot =
      view.fragmentTable->entries[b - kFirstFragmentCode];
  length = slot.length > kMaxFragmentChars ? kMaxFragmentChars : slot.length;
  return slot.text;
}

LenString FragmentText(uint8_t b) {
  uint8_t length = 0;
  const uint8_t* chars = FragmentChars(b, length);
  return length == 0 ? LenString{} : MakeLen(chars, length);
}

LenString GetLineText(uint16_t n, bool keepCodes) {
  LenString result;
  LineTextInto(n, keepCodes, result);
  return result;
}

void LineTextInto(uint16_t n, bool keepCodes, LenString& result) {
  result.length = 0;
  if (n == 0 || n > view.totalLines) return;
  TextPos p = LineStart(SelectTextBlock(n));
  ClassifyLine(p);

  if (decoder.isRunLine) {
    // Every line starts from the same run fields, so that a field stored as a
    // raw CR (kept at its previous value) never takes a value from the line
    // decoded before.
    decoder.runAttr = view.normalAttr;
    decoder.runChar = kBlank;
    decoder.runCount = 0;
    ++p;
    while (TextByteAt(p) != kCR) {
      ReadRunTriplet(p);
      AppendRepeated(result, PrintableChar(decoder.runChar), decoder.runCount);
    }
    return;
  }

  bool packed = PackedBook();
  decoder.isVerbatimLine = packed && TextByteAt(p) == kVerbatimLine;
  if (decoder.isVerbatimLine) ++p;

  // Once the text is full nothing more can be appended, so the walk stops.
  for (uint8_t b = TextByteAt(p); b != kCR && result.length < LenString::kMax;
       b = TextByteAt(++p)) {
    if (b == kTab) {
      AppendRepeated(result, kBlank, 8);
    } else if (packed && IsFragmentCode(b) && !decoder.isVerbatimLine) {
      uint8_t length = 0;
      const uint8_t* chars = FragmentChars(b, length);
      for (uint8_t i = 0; i < length && result.length < LenString::kMax; ++i) {
        result.text[result.length++] = chars[i];
      }
    } else if (IsColourCode(b) && !keepCodes) {
      // dropped
    } else {
      Append(result, b);
    }
  }
}

uint16_t ProgramMarkerLength(const LenString& s) {
  if (!StartsWith(s, "[X")) return 0;
  for (int i = 4; i <= s.length; ++i) {
    if (s.At(i) == ']') return static_cast<uint16_t>(i);
  }
  return static_cast<uint16_t>(s.length + 1 < 4 ? 4 : s.length + 1);
}

}  // namespace viewer
