// The section menu: a full-screen pick list of the book's sections in one,
// two or three columns under a shaded header of banner lines, and the
// preparation of the section names to one common width.
#include "viewer/section_menu.h"

#include "base/book_blocks.h"
#include "pc/bios/key_codes.h"
#include "pc/console/console.h"
#include "pc/dos/process.h"
#include "screen/cursor_control.h"
#include "screen/key_input.h"
#include "screen/screen_writer.h"
#include "screen/window_stack.h"
#include "viewer/bars.h"
#include "viewer/main_loop.h"
#include "viewer/page_painter.h"
#include "viewer/startup.h"
#include "viewer/status_prompts.h"
#include "viewer/viewer_state.h"

namespace viewer {

PreparedNamesState sectionMenu;

namespace {

using pc::key::kEnter, pc::key::kEsc;
using pc::key::kScanDown, pc::key::kScanEnd, pc::key::kScanHome, pc::key::kScanLeft,
    pc::key::kScanRight, pc::key::kScanUp;

constexpr uint8_t kLightShade = 0xB0, kMediumShade = 0xB1, kDarkShade = 0xB2;
constexpr uint8_t kFullBlock = 0xDB, kUpperHalf = 0xDF, kLowerHalf = 0xDC;
constexpr uint8_t kPanelWidth = 41;
// The widest names that two and three columns hold: the columns between
// two column starts (40 and 24), less 2, so that the outer columns stay
// inside the frame and a blank or more parts neighbouring names.
constexpr uint8_t kTwoColumnNameWidth = 38;
constexpr uint8_t kThreeColumnNameWidth = 22;
constexpr uint8_t kFrameSingle = 1;

// The working state of one opening of the menu, handed to the pick list and
// its item routines.
struct SectionMenuState {
  uint8_t menuFg;
  uint8_t menuBg;
  uint8_t menuSelectAttr;
  uint8_t columnCount;
  uint8_t columnX[3];
  uint8_t baseRow;
  uint8_t firstColumnCount;
  uint8_t secondColumnEnd;
};

// Layout, drawing and key loop of one opening; it reports through
// promptCancelled, or ends the program on Q.
void RunMenuPickList(SectionMenuState& menu);
// Side 1: the left shade bar of 20 characters; any other side: the right one of 19.
LenString MenuShadeBar(uint8_t side);
// The screen column and row of entry selectedSection.
uint8_t MenuItemColumn(const SectionMenuState& menu);
uint8_t MenuItemRow(const SectionMenuState& menu);
// Entry selectedSection in the menu's colours, and highlighted.
void DrawMenuItem(const SectionMenuState& menu);
void DrawMenuItemSelected(const SectionMenuState& menu);

// The banner lines, taken as at most their slots.
uint8_t BannerLines() {
  const uint8_t t = view.bookInfo->bannerLineCount;
  return t > kMaxBannerLines ? kMaxBannerLines : t;
}

LenString NameOf(uint8_t k) {
  return SlotText(view.bookInfo->sectionNames[k - 1]);
}
void SetName(uint8_t k, const LenString& s) {
  SetSlot(view.bookInfo->sectionNames[k - 1], s);
}

// The pair of menu colours and the highlight for the book's menu style.
void ChooseMenuColours(SectionMenuState& menu) {
  if (!screen::IsColourDisplay()) {
    menu.menuFg = 15;
    menu.menuBg = 0;
    menu.menuSelectAttr = 0x70;
    return;
  }
  struct Pair {
    uint8_t fg, bg, selectAttr;
  };
  static constexpr Pair kPairs[11] = {
      {0, 0, 0},  // unused: s counts from 1
      {15, 1, 0x30}, {7, 0, 0x30}, {7, 0, 0x40},  {15, 4, 0x30}, {15, 2, 0x02},
      {2, 0, 0x70},  {2, 0, 0x20}, {15, 6, 0xE0}, {15, 9, 0x0F}, {15, 9, 0xF0},
  };
  BookDescriptor& book = *view.bookInfo;
  if (book.menuStyle > 50) book.menuStyle = 1;
  uint8_t s = book.menuStyle % 10;
  if (s == 0) s = 10;
  menu.menuFg = kPairs[s].fg;
  menu.menuBg = kPairs[s].bg;
  menu.menuSelectAttr = kPairs[s].selectAttr;
}

// Names 1 to n longer than width are cut to it in the descriptor, where
// they stay cut for the rest of the run, and the common width follows.
void CutSectionNames(uint8_t n, uint8_t width) {
  if (sectionMenu.sectionNameWidth <= width) return;
  BookDescriptor& book = *view.bookInfo;
  for (uint8_t k = 1; k <= n; ++k) {
    if (book.sectionNames[k - 1].length > width) book.sectionNames[k - 1].length = width;
  }
  sectionMenu.sectionNameWidth = width;
}

// Columns, their starting screen columns and the row above the entries,
// from the number of entries and the common name width; two and three
// columns first cut the names that would not fit between their starts.
void LayOutMenu(SectionMenuState& menu) {
  const uint8_t n = MenuEntryCount();
  if (n <= 16) {
    const uint8_t h = sectionMenu.sectionNameWidth / 2;
    menu.columnCount = 1;
    menu.firstColumnCount = n;
    menu.secondColumnEnd = n;
    menu.columnX[0] = menu.columnX[1] = menu.columnX[2] = static_cast<uint8_t>(41 - h);
    int base = 14 - n / 2;
    if (n < 7) --base;
    if (n == 16) ++base;
    menu.baseRow = static_cast<uint8_t>(base);
  } else if (n <= 32) {
    CutSectionNames(n, kTwoColumnNameWidth);
    const uint8_t h = sectionMenu.sectionNameWidth / 2;
    menu.columnCount = 2;
    menu.firstColumnCount = static_cast<uint8_t>(n - n / 2);
    menu.secondColumnEnd = n;
    menu.columnX[0] = static_cast<uint8_t>(21 - h);
    menu.columnX[1] = menu.columnX[2] = static_cast<uint8_t>(61 - h);
    int base = 14 - menu.firstColumnCount / 2;
    if (n > 30) ++base;
    menu.baseRow = static_cast<uint8_t>(base);
  } else {
    CutSectionNames(n, kThreeColumnNameWidth);
    const uint8_t h = sectionMenu.sectionNameWidth / 2;
    menu.columnCount = 3;
    menu.firstColumnCount = static_cast<uint8_t>(n / 3 + (n % 3 != 0 ? 1 : 0));
    const uint8_t r = static_cast<uint8_t>(n - menu.firstColumnCount);
    menu.secondColumnEnd = static_cast<uint8_t>(menu.firstColumnCount + r / 2 + (r % 2));
    menu.columnX[0] = static_cast<uint8_t>(17 - h);
    menu.columnX[1] = static_cast<uint8_t>(41 - h);
    menu.columnX[2] = static_cast<uint8_t>(65 - h);
    menu.baseRow = static_cast<uint8_t>(14 - menu.firstColumnCount / 2);
  }
}

// The column (0-based) and the place within it of entry k.
void PlaceOf(const SectionMenuState& menu, uint8_t k, uint8_t& column, uint8_t& place) {
  if (menu.columnCount == 1 || k <= menu.firstColumnCount) {
    column = 0;
    place = k;
  } else if (menu.columnCount == 2 || k <= menu.secondColumnEnd) {
    column = 1;
    place = static_cast<uint8_t>(k - menu.firstColumnCount);
  } else {
    column = 2;
    place = static_cast<uint8_t>(k - menu.secondColumnEnd);
  }
}

void DrawHeader(const SectionMenuState& menu) {
  const uint8_t t = BannerLines();
  if (t < 1) return;
  const uint8_t attr = screen::ComposeAttr(menu.menuFg, menu.menuBg);
  auto headerRow = [&](uint8_t row, uint8_t panelChar) {
    LenString s = MenuShadeBar(1);
    Append(s, Repeat(panelChar, kPanelWidth));
    Append(s, MenuShadeBar(2));
    screen::WriteStrAttr(1, row, attr, s);
  };
  headerRow(1, kUpperHalf);
  for (uint8_t k = 1; k <= t; ++k) {
    headerRow(static_cast<uint8_t>(k + 1), ' ');
    screen::WriteCentredColours(1, 80, static_cast<uint8_t>(k + 1), 14, menu.menuBg,
                                SlotText(view.bookInfo->bannerLines[k - 1]));
  }
  headerRow(static_cast<uint8_t>(t + 2), kLowerHalf);
}

// The entry that a cursor key moves the highlight to from k.
uint8_t MovedEntry(const SectionMenuState& menu, uint8_t key, uint8_t k) {
  const int n = MenuEntryCount();
  const int f = menu.firstColumnCount;
  const int e = menu.secondColumnEnd;
  auto atMostN = [n](int v) { return static_cast<uint8_t>(v > n ? n : v); };
  switch (key) {
    case kScanUp:
      return k == 1 ? static_cast<uint8_t>(n) : static_cast<uint8_t>(k - 1);
    case kScanDown:
      return k >= n ? 1 : static_cast<uint8_t>(k + 1);
    case kScanHome:
      return 1;
    case kScanEnd:
      return static_cast<uint8_t>(n);
    case kScanLeft:
    case kScanRight:
      if (menu.columnCount == 2) return k > f ? static_cast<uint8_t>(k - f) : atMostN(k + f);
      if (menu.columnCount == 3) {
        if (key == kScanLeft) {
          if (k <= f) return atMostN(k + e);
          if (k <= e) return static_cast<uint8_t>(k - f);
          return static_cast<uint8_t>(k - e + f);
        }
        if (k <= f) return static_cast<uint8_t>(k + f);
        if (k <= e) return atMostN(k - f + e);
        return static_cast<uint8_t>(k - e);
      }
      return k;
    default:
      return k;
  }
}

}  // namespace

void SectionMenuInit() {
  sectionMenu.sectionNameWidth = 0;
}

uint8_t MenuEntryCount() {
  const uint8_t n = view.bookInfo->menuEntryCount;
  return n > kMaxMenuEntries ? kMaxMenuEntries : n;
}

namespace {

// Drops the trailing blanks of s.
void TrimRight(LenString& s) {
  while (s.length > 0 && s.text[s.length - 1] == ' ') --s.length;
}

// Trims names 1 to menuEntryCount in the descriptor and answers the
// greatest length among them.
uint8_t LongestSectionName() {
  const uint8_t n = MenuEntryCount();
  uint8_t longest = 0;
  for (uint8_t k = 1; k <= n; ++k) {
    LenString name = NameOf(k);
    TrimRight(name);
    SetName(k, name);
    if (name.length > longest) longest = name.length;
  }
  return longest;
}

}  // namespace

// Every name trimmed, then padded with blanks to the longest one's length,
// so that entries and their highlight are equally wide.
void PadSectionNames() {
  sectionMenu.sectionNameWidth = LongestSectionName();
  const uint8_t n = MenuEntryCount();
  for (uint8_t k = 1; k <= n; ++k) {
    LenString name = NameOf(k);
    Append(name, screen::FillString(
                     ' ', static_cast<uint8_t>(sectionMenu.sectionNameWidth - name.length)));
    SetName(k, name);
  }
}

// The whole menu, from its colours to the redrawn bars and page; Enter puts
// the chosen section's first line at the top of the text window.
void ShowSectionMenu() {
  screen::BrightBackgroundOn(view.DisplayKind);
  SectionMenuState menu{};
  ChooseMenuColours(menu);
  screen::FillArea(1, 1, 80, view.screenRows, menu.menuFg, menu.menuBg, ' ');
  RunMenuPickList(menu);
  if (prompts.promptCancelled != 27) {
    uint16_t first = view.bookInfo->sectionStart[view.selectedSection - 1].Get();
    // Line 0 exists nowhere in the book (a damaged section table): the
    // window would otherwise stand above the book's first line.
    if (first == 0) first = 1;
    SetTopLine(static_cast<uint16_t>(first - 1));
  }
  DrawBars();
  DrawPage();
}

namespace {

void RunMenuPickList(SectionMenuState& menu) {
  LayOutMenu(menu);

  const uint8_t attr = screen::ComposeAttr(menu.menuFg, menu.menuBg);
  screen::DrawFrame(1, 1, 80, view.screenRows, menu.menuFg, menu.menuBg, kFrameSingle);
  DrawHeader(menu);
  const uint8_t n = MenuEntryCount();
  const uint8_t selected = view.selectedSection;
  for (uint8_t k = 1; k <= n; ++k) {
    view.selectedSection = k;
    DrawMenuItem(menu);
  }
  view.selectedSection = selected;
  DrawMenuItemSelected(menu);
  pc::console::SetAttribute(attr);
  CentreOnRow(1, 80, view.screenRows, attr,
              MakeLen(" Select with arrow keys, Enter to accept, Esc to cancel, Q to quit "));

  for (;;) {
    const uint8_t key = GetUpperKey();
    const bool extended = screen::keyInput.extendedKey;
    DrawMenuItem(menu);
    if (extended) view.selectedSection = MovedEntry(menu, key, view.selectedSection);
    DrawMenuItemSelected(menu);
    if (extended) continue;
    if (key == kEsc) {
      prompts.promptCancelled = kEsc;
      break;
    }
    if (key == 'Q') {
      RestoreScreen();
      pc::ExitProgram(0);
    }
    if (key == kEnter) {
      prompts.promptCancelled = 0;
      break;
    }
  }
  screen::HideCursor();
}

// Menu styles up to 10 give a gradient that darkens towards the panel.
LenString MenuShadeBar(uint8_t side) {
  const uint8_t style = view.bookInfo->menuStyle;
  const uint8_t width = side == 1 ? 20 : 19;
  if (style > 10) {
    uint8_t ch = kFullBlock;
    if (style <= 20)
      ch = kLightShade;
    else if (style <= 30)
      ch = kMediumShade;
    else if (style <= 40)
      ch = kDarkShade;
    return Repeat(ch, width);
  }
  LenString s;
  if (side == 1) {
    Append(s, Repeat(kLightShade, 11));
    Append(s, Repeat(kMediumShade, 5));
    Append(s, Repeat(kDarkShade, 3));
    Append(s, kFullBlock);
  } else {
    Append(s, kFullBlock);
    Append(s, Repeat(kDarkShade, 3));
    Append(s, Repeat(kMediumShade, 5));
    Append(s, Repeat(kLightShade, 10));
  }
  return s;
}

uint8_t MenuItemColumn(const SectionMenuState& menu) {
  uint8_t column = 0, place = 0;
  PlaceOf(menu, view.selectedSection, column, place);
  return menu.columnX[column];
}

uint8_t MenuItemRow(const SectionMenuState& menu) {
  uint8_t column = 0, place = 0;
  PlaceOf(menu, view.selectedSection, column, place);
  return static_cast<uint8_t>(menu.baseRow + place);
}

void DrawMenuItem(const SectionMenuState& menu) {
  screen::WriteStrAttr(MenuItemColumn(menu), MenuItemRow(menu),
                       screen::ComposeAttr(menu.menuFg, menu.menuBg), NameOf(view.selectedSection));
}

void DrawMenuItemSelected(const SectionMenuState& menu) {
  screen::WriteStrAttr(MenuItemColumn(menu), MenuItemRow(menu), menu.menuSelectAttr,
                       NameOf(view.selectedSection));
}

}  // namespace

}  // namespace viewer
