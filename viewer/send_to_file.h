// Sending a range of the book to a text file: the file's name asked on the
// last row, the overwrite question, one CR LF line per book line with the
// margin, the Esc that erases a partial file, and the write-error end that
// keeps it. NoteWriteResult collects every file and printer write's outcome.
#pragma once

#include <cstdint>

#include "base/len_string.h"
#include "viewer/text_file.h"

namespace viewer {

constexpr uint16_t kOutputBufferBytes = 1024;

struct SendToFileState {
  LenString outputFileName;  // at most 80 characters; the next entry's default
  bool ioFailed;             // the last write collected by NoteWriteResult failed
  TextFile outputFile;       // open only within one SendTextToFile
  uint8_t outputBuffer[kOutputBufferBytes];
};
extern SendToFileState sendToFile;

void SendToFileInit();
void SendTextToFile();
// ioFailed := whether the operations since the last collection failed.
void NoteWriteResult();

}  // namespace viewer
