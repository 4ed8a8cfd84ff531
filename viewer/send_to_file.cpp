// Sending a range of the book to a text file: the range and the name asked
// on the last row, the existence test and the overwrite question, the file
// created through a 1,024-byte buffer, two empty lines and then each line
// that is not shown on the screen only, with the margin, colour codes as
// "<" and ">", form feeds as blanks and every "~" left out. The keyboard is
// polled after each written line; a plain Esc erases the partial file.
#include "viewer/send_to_file.h"

#include "base/book_blocks.h"
#include "base/upper_case.h"
#include "pc/bios/key_codes.h"
#include "pc/console/console.h"
#include "screen/cursor_control.h"
#include "screen/key_input.h"
#include "screen/screen_writer.h"
#include "viewer/bars.h"
#include "viewer/line_decoder.h"
#include "viewer/output_range.h"
#include "viewer/page_painter.h"
#include "viewer/status_prompts.h"
#include "viewer/viewer_state.h"

namespace viewer {

SendToFileState sendToFile;

namespace {

using pc::key::kEnter, pc::key::kEsc;
constexpr int kNameLimit = 80;

// The character of a book line as the file shows it; false: nothing.
bool FileChar(uint8_t ch, uint8_t& written) {
  switch (ch) {
    case kUnderlineOn:
    case kBoldOn:
    case kItalicOn:
      written = '<';
      return true;
    case kUnderlineOff:
    case kBoldOff:
    case kItalicOff:
      written = '>';
      return true;
    case kFormFeed:
      written = ' ';
      return true;
    case kSectionMark:
      return false;
    default:
      written = ch;
      return true;
  }
}

// The overwrite question; true for Y or Enter.
bool OverwriteAnswered() {
  screen::ShowCursor();
  screen::MoveCursor(1, view.screenRows);
  DrawBars();
  pc::console::SetAttribute(view.promptAttr);
  WriteAtCursor(MakeLen(" File already exists, Overwrite? (Y/N) Y "));
  const uint8_t key = AwaitAnswerKey(
      "\r\x1b"
      "NY");
  DrawBars();
  return key == kEnter || key == 'Y';
}

// Whether a file of the name opens for reading; it is closed again.
bool FileExists(TextFile& f) {
  ResetText(f);
  if (IoResult() != 0) return false;
  CloseText(f);
  IoResult();
  return true;
}

// Writes one book line; false when any of its writes failed.
bool WriteBookLine(TextFile& f, const LenString& line) {
  sendToFile.ioFailed = false;
  for (int i = 1; i <= line.length && !sendToFile.ioFailed; ++i) {
    uint8_t ch = 0;
    if (FileChar(line.At(i), ch)) WriteChar(f, ch);
    NoteWriteResult();
  }
  const bool charFailed = sendToFile.ioFailed;
  WriteLineEnd(f);
  NoteWriteResult();
  return !charFailed && !sendToFile.ioFailed;
}

}  // namespace

void SendToFileInit() {
  sendToFile.outputFileName = LenString{};
  sendToFile.ioFailed = false;
  AssignText(sendToFile.outputFile, LenString{});
}

void NoteWriteResult() {
  sendToFile.ioFailed = IoResult() != 0;
}

void SendTextToFile() {
  AskOutputRange();
  if (prompts.promptCancelled == kEsc) return;
  sendToFile.outputFileName =
      Left(InputLine(MakeLen("Filename to send to: "), sendToFile.outputFileName), kNameLimit);
  if (prompts.promptCancelled == kEsc) {
    DrawBars();
    return;
  }
  TextFile& f = sendToFile.outputFile;
  AssignText(f, sendToFile.outputFileName);
  if (FileExists(f) && !OverwriteAnswered()) return;

  RewriteText(f);
  if (IoResult() != 0) {
    LenString message = MakeLen("Cannot create ");
    Append(message, sendToFile.outputFileName);
    ShowMessageWaitEsc(message);
    DrawBars();
    return;
  }
  AttachTextBuffer(f, sendToFile.outputBuffer, kOutputBufferBytes);
  LenString status = MakeLen(" . . . sending text to ");
  Append(status, UpperStr(sendToFile.outputFileName));
  Append(status, " ");
  screen::WriteStrAttr(1, view.screenRows, view.promptAttr, status);

  bool failed = false;
  for (int i = 0; i < 2 && !failed; ++i) {
    WriteLineEnd(f);
    NoteWriteResult();
    failed = sendToFile.ioFailed;
  }
  const uint16_t first = outputRange.outputRangeFirst;
  const uint16_t last = outputRange.outputRangeLast;
  for (uint32_t n = first; n <= last && !failed; ++n) {
    LenString line;
    if (!OutputLineText(static_cast<uint16_t>(n), line)) continue;
    const bool lineWritten = WriteBookLine(f, line);
    if (screen::PlainEscWaiting()) {
      CloseText(f);
      NoteWriteResult();
      EraseText(f);
      NoteWriteResult();
      DrawBars();
      DrawPage();
      return;
    }
    failed = !lineWritten;
  }
  if (failed) {
    ShowMessageWaitEsc(MakeLen("File write error"));
    CloseText(f);
    NoteWriteResult();
    DrawBars();
    return;
  }
  CloseText(f);
  NoteWriteResult();
  ClearRunLineFlags();
  // The buffer's last bytes reach the disk at the close: a write that fails
  // there has lost text as any other.
  if (sendToFile.ioFailed) ShowMessageWaitEsc(MakeLen("File write error"));
  DrawBars();
}

}  // namespace viewer
