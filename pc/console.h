// The text console facility: a text window on the screen, a current text
// attribute, a cursor within the window, writes at the cursor, line insert
// and delete, clearing, text-mode switches, keys, delays, the break check,
// its own retrace wait and the standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace pc {

constexpr uint16_t kFont8x8 = 0x0100;  // added to a text mode: 43 rows on EGA, 50 on VGA

// Initialisation: a display in a mode above 3 other than 7 goes to mode 3;
// the cell under the cursor (bit 7 cleared) gives the text attribute; the
// window is the whole screen; the break check is on.
void ConsoleInit();

bool ConsoleKeyAvailable();
uint8_t ConsoleReadKey();  // an extended key reads as 0, then its scan code

void ConsoleWrite(std::string_view text);  // CR, LF, BS, BEL act; scrolls in the window
void ConsoleWrite(const uint8_t* text, std::size_t count);
void ConsoleWriteChar(uint8_t ch);

void ConsoleSetCursor(uint8_t x, uint8_t y);  // window-relative; outside: no move
uint8_t ConsoleCursorColumn();
uint8_t ConsoleCursorRow();
void ConsoleSetWindow(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2);  // absolute, 1-based
void ConsoleInsertLine();
void ConsoleDeleteLine();
void ConsoleClear();  // the window, in the text attribute; cursor home

uint8_t ConsoleAttribute();
void ConsoleSetAttribute(uint8_t attr);
void ConsoleSetForeground(uint8_t colour);  // keeps the background, clears bit 7

void ConsoleTextMode(uint16_t mode);  // mode 3 or 7, optionally + kFont8x8
uint16_t ConsoleCurrentMode();        // the mode (with kFont8x8) last set or found

void ConsoleDelay(unsigned milliseconds);
void ConsoleSetRetraceWait(bool on);
bool ConsoleRetraceWait();
void ConsoleSetBreakCheck(bool on);

// DOS handle 1: the host's standard output when redirected, else the console.
void StdOutWrite(std::string_view text);
// Where standard output goes: a host sets a sink (the host's redirected
// standard output, a test's capture); an empty one means the console.
void SetStdOutSink(std::function<void(std::string_view)> sink);

// How many bells (BEL) the console has sounded since its initialisation.
unsigned ConsoleBellCount();

}  // namespace pc
