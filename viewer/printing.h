// Printing the output range on an HP laser or an Epson dot matrix printer at
// LPT1: the printer test, the questions on the last row, and the printer
// stream (page-length command, pages of a six-line header, text lines with
// the printer's control strings and a page end, forced breaks at form feeds
// and section marks, the last page filled with line ends).
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace viewer {

constexpr int kPrinterCodeSlots = 7;  // bold, italic, underline on and off; page length

// The state of one print, from its start to its end.
struct PrintJob {
  bool pauseEachPage;    // the answer to "Pause after each page"
  uint16_t linesOnPage;  // text lines on the current page, the header not counted
};

struct PrintingState {
  bool printerIsLaser;                        // HP laser compatible, else Epson
  LenString printerCodes[kPrinterCodeSlots];  // slot k at index k - 1
  int16_t pageLength;                         // lines a page; 13..199 when printing starts
  uint16_t pageNumber;                        // the page being printed
  bool altLineChars;                          // box-drawing characters printed as "-", "|" and "+"
  bool continueNextPage;                      // the last answer to "Continue with next page"
  bool writeFailed;  // a write of the current print failed: nothing more is sent
};
extern PrintingState printing;

void PrintingInit();
void PrintText();
bool PrinterReady();
void LoadPrinterCodes();
void PrintPageHeader();
void ShowPrintingBanner();
void WritePrinterCode(const LenString& code);
// Writes the printer form of ch, a byte of line n; false when printing stops.
bool PrintChar(uint8_t ch, uint16_t n, PrintJob& job);

}  // namespace viewer
