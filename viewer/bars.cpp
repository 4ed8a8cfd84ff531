// The top and bottom bars of the viewer's screen with their live fields
// (position in the book, current section), and the small writers that the
// prompts and messages of the viewer share.
#include "viewer/bars.h"

#include "base/book_blocks.h"
#include "pc/console/console.h"
#include "screen/cursor_control.h"
#include "screen/screen_writer.h"
#include "viewer/section_menu.h"
#include "viewer/viewer_state.h"

namespace viewer {
namespace {

constexpr uint8_t kTitleFieldWidth = 64;
constexpr uint8_t kHintWidth = 19;
constexpr uint8_t kSectionSign = 21;
constexpr uint8_t kUpArrow = 24, kDownArrow = 25;

// Blanks appended up to width characters.
LenString PadTo(LenString s, uint8_t width) {
  while (s.length < width) Append(s, static_cast<uint8_t>(' '));
  return s;
}

LenString OutputHint(uint8_t outputOptions) {
  switch (outputOptions) {
    case 1:
      return PadTo(MakeLen("<P>rint, "), kHintWidth);
    case 2:
      return PadTo(MakeLen("<T>o file,"), kHintWidth);
    case 3:
      return PadTo(MakeLen("<P>rint, <T>o file,"), kHintWidth);
    default:
      return PadTo(LenString{}, kHintWidth);
  }
}

}  // namespace

void DrawBars() {
  const BookDescriptor& book = *view.bookInfo;
  LenString top = PadTo(SlotText(book.title), kTitleFieldWidth);
  Append(top, book.menuEntryCount >= 1 ? " <I>nfo, <M>enu " : "         <I>nfo ");
  screen::WriteStrAttr(1, 1, view.barAttr, top);

  LenString bottom = MakeLen(" L: ");
  Append(bottom, Repeat(' ', 10));
  Append(bottom, kUpArrow);
  Append(bottom, static_cast<uint8_t>('/'));
  Append(bottom, kDownArrow);
  Append(bottom, ", PgUp/Dn,Hm,End, <F>ind, <R>epeat, ");
  Append(bottom, OutputHint(book.outputOptions));
  Append(bottom, " <Q>uit ");
  CentreOnRow(1, 80, view.screenRows, view.barAttr, bottom);
  ShowPositionAndSection();
}

// The number of the window's last line with its rounded share of the book
// on the bottom bar; the name of the section holding curLine on the top bar.
void ShowPositionAndSection() {
  const uint32_t total = view.totalLines;
  uint32_t last = uint32_t{view.topLine} + view.screenRows - 2;
  if (last > total) last = total;
  // Rounded to the nearest whole percent, a half rounding up. A book
  // without lines (a damaged descriptor) shows 0%.
  const uint32_t percent = total == 0 ? 0 : (last * 200 + total) / (2 * total);
  LenString field = NumberToText(static_cast<uint16_t>(last), 5);
  Append(field, NumberToText(static_cast<uint16_t>(percent), 4));
  Append(field, static_cast<uint8_t>('%'));
  screen::WriteStrAttr(4, view.screenRows, view.barAttr, field);

  const uint8_t n = MenuEntryCount();
  if (n >= 1) {
    uint8_t section = n;
    for (uint8_t i = 1; i <= n - 1; ++i) {
      if (view.bookInfo->sectionStart[i].Get() > view.curLine) {  // entry i + 1
        section = i;
        break;
      }
    }
    LenString text;
    Append(text, kSectionSign);
    Append(text, static_cast<uint8_t>('-'));
    Append(text, SlotText(view.bookInfo->sectionNames[section - 1]));
    CentreOnRow(23, 64, 1, view.barAttr, text);
  }
}

// Writes s in the console's attribute at the console cursor, then puts the
// cursor just behind it.
void WriteAtCursor(const LenString& s) {
  const uint8_t column = screen::CursorColumn();
  const uint8_t row = screen::CursorRow();
  screen::WriteStrAttr(column, row, pc::console::Attribute(), s);
  screen::MoveCursor(static_cast<uint8_t>(column + s.length), row);
}

// Centres s between left and right; a text as long as the span or longer
// starts at left.
void CentreOnRow(uint8_t left, uint8_t right, uint8_t row, uint8_t attr, const LenString& s) {
  const int span = int{right} - int{left} + 1;
  int x = left;
  if (s.length < span) x = left + (span - s.length) / 2;
  screen::WriteStrAttr(static_cast<uint8_t>(x), row, attr, s);
}

LenString NumberToText(uint16_t value, uint8_t width) {
  uint8_t digits[5];
  int count = 0;
  do {
    digits[count++] = static_cast<uint8_t>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  LenString s;
  for (int i = count; i < width; ++i) Append(s, static_cast<uint8_t>(' '));
  while (count > 0) Append(s, digits[--count]);
  return s;
}

void ClearBottomRow() {
  screen::WriteStrAttr(1, view.screenRows, view.normalAttr, Repeat(' ', 80));
}

}  // namespace viewer
