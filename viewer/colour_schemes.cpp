// The colour scheme table, the choice of a row by number and display, the
// prompt attribute that follows the book's own scheme number, and plain
// text's attribute for the console.
#include "viewer/colour_schemes.h"

#include "pc/console/console.h"
#include "screen/screen_writer.h"
#include "viewer/viewer_state.h"

namespace viewer {

// The scheme number is the row index, so the order of the rows matters, and the values in a row
// follow the member order of ColourScheme.
const ColourScheme kColourSchemes[kLastColourScheme + 1] = {
    // normal bold  italic underline bar
    {0x07, 0x0E, 0x0A, 0x0F, 0x70},  // 0
    {0x07, 0x0C, 0x0A, 0x0E, 0x80},  // 1
    {0x07, 0x0C, 0x0E, 0x0A, 0x40},  // 2
    {0x07, 0x0E, 0x0F, 0x03, 0x80},  // 3
    {0x07, 0x0F, 0x0E, 0x03, 0x1E},  // 4
    {0x0F, 0x0E, 0x0B, 0x0A, 0x4F},  // 5
    {0x02, 0x03, 0x0E, 0x0F, 0x80},  // 6
    {0x0E, 0x0F, 0x0A, 0x0B, 0x1F},  // 7
    {0x03, 0x0F, 0x0E, 0x04, 0x90},  // 8
    {0x03, 0x0F, 0x02, 0x04, 0x30},  // 9
    {0x1F, 0x1E, 0x1A, 0x1C, 0x90},  // 10
    {0x1F, 0x1E, 0x1A, 0x13, 0x70},  // 11
    {0x1F, 0x1E, 0x1A, 0x1B, 0x30},  // 12
    {0x1E, 0x1F, 0x1B, 0x17, 0x70},  // 13
    {0x1A, 0x1F, 0x1E, 0x1B, 0x90},  // 14
    {0x9F, 0x9E, 0x9A, 0x9B, 0x70},  // 15
    {0x5E, 0x5F, 0x5A, 0x5B, 0x40},  // 16
    {0x8F, 0x8E, 0x8A, 0x8B, 0x70},  // 17
    {0x6E, 0x6F, 0x6A, 0x6B, 0x40},  // 18
};

ColourScheme ColourSchemeRow(uint8_t scheme, bool colourDisplay) {
  // Keeps the index inside the table: 200 reads row 18. The number is unsigned, so no lower bound
  // is needed.
  if (scheme > kLastColourScheme) scheme = kLastColourScheme;
  // A copy, so that the change for displays without colour leaves the table as it is.
  ColourScheme row = kColourSchemes[scheme];
  if (scheme == 0 && !colourDisplay) {
    row.italicAttr = row.boldAttr;
    row.underlineAttr = row.boldAttr;
  }
  return row;
}

void SetColourScheme(uint8_t scheme) {
  const ColourScheme row = ColourSchemeRow(scheme, screen::IsColourDisplay());
  view.normalAttr = row.normalAttr;
  view.boldAttr = row.boldAttr;
  view.italicAttr = row.italicAttr;
  view.underlineAttr = row.underlineAttr;
  view.barAttr = row.barAttr;
}

// Reads through view.bookInfo, which must be set before the call. The prompts follow the book's
// number even after SetColourScheme has chosen another scheme.
void SetPromptAttr() {
  const uint8_t scheme = view.bookInfo->colourSchemeNumber;
  view.promptAttr =
      (scheme == 4 || scheme == 7) ? screen::ComposeAttr(15, 0) : screen::ComposeAttr(15, 1);
}

// Hands over the value of this moment; after a later SetColourScheme the console keeps the old
// attribute until this is called again.
void UseNormalAttr() {
  pc::console::SetAttribute(view.normalAttr);
}

}  // namespace viewer
