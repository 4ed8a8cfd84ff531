// The program's entry and the viewer's start-up and end: the modules'
// initialisations in their fixed order, the text screen's set-up, the choice
// of the colour scheme (book, display, command line) and the screen's return
// to DOS.
#include "viewer/startup.h"

#include <string>

#include "launcher/program_launcher.h"
#include "launcher/swap_core.h"
#include "pc/console/console.h"
#include "pc/dos/process.h"
#include "pc/machine/machine.h"
#include "screen/cursor_control.h"
#include "screen/key_input.h"
#include "screen/line_editor.h"
#include "screen/screen_writer.h"
#include "screen/window_stack.h"
#include "viewer/bars.h"
#include "viewer/colour_schemes.h"
#include "viewer/line_decoder.h"
#include "viewer/main_loop.h"
#include "viewer/output_range.h"
#include "viewer/page_painter.h"
#include "viewer/printer_channel.h"
#include "viewer/printing.h"
#include "viewer/program_entries.h"
#include "viewer/search.h"
#include "viewer/section_menu.h"
#include "viewer/send_to_file.h"
#include "viewer/startup_test_support.h"  // the start's steps, declared for the tests
#include "viewer/status_prompts.h"
#include "viewer/text_file.h"
#include "viewer/viewer_state.h"
#include "viewer/whole_numbers.h"

namespace viewer {

namespace {
void RunViewer();
void ApplyStartupColours();
}  // namespace

void ProgramMain() {
  ProgramUnitsInit();
  launcher::LauncherUnitInit();
  launcher::SwapUnitInit();  // its exit handler releases a medium still held
  launcher::launch.swapRun = launcher::RunSwapped;
  launcher::launch.swapPrepare = launcher::PrepareSwap;
  launcher::launch.swapRelease = launcher::ReleaseSwap;
  launcher::swapCore.useEms = true;
  RunViewer();
  pc::ExitProgram(0);
}

void ProgramUnitsInit() {
  // The language runtime's start-up has run by now; the text console comes first.
  pc::ConsoleInit();
  // The printer stream: LPT1 opened for raw output.
  PrinterChannelInit();
  screen::ScreenUnitInit();
  screen::WindowUnitInit();
  screen::KeyInputUnitInit();
  screen::EditModeInit();
  ViewerUnitInit();
}

namespace {

// ViewerSetup, MainLoop, RestoreScreen.
void RunViewer() {
  ViewerSetup();
  MainLoop();
  RestoreScreen();
}

}  // namespace

// Every viewer module back to its program-start state, so that the program
// and each test begin clean.
void ViewerUnitInit() {
  ViewerStateInit();
  LineDecoderInit();
  MainLoopInit();
  SectionMenuInit();
  PromptsInit();
  OutputRangeInit();
  SearchInit();
  TextFilesInit();
  SendToFileInit();
  PrintingInit();
  ProgramEntriesInit();
}

void ViewerSetup() {
  view.savedAttr = pc::console::Attribute();
  InitTextScreen();
  search.searchGlobal = true;
  AttachBookBlocks();
  ApplyStartupColours();
  search.searchText = LenString{};
  sendToFile.outputFileName = LenString{};
  view.hOffset = 0;
  UseNormalAttr();
  if (screen::IsColourDisplay()) {
    view.matchAttr = screen::ComposeAttr(0, 3);
    SetPromptAttr();
  } else {
    view.matchAttr = screen::ComposeAttr(0, 7);
    view.promptAttr = screen::ComposeAttr(15, 0);
  }
  screen::FillArea(1, 1, 80, view.screenRows, 7, 0, ' ');
  screen::HideCursor();
  SetTopLine(0);
  view.selectedSection = 1;
  view.marginString = Left(screen::FillString(' ', view.bookInfo->leftMargin), 80);
  PadSectionNames();
  if (view.bookInfo->menuEntryCount >= 2) {
    ShowSectionMenu();
  } else {
    DrawBars();
    DrawPage();
  }
}

void AttachBookBlocks() {
  const pc::ProgramLayout& layout = pc::Layout();
  view.bookInfo = reinterpret_cast<BookDescriptor*>(pc::Host(layout.bookDescriptor));
  view.bookText = reinterpret_cast<BookText*>(pc::Host(layout.bookText));
  view.fragmentTable = reinterpret_cast<const FragmentTable*>(pc::Host(layout.fragmentTable));
  view.totalLines = view.bookInfo->lineCount.Get();
}

// Text mode, the row count from the BIOS, the display kind with blinking
// off, and the cursor hidden.
void InitTextScreen() {
  if (screen::GetVideoMode() > 7) pc::console::TextMode(3);
  view.screenRows = BiosScreenRows();
  DetectDisplayKind();
  screen::HideCursor();
}

// The BIOS keeps rows minus one; the three standard counts are mapped, any
// other byte is used as read.
uint8_t BiosScreenRows() {
  const uint8_t rowsMinusOne = screen::BiosRowsMinusOne();
  switch (rowsMinusOne) {
    case 24:
      return 25;
    case 42:
      return 43;
    case 49:
      return 50;
    default:
      return rowsMinusOne;
  }
}

void DetectDisplayKind() {
  if (!screen::IsColourDisplay()) {
    view.DisplayKind = screen::DisplayKind::kNoColour;
  } else {
    view.DisplayKind = screen::IsEgaOrVga() ? screen::DisplayKind::kEgaOrVga
                                            : screen::DisplayKind::kColourWithoutEgaVga;
  }
  screen::BrightBackgroundOn(view.DisplayKind);
}

namespace {

// The book's scheme on a colour display, scheme 0 otherwise; a single
// command-line number 0 to 18 overrides both, any other single argument
// ends the program with the list of valid numbers.
void ApplyStartupColours() {
  SetColourScheme(screen::IsColourDisplay() ? view.bookInfo->colourSchemeNumber : 0);
  if (pc::ArgumentCount() != 1) return;
  int32_t number = 0;
  if (ReadWholeNumber(pc::Argument(1), number) && number >= 0 && number <= kLastColourScheme) {
    SetColourScheme(static_cast<uint8_t>(number));
    return;
  }
  RestoreScreen();
  pc::console::Write("\r\nValid colours 0..");
  pc::console::Write(std::to_string(kLastColourScheme));
  pc::console::Write("\r\n");
  pc::ExitProgram(0);
}

}  // namespace

// Blinking back on, the cursor shown, the console's attribute of the start,
// and the screen cleared in it.
void RestoreScreen() {
  screen::BrightBackgroundOff(view.DisplayKind);
  screen::ShowCursor();
  pc::console::SetAttribute(view.savedAttr);
  pc::console::Clear();
}

}  // namespace viewer
