// The printer channel: the DOS printer device LPT1 as a text file, opened
// for writing once at program start and switched to raw mode so that every
// byte reaches the printer unchanged; it stays open for the whole run.
#pragma once

#include "viewer/text_file.h"

namespace viewer {

struct PrinterChannelState {
  TextFile lst;
};
extern PrinterChannelState printerChannel;

// Opens LPT1 and sets the raw bit of its device information. A failure is
// collected here; the channel then stays closed and every print write fails.
void PrinterChannelInit();

}  // namespace viewer
