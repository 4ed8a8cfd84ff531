// The book carrier: each tag directly followed by what it announces, held in
// writable data that only this file names, and reached through volatile
// pointers so that no build can fold the contents that a book maker replaces.
// The plain build carries a minimal valid book: one empty line.
#include "viewer/book_carrier.h"

#include <cstddef>

#include "base/book_blocks.h"

namespace viewer {

static_assert(sizeof(BookDescriptor) + sizeof(BookText) == book_sizes::kBlockBytes);

struct BookBlocksCarrier {
  char tag[kTagBytes];
  uint8_t blocks[book_sizes::kBlockBytes];
};
struct FragmentTableCarrier {
  char tag[kTagBytes];
  uint8_t table[book_sizes::kFragmentTableBytes];
};

namespace {

// The 128 fragments, entry i standing for code byte 127 + i. Chosen for
// English: frequent words and word pieces with their blanks, measured by
// greedy longest-match packing over English prose. Only lower-case letters,
// blanks, commas and full stops occur, so a fragment can never swallow the
// prefixes "-C-" and "[X", a "]" or a section mark.
constexpr const char* kFragmentTexts[kFragmentCount] = {
    "      ", " that ", " with ", "e the ", "f the ", "n the ", "tions ", "     ", " and ", " for ",
    " the ",  " was ",  "ation",  "ction",  "that ",  "tion ",  "tions",  "with ", "    ",  " be ",
    " com",   " in ",   " is ",   " it ",   " of ",   " to ",   " you",   "and ",  "for ",  "hat ",
    "ing ",   "ion ",   "ions",   "the ",   "tion",   "with",   "   ",    " a ",   " an",   " co",
    " in",    " li",    " of",    " re",    " th",    " to",    "and",    "ati",   "com",   "con",
    "ed ",    "ent",    "er ",    "es ",    "for",    "he ",    "in ",    "ing",   "ion",   "is ",
    "ith",    "ly ",    "ng ",    "of ",    "on ",    "or ",    "re ",    "the",   "to ",   "  ",
    " a",     " b",     " c",     " d",     " f",     " i",     " o",     " p",    " s",    " t",
    " w",     ", ",     ". ",     "al",     "an",     "ar",     "at",     "co",    "d ",    "de",
    "e ",     "ed",     "en",     "er",     "es",     "g ",     "ha",     "he",    "il",    "in",
    "io",     "is",     "it",     "le",     "li",     "n ",     "nd",     "ng",    "ns",    "nt",
    "o ",     "om",     "on",     "or",     "ou",     "r ",     "re",     "ro",    "s ",    "se",
    "st",     "t ",     "te",     "th",     "ti",     "to",     "ve",     "y ",
};

constexpr std::size_t TextLength(const char* s) {
  std::size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

// Every fragment holds 2 to 6 characters.
consteval bool FragmentLengthsFit() {
  for (const char* s : kFragmentTexts)
    if (TextLength(s) < 2 || TextLength(s) > book_sizes::kFragmentChars) return false;
  return true;
}
static_assert(FragmentLengthsFit(), "a fragment holds 2 to 6 characters");

// The empty book: one empty line, every byte that no count covers 49h.
consteval BookBlocksCarrier EmptyBookCarrier() {
  BookBlocksCarrier c{};
  for (std::size_t i = 0; i < kTagBytes; ++i) c.tag[i] = kBookBlocksTag[i];
  uint8_t* d = c.blocks;
  for (std::size_t i = 0; i < kDescriptorBytes; ++i) d[i] = kUnusedFill;
  d[0x0000] = 1;  // reserved, written as 1
  d[0x0001] = 0;  // leftMargin
  d[0x0002] = 0;  // colourSchemeNumber
  d[0x0003] = 0;  // title: empty
  d[0x0022] = 0;  // bannerLineCount
  d[0x009E] = 1;  // menuStyle
  d[0x009F] = 0;  // menuEntryCount
  d[0x0998] = 1;  // copy of lineCount
  d[0x0999] = 0;
  for (std::size_t i = 0x099A; i < 0x09A6; ++i) d[i] = 0;
  d[0x09A6] = 1;  // lineCount
  d[0x09A7] = 0;
  d[0x09A8] = 0;  // lineOffset entry 1
  d[0x09A9] = 0;
  d[0x8CE8] = 0;  // sectionCount
  d[0x8E01] = 1;  // packed
  d[0x8E02] = 0;  // creditLineCount
  d[0x9051] = 3;  // outputOptions: both
  for (std::size_t i = 0x9052; i < kDescriptorBytes; ++i) d[i] = 0;
  uint8_t* t = c.blocks + kDescriptorBytes;
  t[0] = kCR;
  for (std::size_t i = 1; i < kTextBytes; ++i) t[i] = ' ';
  return c;
}

consteval FragmentTableCarrier BuiltInFragmentTable() {
  FragmentTableCarrier c{};
  for (std::size_t i = 0; i < kTagBytes; ++i) c.tag[i] = kFragmentsTag[i];
  for (int i = 0; i < kFragmentCount; ++i) {
    const char* s = kFragmentTexts[i];
    std::size_t n = TextLength(s);
    uint8_t* slot = c.table + (1 + book_sizes::kFragmentChars) * i;
    slot[0] = static_cast<uint8_t>(n);
    for (std::size_t k = 0; k < book_sizes::kFragmentChars; ++k)
      slot[1 + k] = k < n ? static_cast<uint8_t>(s[k]) : kUnusedFill;
  }
  return c;
}

}  // namespace

// Writable, with external linkage: as far as the compiler knows, anything may
// have changed them before they are read.
BookBlocksCarrier bookBlocksCarrier = EmptyBookCarrier();
FragmentTableCarrier fragmentTableCarrier = BuiltInFragmentTable();

namespace {
const uint8_t* volatile bookBlocksAddress = bookBlocksCarrier.blocks;
const uint8_t* volatile fragmentTableAddress = fragmentTableCarrier.table;
}  // namespace

const uint8_t* CarrierBookBlocks() {
  return bookBlocksAddress;
}

const uint8_t* CarrierFragmentTable() {
  return fragmentTableAddress;
}

pc::ProgramImage CarrierImage() {
  pc::ProgramImage image;
  image.bookBlocks = CarrierBookBlocks();
  image.fragmentTable = CarrierFragmentTable();
  return image;
}

}  // namespace viewer
