// Sending a range of the book to a text file.
#pragma once

#include "base/len_string.h"

namespace viewer {

struct SendToFileState {
  LenString outputFileName;  // at most 80 characters; the next entry's default
  bool ioFailed;             // the last write collected by NoteWriteResult failed
};
extern SendToFileState sendToFile;

void SendToFileInit();

}  // namespace viewer
