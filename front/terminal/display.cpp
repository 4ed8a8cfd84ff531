// The host terminal as the PC's display, through ncurses (wide-character
// build): code page 437 glyphs in the cells' colours, only the cells that
// changed sent, the hardware cursor, the terminal's key input and its end.

#include "front/terminal/display.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "front/cp437.h"
#include "front/terminal/restore.h"
#include "front/terminal/shadow.h"

namespace pc::host {
namespace {

constexpr int kEscapeDelayMs = 50;
constexpr uint8_t kNoticeAttr = 0x70;  // black on light grey

// xterm's private mode 1036 (metaSendsEscape): Alt sends ESC before the key
// instead of setting the eighth bit. Its value is saved before it is set and
// restored at the end (XTSAVE, XTRESTORE); other terminals ignore all three.
constexpr char kAltSendsEscapeOn[] = "\033[?1036s\033[?1036h";
constexpr char kAltSendsEscapeBack[] = "\033[?1036r";

// Modes that a child may leave set and that garble what ncurses draws or
// what the user's shell reads afterwards: modes of the VT100 family, sent
// to terminals whose cursor addressing is of that family. Those that leave
// the cursor where it is: insert mode off, mouse reporting off in every
// encoding, bracketed paste off, G0 the ASCII set and shifted in. Those
// that home it: origin mode off, the whole screen as the scroll region.
constexpr char kModesOffInPlace[] =
    "\033[4l"
    "\033[?9l\033[?1000l\033[?1001l\033[?1002l\033[?1003l\033[?1005l\033[?1006l\033[?1015l"
    "\033[?2004l"
    "\033(B\017";
constexpr char kModesOffHoming[] = "\033[?6l\033[r";
constexpr char kAutowrapOn[] = "\033[?7h";

struct DisplayState {
  SCREEN* screen = nullptr;
  FILE* out = nullptr;
  TerminalPalette palette;
  TerminalKeyCodes keyCodes;
  ScreenShadow shadow;
  bool changed[ScreenShadow::kMaxRows * ScreenShadow::kMaxColumns] = {};
  int cursorMode = -1;               // what curs_set was last given
  bool clearFirst = false;           // the next presentation clears the terminal first
  bool alternateScreen = false;      // the terminal keeps the shell's screen aside
  bool vt100Modes = false;           // the terminal takes the modes of the VT100 family
  bool autoMargins = false;          // it wraps at the right margin (autowrap on)
  const char* backToAlternate = "";  // enters the alternate screen without clearing it
  bool keepChildOutput = false;      // a child's output is on the terminal, until a repaint
};
DisplayState display;

// The terminal's string for a capability; nullptr when it has none.
const char* Capability(const char* capability) {
  const char* sequence = tigetstr(capability);
  if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1) || *sequence == '\0')
    return nullptr;
  return sequence;
}

// The key code ncurses gave an extended capability of this terminal, 0 if none.
int ExtendedKeyCode(const char* capability) {
  const char* sequence = Capability(capability);
  if (sequence == nullptr) return 0;
  const int code = key_defined(sequence);
  return code > 0 ? code : 0;
}

// Appends a terminal string as the terminal takes it: without the delays
// ("$<5>") that only the library's own output turns into waits.
void AppendSequence(std::string& out, const char* sequence) {
  if (sequence == nullptr) return;
  for (const char* p = sequence; *p != '\0'; ++p) {
    const char* end = p[0] == '$' && p[1] == '<' ? std::strchr(p, '>') : nullptr;
    if (end != nullptr) {
      p = end;
    } else {
      out += *p;
    }
  }
}

void AppendCapability(std::string& out, const char* capability) {
  AppendSequence(out, Capability(capability));
}

// The modes a child may have left, put back as the display draws (forEnd
// false) or as the user's terminal has them (forEnd true: keypad normal).
// Those that home the cursor only where something puts it back afterwards:
// after a child the display places it, at the end the alternate screen is
// left (which restores it).
void AppendModesOff(std::string& out, bool forEnd) {
  if (display.vt100Modes) {
    out += kModesOffInPlace;
    if (!forEnd || display.alternateScreen) out += kModesOffHoming;
    if (display.autoMargins) out += kAutowrapOn;
  }
  AppendCapability(out, forEnd ? "rmkx" : "smkx");
}

void Write(const std::string& text) {
  std::fputs(text.c_str(), display.out);
  std::fflush(display.out);
}

// The sequence that enters the alternate screen again after a child without
// clearing it (smcup itself clears it on xterm): mode 1047 where smcup uses
// 1049 or 1047, mode 47 where it uses 47; empty for other terminals.
const char* BackToAlternate() {
  const char* smcup = Capability("smcup");
  if (smcup == nullptr) return "";
  if (std::strstr(smcup, "\033[?1049h") != nullptr || std::strstr(smcup, "\033[?1047h") != nullptr)
    return "\033[?1047h";
  if (std::strstr(smcup, "\033[?47h") != nullptr) return "\033[?47h";
  return "";
}

void SetUpColours() {
  display.palette = TerminalPalette{0, 0};
  if (!has_colors() || start_color() == ERR) return;
  display.palette = TerminalPalette{COLORS, COLOR_PAIRS};
  const int n = PairColours(display.palette);
  for (int bg = 0; bg < n; ++bg) {
    for (int fg = 0; fg < n; ++fg) {
      const int pair = PairNumber(display.palette, fg, bg);
      if (pair > 0)
        init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
    }
  }
  // What lies beyond the PC's screen on a larger terminal is black.
  const int black = PairNumber(display.palette, 7, 0);
  if (black > 0) {
    cchar_t blank;
    const wchar_t text[2] = {L' ', L'\0'};
    setcchar(&blank, text, A_NORMAL, static_cast<short>(black), nullptr);
    wbkgrndset(stdscr, &blank);
  }
}

void DrawCell(int row, int column, uint8_t ch, uint8_t attr, bool mono, bool blinkEnabled) {
  const CellLook look = LookOf(attr, mono, blinkEnabled, display.palette);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.blink) attrs |= A_BLINK;
  if (look.reverse) attrs |= A_REVERSE;
  if (look.underline) attrs |= A_UNDERLINE;
  const wchar_t text[2] = {look.blank ? L' ' : static_cast<wchar_t>(Cp437ToUnicode(ch)), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attrs, static_cast<short>(look.pair), nullptr);
  mvwadd_wchnstr(stdscr, row, column, &cell, 1);
}

// The notice on row of a terminal too small for the PC's screen: the size it
// needs, black on light grey across the row. It is the front end's own; the
// PC's screen never holds it.
void DrawSizeNotice(int row, int columns, const ScreenView& view) {
  const std::string text = SizeNoticeText(columns, view.columns, view.rows);
  const int length = static_cast<int>(text.size());
  for (int c = 0; c < columns; ++c) {
    const uint8_t ch = c < length ? static_cast<uint8_t>(text[static_cast<size_t>(c)]) : ' ';
    DrawCell(row, c, ch, kNoticeAttr, false, false);
  }
}

// While a child's output is on the terminal, a resize must not clear it, as
// ncurses does when it notices one (it takes the screen's contents to be
// unknown): the new size is followed here first, and what the terminal kept
// of its screen counts as shown, so that only what differs is sent.
void KeepScreenAcrossResize() {
  winsize size{};
  if (ioctl(fileno(display.out), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
  }
  clearok(curscr, FALSE);
}

bool RowIsBlank(const ScreenView& view, int row) {
  const uint8_t* cells = view.cells + static_cast<std::ptrdiff_t>(row) * view.columns * 2;
  for (int c = 0; c < view.columns; ++c) {
    const uint8_t ch = cells[2 * c];
    if (ch != 0x20 && ch != 0x00 && ch != 0xFF) return false;
  }
  return true;
}

}  // namespace

void ChooseUtf8Locale() {
  if (std::setlocale(LC_ALL, "") == nullptr) std::setlocale(LC_ALL, "C");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr &&
      (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)) {
    return;
  }
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
}

bool DisplayStart(FILE* out, FILE* in, const char* termName) {
  ShadowInit(display.shadow);
  display.cursorMode = -1;
  display.clearFirst = false;
  display.keepChildOutput = false;
  display.keyCodes = TerminalKeyCodes{};
  RestoreSaveModes(fileno(out));
  SCREEN* screen = newterm(termName, out, in);
  if (screen == nullptr) {
    RestoreDisarm();
    return false;
  }
  set_term(screen);
  // A terminal that cannot place the cursor (dumb, say) cannot show a screen.
  if (Capability("cup") == nullptr) {
    endwin();
    delscreen(screen);
    RestoreDisarm();
    return false;
  }
  display.screen = screen;
  display.out = out;
  display.alternateScreen = Capability("smcup") != nullptr;
  display.backToAlternate = BackToAlternate();
  const char* cup = Capability("cup");
  display.vt100Modes = std::strncmp(cup, "\033[", 2) == 0;
  display.autoMargins = tigetflag("am") > 0;
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  set_escdelay(kEscapeDelayMs);
  SetUpColours();
  display.keyCodes.ctrlLeft = ExtendedKeyCode("kLFT5");
  display.keyCodes.ctrlRight = ExtendedKeyCode("kRIT5");
  display.keyCodes.ctrlPgUp = ExtendedKeyCode("kPRV5");
  display.keyCodes.ctrlPgDn = ExtendedKeyCode("kNXT5");
  display.keyCodes.ctrlHome = ExtendedKeyCode("kHOM5");
  display.keyCodes.ctrlEnd = ExtendedKeyCode("kEND5");
  std::string restore;
  AppendCapability(restore, "sgr0");
  AppendCapability(restore, "cnorm");
  AppendModesOff(restore, true);
  AppendCapability(restore, "rmcup");
  restore += kAltSendsEscapeBack;
  RestoreSetSequence(restore.c_str());
  std::fputs(kAltSendsEscapeOn, out);
  std::fflush(out);
  return true;
}

void DisplayGiveToChild() {
  if (display.screen == nullptr) return;
  std::string give;
  AppendCapability(give, "sgr0");
  AppendCapability(give, "rmkx");
  give += kAltSendsEscapeBack;
  Write(give);
  def_prog_mode();
  reset_shell_mode();
}

void DisplayTakeFromChild() {
  if (display.screen == nullptr) return;
  reset_prog_mode();
  std::string take = display.backToAlternate;
  AppendCapability(take, "sgr0");  // ncurses takes the attributes to be plain, as they were
  AppendModesOff(take, false);
  take += kAltSendsEscapeOn;
  // The cursor as ncurses last left it: shown or hidden, and where.
  if (display.cursorMode >= 0) AppendCapability(take, display.cursorMode == 1 ? "cnorm" : "civis");
  int row = 0, column = 0;
  getyx(curscr, row, column);
  AppendSequence(take, tiparm(Capability("cup"), row, column));
  Write(take);
  flushinp();
  display.keepChildOutput = true;
}

void DisplayRepaintAll() {
  display.keepChildOutput = false;
  ShadowInvalidate(display.shadow);
  display.clearFirst = true;
}

void DisplayPresent(const ScreenView& view) {
  if (display.screen == nullptr || view.cells == nullptr) return;
  if (display.keepChildOutput) KeepScreenAcrossResize();
  int lines = 0, columns = 0;
  getmaxyx(stdscr, lines, columns);
  // A terminal smaller than the PC's screen shows the part that fits, above
  // a notice of its own on its last row.
  const bool tooSmall = lines < view.rows || columns < view.columns;
  const int shownRows = std::max(0, std::min(tooSmall ? lines - 1 : lines, view.rows));
  const int shownColumns = std::min(columns, view.columns);
  if (display.clearFirst) {
    werase(stdscr);
    clearok(stdscr, TRUE);
    display.clearFirst = false;
  } else if (display.shadow.rows != shownRows || display.shadow.columns != shownColumns) {
    // The PC's screen changed its size (50 rows back to 25, say): what the
    // larger one showed beyond the new one must go too.
    werase(stdscr);
  }
  if (FindChangedCells(display.shadow, view, shownRows, shownColumns, display.changed) > 0) {
    const int rows = std::min(shownRows, ScreenShadow::kMaxRows);
    const int cols = std::min(shownColumns, ScreenShadow::kMaxColumns);
    for (int r = 0; r < rows; ++r) {
      const uint8_t* cells = view.cells + static_cast<std::ptrdiff_t>(r) * view.columns * 2;
      for (int c = 0; c < cols; ++c) {
        if (display.changed[r * ScreenShadow::kMaxColumns + c]) {
          DrawCell(r, c, cells[2 * c], cells[2 * c + 1], view.mono, view.blinkEnabled);
        }
      }
    }
  }
  if (tooSmall) DrawSizeNotice(lines - 1, columns, view);
  // The hardware cursor: where the BIOS cursor stands, hidden with its shape
  // or when it stands beyond what the terminal shows.
  const int row = view.cursorRow - 1, column = view.cursorColumn - 1;
  const bool inside = row >= 0 && row < shownRows && column >= 0 && column < shownColumns;
  const int mode = view.cursorVisible && inside ? 1 : 0;
  if (inside) wmove(stdscr, row, column);
  if (mode != display.cursorMode) {
    curs_set(mode);
    display.cursorMode = mode;
  }
  wnoutrefresh(stdscr);
  doupdate();
}

int DisplayReadInputs(TerminalInput* inputs, int maxInputs, int timeoutMs) {
  if (display.screen == nullptr) return 0;
  int count = 0;
  wtimeout(stdscr, timeoutMs);
  while (count < maxInputs) {
    wint_t value = 0;
    const int kind = wget_wch(stdscr, &value);
    if (kind == ERR) break;
    inputs[count].isKeyCode = (kind == KEY_CODE_YES);
    inputs[count].value = static_cast<int>(value);
    // ncurses has followed a resize and takes the screen to be unknown; the
    // next read would refresh the screen and clear it.
    if (kind == KEY_CODE_YES && value == KEY_RESIZE && display.keepChildOutput)
      KeepScreenAcrossResize();
    ++count;
    wtimeout(stdscr, 0);
  }
  return count;
}

const TerminalKeyCodes& DisplayKeyCodes() {
  return display.keyCodes;
}
const TerminalPalette& DisplayPalette() {
  return display.palette;
}

// The longest of the notice's forms that fits; the size needed stays in
// every form, and where even it does not fit, its first characters do.
std::string SizeNoticeText(int width, int screenColumns, int screenRows) {
  const std::string size = std::to_string(screenColumns) + "x" + std::to_string(screenRows);
  const std::string forms[] = {
      "Terminal too small: " + std::to_string(screenColumns) + " columns and " +
          std::to_string(screenRows) + " rows needed",
      "Terminal too small: " + size + " needed",
      "Too small: " + size + " needed",
      size + " needed",
  };
  for (const std::string& form : forms) {
    if (static_cast<int>(form.size()) <= width) return form;
  }
  return size.substr(0, static_cast<size_t>(std::max(width, 0)));
}

std::string ConsoleTextOf(const ScreenView& view) {
  std::string text;
  if (view.cells == nullptr) return text;
  // The cursor's row counts when the cursor stands behind text on it.
  int last = std::min(view.cursorRow, view.rows) - 1;
  while (last >= 0 && RowIsBlank(view, last)) --last;
  for (int r = 0; r <= last; ++r) {
    const uint8_t* cells = view.cells + static_cast<std::ptrdiff_t>(r) * view.columns * 2;
    int length = view.columns;
    while (length > 0 && (cells[2 * (length - 1)] == 0x20 || cells[2 * (length - 1)] == 0x00 ||
                          cells[2 * (length - 1)] == 0xFF)) {
      --length;
    }
    for (int c = 0; c < length; ++c) AppendUtf8(text, Cp437ToUnicode(cells[2 * c]));
    text += '\n';
  }
  return text;
}

void DisplayEnd(const ScreenView& lastScreen) {
  if (display.screen == nullptr) return;
  curs_set(1);
  endwin();
  RestoreDisarm();
  std::fputs(kAltSendsEscapeBack, display.out);
  // Without an alternate screen the program's screen stays where the shell
  // goes on: cleared first, as the PC's screen was before the console text.
  if (!display.alternateScreen) {
    std::string clear;
    AppendCapability(clear, "clear");
    std::fputs(clear.c_str(), display.out);
  }
  const std::string text = ConsoleTextOf(lastScreen);
  std::fwrite(text.data(), 1, text.size(), display.out);
  std::fflush(display.out);
  delscreen(display.screen);
  display.screen = nullptr;
}

}  // namespace pc::host
