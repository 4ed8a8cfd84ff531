// The program's host entry: runs the viewer's entry routine on the terminal
// front end, with the book blocks and the fragment table that this
// executable carries.
#include "front/terminal/terminal.h"
#include "viewer/book_carrier.h"
#include "viewer/startup.h"

int main(int argc, char** argv) {
  return pc::host::RunTerminal(argc, argv, viewer::CarrierImage(), viewer::ProgramMain);
}
