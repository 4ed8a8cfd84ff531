// The stored layout of the book that every copy of the program carries: the
// descriptor block (settings, names, line table, section table) and the text
// block (lines ended by CR, packed against the fragment table). The layout
// binds whatever makes books and every reader of them; all members are bytes,
// so the structures can lie anywhere in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/book_sizes.h"
#include "base/len_string.h"

namespace viewer {

// A 16-bit unsigned number stored low byte first.
struct Word {
  uint8_t lo = 0, hi = 0;
  uint16_t Get() const { return static_cast<uint16_t>(lo | (hi << 8)); }
  void Set(uint16_t v) {
    lo = v & 0xFF;
    hi = v >> 8;
  }
};

// A stored text slot of N characters: a length byte, then N characters of
// which the first length count.
template <std::size_t N>
struct TextSlot {
  uint8_t length = 0;
  uint8_t text[N] = {};
};

// The slot's text; a damaged length byte is taken as at most N.
template <std::size_t N>
LenString SlotText(const TextSlot<N>& slot) {
  return MakeLen(slot.text, slot.length > N ? N : slot.length);
}
// Stores a text into a slot, cut to N characters.
template <std::size_t N>
void SetSlot(TextSlot<N>& slot, const LenString& s) {
  slot.length = static_cast<uint8_t>(s.length > N ? N : s.length);
  for (std::size_t i = 0; i < slot.length; ++i) slot.text[i] = s.text[i];
}

constexpr int kMaxBannerLines = 3;
constexpr int kMaxMenuEntries = 56;
constexpr int kMaxLines = 16800;
constexpr int kMaxSections = 140;
constexpr int kMaxCreditLines = 10;
constexpr int kTitleChars = 30;
constexpr int kNameChars = 40;
constexpr int kCreditChars = 58;
using book_sizes::kDescriptorBytes;
using book_sizes::kTextBytes;
constexpr uint8_t kUnusedFill = 0x49;
// The colour schemes a book may choose: 0 to this one (viewer/colour_schemes.h).
constexpr uint8_t kLastColourScheme = 18;

struct BookDescriptor {
  uint8_t reserved0;                                    // 0000h: written as 1
  uint8_t leftMargin;                                   // 0001h
  uint8_t colourSchemeNumber;                           // 0002h
  TextSlot<kTitleChars> title;                          // 0003h
  uint8_t bannerLineCount;                              // 0022h
  TextSlot<kNameChars> bannerLines[kMaxBannerLines];    // 0023h
  uint8_t menuStyle;                                    // 009Eh
  uint8_t menuEntryCount;                               // 009Fh
  TextSlot<kNameChars> sectionNames[kMaxMenuEntries];   // 00A0h
  Word lineCountCopy;                                   // 0998h
  uint8_t reserved1[12];                                // 099Ah: zero
  Word lineCount;                                       // 09A6h
  Word lineOffset[kMaxLines];                           // 09A8h: entry n at index n - 1
  uint8_t sectionCount;                                 // 8CE8h
  Word sectionStart[kMaxSections];                      // 8CE9h: entry k at index k - 1
  uint8_t packed;                                       // 8E01h
  uint8_t creditLineCount;                              // 8E02h
  TextSlot<kCreditChars> creditLines[kMaxCreditLines];  // 8E03h
  uint8_t outputOptions;                                // 9051h
  uint8_t filler[14];                                   // 9052h: zero
};

static_assert(sizeof(BookDescriptor) == kDescriptorBytes);
static_assert(offsetof(BookDescriptor, title) == 0x0003);
static_assert(offsetof(BookDescriptor, bannerLineCount) == 0x0022);
static_assert(offsetof(BookDescriptor, menuStyle) == 0x009E);
static_assert(offsetof(BookDescriptor, sectionNames) == 0x00A0);
static_assert(offsetof(BookDescriptor, lineCountCopy) == 0x0998);
static_assert(offsetof(BookDescriptor, lineCount) == 0x09A6);
static_assert(offsetof(BookDescriptor, lineOffset) == 0x09A8);
static_assert(offsetof(BookDescriptor, sectionCount) == 0x8CE8);
static_assert(offsetof(BookDescriptor, sectionStart) == 0x8CE9);
static_assert(offsetof(BookDescriptor, packed) == 0x8E01);
static_assert(offsetof(BookDescriptor, creditLines) == 0x8E03);
static_assert(offsetof(BookDescriptor, outputOptions) == 0x9051);

struct BookText {
  uint8_t bytes[kTextBytes];
};

// The fragment table: entry i (0..127) is the text of code byte 127 + i.
using book_sizes::kFragmentCount;
constexpr uint8_t kFirstFragmentCode = 127;
constexpr uint8_t kLastFragmentCode = 254;
struct FragmentTable {
  TextSlot<book_sizes::kFragmentChars> entries[kFragmentCount];
};
static_assert(sizeof(FragmentTable) == book_sizes::kFragmentTableBytes);

// Bytes of a line.
constexpr uint8_t kCR = 13;
constexpr uint8_t kTab = 9;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kUnderlineOn = 3, kUnderlineOff = 4;
constexpr uint8_t kBoldOn = 6, kBoldOff = 5;
constexpr uint8_t kItalicOn = 16, kItalicOff = 17;
constexpr uint8_t kSectionMark = 126;
constexpr uint8_t kAttrRunLine = 27;
constexpr uint8_t kCharRunLine = 0;
constexpr uint8_t kVerbatimLine = 1;

// A byte that stands for a fragment in a packed book's plain line.
inline bool IsFragmentCode(uint8_t b) {
  return b >= kFirstFragmentCode && b <= kLastFragmentCode;
}

inline bool IsColourCode(uint8_t b) {
  return b == kUnderlineOn || b == kUnderlineOff || b == kBoldOn || b == kBoldOff ||
         b == kItalicOn || b == kItalicOff;
}

// The carrier in the executable: a 16-byte tag, then the two blocks; a second
// tag, then the fragment table.
inline constexpr char kBookBlocksTag[] = "@@BOOKBLOCKS@@\r\n";
inline constexpr char kFragmentsTag[] = "@@FRAGMENTS@@@\r\n";
constexpr std::size_t kTagBytes = 16;
static_assert(sizeof(kBookBlocksTag) == kTagBytes + 1 && sizeof(kFragmentsTag) == kTagBytes + 1);

}  // namespace viewer
