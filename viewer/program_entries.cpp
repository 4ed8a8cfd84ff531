// Program entries: counting and choosing the entries of the text window
// (a prompt on the bottom row, the whole row of the chosen entry
// highlighted, the arrow keys wrapping round), parsing an entry's options,
// program name and parameters, and the run: the DOS screen, "Executing",
// the launcher, the outcome by execStatus, and the viewer's screen again in
// the row count it had.

#include "viewer/program_entries.h"

#include "base/upper_case.h"
#include "launcher/program_launcher.h"
#include "pc/bios/key_codes.h"
#include "pc/console/console.h"
#include "screen/cursor_control.h"
#include "screen/key_input.h"
#include "screen/screen_writer.h"
#include "screen/window_stack.h"
#include "viewer/bars.h"
#include "viewer/line_decoder.h"
#include "viewer/main_loop.h"
#include "viewer/page_painter.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

namespace viewer {

ProgramEntryState programEntry;

namespace {

constexpr char kSelectPrompt[] =
    " Select program to execute with arrow keys, Press Enter or X to execute, or Esc ";
constexpr char kReturnMessage[] = "Press any key to return to text viewer";
constexpr uint8_t kKeyX = 'X';  // also the scan code 58h that ends the selection
constexpr uint8_t kYellow = 14, kBlack = 0;
constexpr uint8_t kMessageRow = 10;

uint16_t LastWindowLine() {
  return static_cast<uint16_t>(view.topLine + view.screenRows - 2);
}

uint8_t RowOf(uint16_t line) {
  return static_cast<uint8_t>(line - view.topLine + 1);
}

// The messages of a failed run, from row 10 down, in yellow on black.
void ShowFailure(const LenString& name) {
  screen::FillArea(1, 1, 80, view.screenRows, 7, 0, ' ');
  auto row = [](uint8_t y, const LenString& text) {
    screen::WriteCentredColours(1, 80, y, kYellow, kBlack, text);
  };
  const uint16_t status = launcher::launch.execStatus;
  if (status == 2) {
    row(kMessageRow, Concat(name, MakeLen(" not found.  Press any key.")));
  } else if (status == 8) {
    row(kMessageRow, MakeLen("Not enough memory to run program."));
    row(kMessageRow + 1, MakeLen("Consider increasing the availability of"));
    row(kMessageRow + 2, MakeLen("either EMS memory or disk space on current drive."));
    row(kMessageRow + 3, MakeLen("Press any key."));
  } else {
    LenString text = MakeLen("Cannot execute ");
    Append(text, name);
    Append(text, "   Press any key.");
    row(kMessageRow, text);
  }
}

}  // namespace

void ProgramEntriesInit() {
  programEntry.noPause = false;
  programEntry.noSwap = false;
}

bool IsProgramLine(uint16_t n) {
  const LenString text = GetLineText(n, true);
  return !decoder.isRunLine && StartsWith(text, "[X");
}

void StepWithinPage(bool forward, uint16_t& line) {
  const uint16_t last = LastWindowLine();
  if (forward) {
    line = line == last ? view.curLine : static_cast<uint16_t>(line + 1);
  } else {
    line = line == view.curLine ? last : static_cast<uint16_t>(line - 1);
  }
}

void MoveProgramHighlight(bool forward, uint16_t& line) {
  if (line > view.topLine) DrawLine(line, RowOf(line));
  do {
    StepWithinPage(forward, line);
  } while (!IsProgramLine(line));
  const screen::ScreenAttr attr =
      screen::IsColourDisplay() ? screen::ComposeAttr(0, 3) : screen::ComposeAttr(0, 7);
  screen::FillAttr(1, RowOf(line), attr, 80);  // the whole row, its characters kept
}

void SelectAndRunProgram() {
  int entries = 0;
  uint16_t chosen = 0;
  for (uint32_t n = view.curLine; n <= LastWindowLine(); ++n) {
    if (!IsProgramLine(static_cast<uint16_t>(n))) continue;
    if (entries++ == 0) chosen = static_cast<uint16_t>(n);
  }
  bool run = entries == 1;
  if (entries >= 2) {
    const screen::ScreenAttr attr =
        screen::IsColourDisplay() ? screen::ComposeAttr(14, 4) : screen::ComposeAttr(0, 7);
    screen::WriteStrAttr(1, view.screenRows, attr, MakeLen(kSelectPrompt));
    uint16_t line = static_cast<uint16_t>(view.curLine - 1);
    MoveProgramHighlight(true, line);
    uint8_t key = 0;
    do {
      key = GetUpperKey();
      if (screen::keyInput.extendedKey) {
        if (key == pc::key::kScanUp || key == pc::key::kScanLeft) {
          MoveProgramHighlight(false, line);
        } else if (key == pc::key::kScanDown || key == pc::key::kScanRight) {
          MoveProgramHighlight(true, line);
        }
      } else if (key == pc::key::kEnter || key == kKeyX) {
        run = true;
      }
      // Enter, Esc and X end the selection, whatever extendedKey says.
    } while (key != pc::key::kEnter && key != pc::key::kEsc && key != kKeyX);
    chosen = line;
  }
  if (run) {
    LenString text = GetLineText(chosen, true);
    RunListedProgram(text);
  }
  DrawBars();
  DrawPage();
}

void ParseProgramEntry(LenString& text, LenString& params) {
  programEntry.noPause = false;
  programEntry.noSwap = false;
  params = LenString{};
  const int length = text.length;
  auto at = [&text, length](int i) -> uint8_t { return i >= 1 && i <= length ? text.At(i) : 0; };
  int i = 3;
  for (int slot = 0; slot < 2; ++slot) {
    while (at(i) == ' ') ++i;
    if (at(i) == '-') {
      ++i;
      const uint8_t option = at(i);
      if (option == 'P' || option == 'p') programEntry.noPause = true;
      if (option == 'S' || option == 's') programEntry.noSwap = true;
      ++i;
    }
  }
  while (i <= length && at(i) != ':') ++i;
  LenString command;
  if (i < length) {  // a ":" that is not the last character
    ++i;
    int j = i + 1;
    while (j <= length && at(j) != ']') ++j;
    command = SubStr(text, i, j - i);
  }
  const int blank = Find(MakeLen(" "), command);
  if (blank > 0) {
    int first = blank + 1;
    while (first <= command.length && command.At(first) == ' ') ++first;
    params = SubStr(command, first, command.length - first + 1);
    command = Left(command, blank - 1);
  }
  text = UpperStr(command);
}

void RunListedProgram(LenString& text) {
  const uint8_t rowsBefore = view.screenRows;
  LenString params;
  ParseProgramEntry(text, params);
  RestoreScreen();
  pc::StdOutWrite("Executing " + ToStd(text) + "\r\n");
  launcher::RunProgram(text, params, programEntry.noSwap);
  if (launcher::launch.execStatus != 0) {
    InitTextScreen();
    ShowFailure(text);
    screen::GetKey();
  } else {
    screen::HideCursor();
    if (!programEntry.noPause) {
      // Over whatever the program left, on the row the BIOS gives as its last but one.
      CentreOnRow(1, 80, screen::BiosRowsMinusOne(), screen::ComposeAttr(kYellow, kBlack),
                  MakeLen(kReturnMessage));
      screen::GetKey();
    }
    InitTextScreen();
    DrawBars();
  }
  // A program that left fewer rows: the 8x8 font back for 43 or 50 rows.
  if (view.screenRows < rowsBefore && (rowsBefore == 43 || rowsBefore == 50)) {
    pc::console::TextMode(
        static_cast<uint16_t>((pc::console::CurrentMode() & 0xFF) | pc::kFont8x8));
    view.screenRows = BiosScreenRows();
    DetectDisplayKind();
    screen::HideCursor();
    DrawBars();
  }
}

}  // namespace viewer
