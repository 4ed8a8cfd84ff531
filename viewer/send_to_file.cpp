// Sending a range of the book to a text file: the state kept for the run.
#include "viewer/send_to_file.h"

namespace viewer {

SendToFileState sendToFile;

void SendToFileInit() {
  sendToFile.outputFileName = LenString{};
  sendToFile.ioFailed = false;
}

}  // namespace viewer
