// The viewer's top-level key loop: one key at a time, upper-cased, moves the
// window over the book (line, page, start, end, sideways), cycles the colour
// scheme, starts the other commands, and asks before quitting.
#include "viewer/main_loop.h"

#include "base/upper_case.h"
#include "pc/bios/key_codes.h"
#include "pc/console/console.h"
#include "pc/dos/process.h"
#include "screen/cursor_control.h"
#include "screen/key_input.h"
#include "screen/screen_writer.h"
#include "viewer/bars.h"
#include "viewer/colour_schemes.h"
#include "viewer/info_window.h"
#include "viewer/main_loop_keys.h"
#include "viewer/page_painter.h"
#include "viewer/printing.h"
#include "viewer/program_entries.h"
#include "viewer/search.h"
#include "viewer/section_menu.h"
#include "viewer/send_to_file.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

namespace viewer {

MainLoopState mainLoop;

namespace {

using pc::key::kEnter, pc::key::kEsc, pc::key::kScanF10;

constexpr uint8_t kRightmostOffset = 185;  // the last offset that may still grow

uint8_t PageLines() {
  return static_cast<uint8_t>(view.screenRows - 3);
}

void LineUp() {
  if (view.topLine == 0) return;
  ScrollTextArea(true);
  SetTopLine(static_cast<uint16_t>(view.topLine - 1));
  DrawLine(static_cast<uint16_t>(view.topLine + 1), 2);
}

void PageDown() {
  if (uint32_t{view.curLine} + PageLines() >= view.totalLines) return;
  SetTopLine(static_cast<uint16_t>(view.topLine + PageLines()));
  DrawPage();
}

void PageUp() {
  if (view.topLine == 0) return;
  if (view.curLine < view.screenRows - 2) {
    SetTopLine(0);
  } else {
    SetTopLine(static_cast<uint16_t>(view.topLine - PageLines()));
  }
  DrawPage();
}

void GoHome() {
  SetTopLine(0);
  DrawPage();
}

// The book's last line on the last text row, when the book is longer than
// the window.
void GoEnd() {
  if (view.screenRows - 2 >= view.totalLines) return;
  SetTopLine(static_cast<uint16_t>(view.totalLines - PageLines() - 1));
  DrawPage();
}

void OneColumnLeft() {
  if (view.hOffset == 0) return;
  --view.hOffset;
  DrawPage();
}

void OneColumnRight() {
  if (view.hOffset > kRightmostOffset) return;
  ++view.hOffset;
  DrawPage();
}

// The next colour scheme of the book (in memory only), with the prompt
// attribute that goes with it, and the screen redrawn.
void CycleColours() {
  BookDescriptor& book = *view.bookInfo;
  book.colourSchemeNumber = book.colourSchemeNumber >= kLastColourScheme
                                ? 0
                                : static_cast<uint8_t>(book.colourSchemeNumber + 1);
  SetColourScheme(book.colourSchemeNumber);
  SetPromptAttr();
  DrawBars();
  DrawPage();
}

// Carries out one command of the key table; a command whose condition does
// not hold does nothing.
void RunLoopCommand(LoopCommand command) {
  const BookDescriptor& book = *view.bookInfo;
  switch (command) {
    case LoopCommand::kLineUp:
      LineUp();
      break;
    case LoopCommand::kLineDown:
      ScrollDownOneLine();
      break;
    case LoopCommand::kColumnLeft:
      OneColumnLeft();
      break;
    case LoopCommand::kColumnRight:
      OneColumnRight();
      break;
    case LoopCommand::kLeftBy8:
      ScrollLeftBy8();
      break;
    case LoopCommand::kRightBy8:
      ScrollRightBy8();
      break;
    case LoopCommand::kPageUp:
      PageUp();
      break;
    case LoopCommand::kPageDown:
      PageDown();
      break;
    case LoopCommand::kBookStart:
      GoHome();
      break;
    case LoopCommand::kBookEnd:
      GoEnd();
      break;
    case LoopCommand::kNextColours:
      if (screen::IsColourDisplay()) CycleColours();
      break;
    case LoopCommand::kInfo:
      ShowInfoWindow();
      break;
    case LoopCommand::kFind:
      SearchBook();
      break;
    case LoopCommand::kRepeatFind:
      if (!search.searchText.Empty()) {
        search.repeatSearch = true;
        SearchBook();
        search.repeatSearch = false;
      }
      break;
    case LoopCommand::kSendToFile:
      if (book.outputOptions == 2 || book.outputOptions == 3) SendTextToFile();
      break;
    case LoopCommand::kPrint:
      if (book.outputOptions == 1 || book.outputOptions == 3) PrintText();
      break;
    case LoopCommand::kMenu:
      if (book.menuEntryCount >= 2) ShowSectionMenu();
      break;
    case LoopCommand::kRunProgram:
      SelectAndRunProgram();
      break;
    case LoopCommand::kEscape:
      if (book.menuEntryCount >= 2) {
        ShowSectionMenu();
      } else {
        QuitQuestion();
      }
      break;
    case LoopCommand::kQuit:  // the loop ends after the live fields are written
    case LoopCommand::kNone:
      break;
  }
}

}  // namespace

void MainLoopInit() {
  mainLoop.lastKey = 0;
}

uint8_t GetUpperKey() {
  return UpperChar(screen::GetKey());
}

void MainLoop() {
  for (;;) {
    mainLoop.lastKey = GetUpperKey();
    if (screen::keyInput.extendedKey && mainLoop.lastKey == kScanF10) {
      // F10 is the menu key and leaves a pending Enter repeat alone.
      screen::keyInput.extendedKey = false;
      mainLoop.lastKey = 'M';
    } else if (search.enterRepeats) {
      search.enterRepeats = !screen::keyInput.extendedKey && mainLoop.lastKey == kEnter;
      if (search.enterRepeats) mainLoop.lastKey = 'R';
    }
    const LoopCommand command = LoopCommandOf(mainLoop.lastKey, screen::keyInput.extendedKey);
    RunLoopCommand(command);
    ShowPositionAndSection();
    if (command == LoopCommand::kQuit) return;
  }
}

// The question on the bottom row; Enter or Y ends the program, N or Esc
// goes back to the page.
void QuitQuestion() {
  screen::MoveCursor(1, view.screenRows);
  pc::console::SetAttribute(0x07);
  WriteAtCursor(MakeLen("  Quit? (Y/N) Y  "));
  screen::MoveCursor(static_cast<uint8_t>(screen::CursorColumn() - 3), screen::CursorRow());
  screen::ShowCursor();
  for (;;) {
    mainLoop.lastKey = GetUpperKey();
    const uint8_t key = mainLoop.lastKey;
    if (key == kEnter || key == 'Y') {
      RestoreScreen();
      pc::ExitProgram(0);
    }
    if (key == kEsc || key == 'N') break;
  }
  screen::HideCursor();
  DrawBars();
}

// Rows 2 to screenRows - 1 move by one row through the console's line
// insert (down) or delete (up); the row that opens is blank in normalAttr.
void ScrollTextArea(bool down) {
  UseNormalAttr();
  pc::console::SetWindow(1, 2, 80, static_cast<uint8_t>(view.screenRows - 1));
  pc::console::SetCursor(1, 1);
  if (down) {
    pc::console::InsertLine();
  } else {
    pc::console::DeleteLine();
  }
  pc::console::SetWindow(1, 1, 80, view.screenRows);
}

void ScrollLeftBy8() {
  view.hOffset = view.hOffset >= 8 ? static_cast<uint8_t>(view.hOffset - 8) : 0;
  DrawPage();
}

void ScrollRightBy8() {
  if (view.hOffset > kRightmostOffset) return;
  view.hOffset = static_cast<uint8_t>(view.hOffset + 8);
  DrawPage();
}

// One line further, when the book's last line is not yet on the last text
// row: the text moves up and only the line that comes into view is drawn.
void ScrollDownOneLine() {
  if (uint32_t{view.topLine} + view.screenRows - 2 >= view.totalLines) return;
  ScrollTextArea(false);
  SetTopLine(static_cast<uint16_t>(view.topLine + 1));
  DrawLine(static_cast<uint16_t>(view.topLine + view.screenRows - 2),
           static_cast<uint8_t>(view.screenRows - 1));
}

}  // namespace viewer
