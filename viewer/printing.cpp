// Printing: the printer test through the BIOS, the printer type, range and
// page length asked on the last row, the pause and line-drawing questions,
// and the printer stream written to the printer channel, each write handed
// to DOS at once. The keyboard is polled before every line; Esc stops. A
// write the printer does not take ends the print with "Printer not ready".
#include "viewer/printing.h"

#include <string_view>

#include "base/book_blocks.h"
#include "pc/bios/key_codes.h"
#include "pc/console/console.h"
#include "pc/machine/machine.h"
#include "screen/cursor_control.h"
#include "screen/key_input.h"
#include "screen/screen_writer.h"
#include "viewer/bars.h"
#include "viewer/output_range.h"
#include "viewer/printer_channel.h"
#include "viewer/send_to_file.h"
#include "viewer/status_prompts.h"
#include "viewer/viewer_state.h"
#include "viewer/whole_numbers.h"

namespace viewer {

PrintingState printing;

namespace {

using namespace std::string_view_literals;

using pc::key::kEsc;
constexpr uint8_t kBell = 7;
constexpr int16_t kDefaultPageLength = 66;
constexpr int16_t kShortestPage = 13;
constexpr int16_t kLongestPage = 199;
constexpr uint16_t kMarginLines = 12;  // six header lines and six lines of bottom margin

constexpr uint8_t kReadyMask = 0xB8;    // busy, out of paper, selected, I/O error
constexpr uint8_t kReadyStatus = 0x90;  // not busy and selected

// The control strings, slots 1 to 7, of the two printers (\033 is ESC).
constexpr std::string_view kLaserCodes[kPrinterCodeSlots] = {
    "\033(s5B"sv, "\033(s0B"sv, "\033(s1S"sv, "\033(s0S"sv, "\033&dD"sv, "\033&d@"sv, "\033&lP"sv};
constexpr std::string_view kDotMatrixCodes[kPrinterCodeSlots] = {
    "\033E"sv, "\033F"sv, "\0334"sv, "\0335"sv, "\033-\001"sv, "\033-\000"sv, "\033C"sv};

constexpr uint8_t kPlusBoxChars[] = {0xB4, 0xB9, 0xBB, 0xBC, 0xBF, 0xC0, 0xC3,
                                     0xC5, 0xC8, 0xC9, 0xCC, 0xCE, 0xD9, 0xDA};

// The colour codes in the order of the control-string slots they select.
constexpr uint8_t kCodeOfSlot[] = {kBoldOn,    kBoldOff,     kItalicOn,
                                   kItalicOff, kUnderlineOn, kUnderlineOff};

// The slot (from 0) of the control string that replaces ch; -1 for a byte
// that is no colour code.
int CodeSlot(uint8_t ch) {
  for (int k = 0; k < static_cast<int>(sizeof kCodeOfSlot); ++k) {
    if (kCodeOfSlot[k] == ch) return k;
  }
  return -1;
}

// The plain character for a box-drawing byte, or the byte itself.
uint8_t AlternativeChar(uint8_t ch) {
  if (ch == 0xC4 || ch == 0xCD) return '-';
  if (ch == 0xB3 || ch == 0xBA) return '|';
  for (uint8_t plus : kPlusBoxChars) {
    if (ch == plus) return '+';
  }
  return ch;
}

// One write to the printer channel and its outcome; after a failed one
// nothing more is sent in this print.
void SendBytes(const uint8_t* bytes, uint16_t count) {
  if (printing.writeFailed) return;
  WriteBytes(printerChannel.lst, bytes, count);
  NoteWriteResult();
  if (sendToFile.ioFailed) printing.writeFailed = true;
}

void SendByte(uint8_t ch) {
  SendBytes(&ch, 1);
}

void SendLineEnd() {
  static constexpr uint8_t kLineEnd[] = {13, 10};
  SendBytes(kLineEnd, 2);
}

void SendLineEnds(int count) {
  for (int i = 0; i < count && !printing.writeFailed; ++i) SendLineEnd();
}

// The page-length command of the chosen printer for pageLength.
LenString PageLengthCommand() {
  const LenString& base = printing.printerCodes[6];
  if (!printing.printerIsLaser) {
    LenString command = base;
    Append(command, static_cast<uint8_t>(printing.pageLength));
    return command;
  }
  LenString command = Left(base, base.length - 1);
  Append(command, NumberToText(static_cast<uint16_t>(printing.pageLength), 1));
  Append(command, base.At(base.length));
  return command;
}

// The page length as the question offers it again: the number as typed,
// with its sign when it is negative.
LenString PageLengthText(int16_t length) {
  if (length >= 0) return NumberToText(static_cast<uint16_t>(length), 1);
  LenString text = MakeLen("-");
  Append(text, NumberToText(static_cast<uint16_t>(-int32_t{length}), 1));
  return text;
}

// The printer question; 'H', 'E', Enter or Esc.
uint8_t AskPrinterType() {
  pc::console::SetAttribute(view.promptAttr);
  screen::MoveCursor(1, view.screenRows);
  WriteAtCursor(
      MakeLen(" <H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? E "));
  const uint8_t key = AwaitAnswerKey(
      "\r\x1b"
      "EH");
  DrawBars();
  return key;
}

// The range and the page length, asked together until the page length is
// one to print with; false after Esc at either question.
bool AskRangeAndPageLength() {
  for (;;) {
    AskOutputRange();
    if (prompts.promptCancelled == kEsc) return false;
    const LenString answer =
        InputLine(MakeLen("Printing page length: "), PageLengthText(printing.pageLength));
    if (prompts.promptCancelled == kEsc) return false;
    int16_t length = 0;
    if (!ReadPageLength(answer, length)) {
      printing.pageLength = kDefaultPageLength;
      continue;
    }
    printing.pageLength = length;
    if (length >= kShortestPage && length <= kLongestPage) return true;
  }
}

// The question at a page end or a forced break when the reader asked for a
// pause; false when the reader answered No.
bool NextPageWanted(const PrintJob& job) {
  if (!job.pauseEachPage) return true;
  AskYesNo(MakeLen("Continue with next page"), printing.continueNextPage);
  if (!printing.continueNextPage) return false;
  ShowPrintingBanner();
  return true;
}

// The page ended and the next page's header: a forced break ends the page
// with a form feed on either printer, a full page with six line ends on the
// laser printer and a form feed on the dot matrix one. False when printing
// stops.
bool NextPage(PrintJob& job, bool forced) {
  if (printing.printerIsLaser && !forced) {
    SendLineEnds(6);
  } else {
    SendByte(kFormFeed);
  }
  if (printing.writeFailed) return false;
  ++printing.pageNumber;
  if (!NextPageWanted(job)) return false;
  PrintPageHeader();
  job.linesOnPage = 0;
  return !printing.writeFailed;
}

// The line before the first section's first line holds the mark that
// never breaks a page.
bool IsFirstSectionMark(uint16_t n) {
  const BookDescriptor& book = *view.bookInfo;
  return book.sectionCount >= 1 && n == static_cast<uint16_t>(book.sectionStart[0].Get() - 1);
}

// A waiting key is read; true when its value is 27, whatever kind of key.
bool EscValueWaiting() {
  if (!pc::console::KeyAvailable()) return false;
  return screen::GetKey() == kEsc;
}

void PrinterNotReady() {
  pc::console::WriteChar(kBell);
  ShowMessageWaitEsc(MakeLen("Printer not ready"));
  DrawBars();
}

// The lines of the range after the first header; false when printing stopped.
bool PrintRange(PrintJob& job) {
  const uint16_t first = outputRange.outputRangeFirst;
  const uint16_t last = outputRange.outputRangeLast;
  const uint16_t textLines = static_cast<uint16_t>(printing.pageLength - kMarginLines);
  for (uint32_t n = first; n <= last; ++n) {
    if (EscValueWaiting()) {
      DrawBars();
      return false;
    }
    if (job.linesOnPage == textLines && !NextPage(job, false)) return false;
    LenString line;
    if (!OutputLineText(static_cast<uint16_t>(n), line)) continue;
    for (int i = 1; i <= line.length; ++i) {
      if (!PrintChar(line.At(i), static_cast<uint16_t>(n), job)) return false;
    }
    if (!PrintChar(kCR, static_cast<uint16_t>(n), job)) return false;
    ++job.linesOnPage;
  }
  return true;
}

}  // namespace

void PrintingInit() {
  printing.printerIsLaser = false;
  for (LenString& code : printing.printerCodes) code = LenString{};
  printing.pageLength = kDefaultPageLength;
  printing.pageNumber = 1;
  printing.altLineChars = false;
  printing.continueNextPage = true;
  printing.writeFailed = false;
}

bool PrinterReady() {
  pc::Registers r;
  r.ax = 0x0200;  // read the printer status
  r.dx = 0;       // LPT1
  pc::Interrupt(0x17, r);
  return (r.AH() & kReadyMask) == kReadyStatus;
}

void LoadPrinterCodes() {
  printing.pageLength = kDefaultPageLength;
  const std::string_view* codes = printing.printerIsLaser ? kLaserCodes : kDotMatrixCodes;
  for (int k = 0; k < kPrinterCodeSlots; ++k) printing.printerCodes[k] = MakeLen(codes[k]);
}

void PrintPageHeader() {
  LenString number = NumberToText(printing.pageNumber, 73);
  Append(number, ".");
  SendBytes(number.text, number.length);
  SendLineEnds(6);
}

void ShowPrintingBanner() {
  screen::WriteStrAttr(1, view.screenRows, screen::ComposeAttr(14, 1),
                       MakeLen("  PRINTING (press Esc to cancel)  "));
}

void WritePrinterCode(const LenString& code) {
  SendBytes(code.text, code.length);
}

bool PrintChar(uint8_t ch, uint16_t n, PrintJob& job) {
  const int slot = CodeSlot(ch);
  if (slot >= 0) {
    WritePrinterCode(printing.printerCodes[slot]);
    return !printing.writeFailed;
  }
  switch (ch) {
    case kCR:
      SendLineEnd();
      break;
    case kTab: {
      const LenString blanks = screen::FillString(' ', 8);
      SendBytes(blanks.text, blanks.length);
      break;
    }
    case kFormFeed:
      return NextPage(job, true);
    case kSectionMark:
      if (IsFirstSectionMark(n) || job.linesOnPage == 0) break;
      return NextPage(job, true);
    default:
      SendByte(printing.altLineChars ? AlternativeChar(ch) : ch);
      break;
  }
  return !printing.writeFailed;
}

void PrintText() {
  PrintJob job{false, 0};
  printing.writeFailed = false;
  if (!PrinterReady()) {
    PrinterNotReady();
    return;
  }
  const uint8_t printer = AskPrinterType();
  if (printer == kEsc) return;
  printing.printerIsLaser = printer == 'H';
  LoadPrinterCodes();
  if (!AskRangeAndPageLength()) return;
  DrawBars();
  AskYesNo(MakeLen("Pause after each page"), job.pauseEachPage);
  AskYesNo(MakeLen("Use alternative line drawing characters"), printing.altLineChars);
  ShowPrintingBanner();

  WritePrinterCode(PageLengthCommand());
  job.linesOnPage = 0;
  printing.pageNumber = 1;
  PrintPageHeader();
  const bool finished = !printing.writeFailed && PrintRange(job);
  if (finished) {
    SendLineEnds(printing.pageLength - 6 - job.linesOnPage);
    if (!printing.writeFailed) DrawBars();
  }
  if (printing.writeFailed) PrinterNotReady();
}

}  // namespace viewer
